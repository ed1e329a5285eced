// Unlimited undo and redo. Each primitive pushes the record that reverses it;
// while a record is being undone, the inverse's own record goes to the redo
// stack, and the other way round for redo.
#pragma once

#include <cstddef>
#include <cstdint>

#include "document/line_list.h"

enum UndoKind : uint32_t {
  UNDO_LINE_INSERTED = 1,
  UNDO_LINE_DELETED = 2,
  UNDO_TEXT_INSERTED = 3,
  UNDO_TEXT_DELETED = 4,
  UNDO_LINE_SPLIT = 5,
  UNDO_LINES_JOINED = 6,
};

struct UndoRecord {
  UndoRecord* prev;  // the record below on the same stack
  int32_t group;
  UndoKind kind;
  int32_t lineNo;
  uint32_t offset;
  uint32_t extent;  // end offset (text inserted) or byte count (line or text deleted)
  char* payload;    // the deleted bytes and a NUL, for kinds 2 and 4
};

struct UndoLog {
  UndoRecord* undoTop;
  UndoRecord* redoTop;
  int32_t groupCounter;
  int32_t savedGroup;  // group on top at the last save; -1 once that point is lost
  int applyingUndo;
  int applyingRedo;
};

extern UndoLog undoLog;

int NextEditGroup();
int UndoEmpty();
int RedoEmpty();
int UndoTopGroup();
int RedoTopGroup();
void ClearUndoLog();
void ClearRedo();
void MarkSaved();
int IsAtSavedPoint();

int RecordLineInserted(int group, int lineNo);
int RecordLineDeleted(int group, int lineNo, const char* text, uint32_t len);
int RecordTextInserted(int group, int lineNo, uint32_t startByte, uint32_t endByte);
int RecordTextDeleted(int group, int lineNo, uint32_t startByte, const char* bytes, uint32_t count);
int RecordLineSplit(int group, int lineNo, uint32_t atByte);
int RecordLinesJoined(int group, int lineNo, uint32_t atByte);

int PushUndo(size_t payloadSize);
int PushRedo(size_t payloadSize);
int PopUndo();
int PopRedo();
void FreeRecordChain(UndoRecord* top);
// The record to fill, on the stack the current state calls for; null when it
// could not be allocated (the whole history is then dropped, see undo_log.cpp).
UndoRecord* NewUndoRecord(size_t payloadSize);

LineNode* UndoCaretPosition(int* col, int* lineNo);
LineNode* RedoCaretPosition(int* col, int* lineNo);
LineNode* UndoStep(int* lineDelta, int* linesChanged);
LineNode* RedoStep(int* lineDelta, int* linesChanged);
LineNode* ApplyRecord(UndoRecord* record, int* lineDelta, int* linesChanged);
