/*
 * Keeps the edit history as two linked stacks of records and applies them. The Record functions
 * fill a record that NewUndoRecord places on the stack chosen by the applying flags. A step sets
 * its flag, lets ApplyRecord run the opposite edit, which records itself on the other stack, and
 * then pops the record it applied. When a record cannot be allocated both stacks are dropped, and
 * steps notice this by comparing historyDrops before and after.
 */
#include "document/undo_log.h"

#include <cstring>

#include "document/doc_alloc.h"
#include "document/edit_primitives.h"
#include "document/line_places.h"
#include "document/sjis_text.h"

UndoLog undoLog = {};

namespace {

// Raised whenever the whole history is dropped, so a step can tell that the
// record it applied is gone.
unsigned historyDrops = 0;

// A record that cannot be stored leaves an edit that no older record allows for:
// every record left would undo the wrong text. Drop them all, and make the saved
// point unreachable so that no undo can make the document look unmodified.
void DropHistory() {
  FreeRecordChain(undoLog.undoTop);
  FreeRecordChain(undoLog.redoTop);
  undoLog.undoTop = nullptr;
  undoLog.redoTop = nullptr;
  // NextEditGroup counts up from 1 and an empty stack reads as 0, so -1 matches neither.
  undoLog.savedGroup = -1;
  ++historyDrops;
}

// Links the record only after both allocations succeeded, so a failure leaves the stack as it was.
// The payload's bytes are not initialised here.
int Push(UndoRecord** top, size_t payloadSize) {
  UndoRecord* record = static_cast<UndoRecord*>(DocAlloc(sizeof(UndoRecord)));
  if (record == nullptr) return 0;
  std::memset(record, 0, sizeof(UndoRecord));
  if (payloadSize != 0) {
    record->payload = static_cast<char*>(DocAlloc(payloadSize));
    if (record->payload == nullptr) {
      DocFree(record);
      return 0;
    }
  }
  record->prev = *top;
  *top = record;
  return 1;
}

int Pop(UndoRecord** top) {
  UndoRecord* record = *top;
  if (record == nullptr) return 0;
  *top = record->prev;
  DocFree(record->payload);
  DocFree(record);
  return 1;
}

// On null, NewUndoRecord has already dropped the history, so callers only report the failure.
UndoRecord* Fill(size_t payloadSize, int group, UndoKind kind, int lineNo, uint32_t offset, uint32_t extent) {
  UndoRecord* record = NewUndoRecord(payloadSize);
  if (record == nullptr) return nullptr;
  record->group = group;
  record->kind = kind;
  record->lineNo = lineNo;
  record->offset = offset;
  record->extent = extent;
  return record;
}

// Accepts the result of Fill directly, null included. The payload must have count + 1 bytes: an
// empty line still takes one, for the NUL.
int StoreBytes(UndoRecord* record, const char* bytes, uint32_t count) {
  if (record == nullptr) return 0;
  if (count != 0) std::memcpy(record->payload, bytes, count);
  record->payload[count] = '\0';
  return 1;
}

// Turns the record's byte offset into a character index. The outputs stay untouched when null is
// returned.
LineNode* CaretPosition(const UndoRecord* record, int* col, int* lineNo) {
  if (record == nullptr) return nullptr;
  LineNode* line = LineAt(record->lineNo);
  if (line == nullptr) return nullptr;
  if (lineNo != nullptr) *lineNo = record->lineNo;
  if (col != nullptr) *col = PlaceOfByte(line, record->offset).charIndex;
  return line;
}

// Re-creates a deleted line that was the last one. InsertLineBefore cannot put
// a line after the last, so this splits off an empty last line and fills it.
LineNode* RestoreLastLine(LineNode* last, int lineNo, int group, const char* text, uint32_t len) {
  // The split's own record may fail and drop the history, and with it the
  // record that holds the text: fill from a copy.
  char* copy = nullptr;
  if (len != 0) {
    copy = static_cast<char*>(DocAlloc(len));
    if (copy == nullptr) return nullptr;
    std::memcpy(copy, text, len);
  }
  const unsigned drops = historyDrops;
  // Here last is line lineNo - 1, and splitting at its end leaves an empty line after it. Split
  // and fill record themselves under the same group, so they are reversed together.
  if (!SplitAtByte(last, last->byteLength, lineNo - 1, group)) {
    DocFree(copy);
    return nullptr;
  }
  LineNode* restored = last->next;
  const bool filled = len == 0 || InsertBytes(restored, 0, copy, len, lineNo, group);
  DocFree(copy);
  // Only one of split and fill is recorded: no history takes the text back to
  // where it was.
  if (!filled || drops != historyDrops) DropHistory();
  // Returned even when the fill failed, because the split has already changed the document and the
  // caller must count the new line.
  return restored;
}

}  // namespace

// The first group is 1, which leaves 0 free to mean an empty stack in UndoTopGroup and
// RedoTopGroup.
int NextEditGroup() { return ++undoLog.groupCounter; }
int UndoEmpty() { return undoLog.undoTop == nullptr; }
int RedoEmpty() { return undoLog.redoTop == nullptr; }
int UndoTopGroup() { return undoLog.undoTop != nullptr ? undoLog.undoTop->group : 0; }
int RedoTopGroup() { return undoLog.redoTop != nullptr ? undoLog.redoTop->group : 0; }

void ClearRedo() {
  FreeRecordChain(undoLog.redoTop);
  undoLog.redoTop = nullptr;
}

void ClearUndoLog() {
  FreeRecordChain(undoLog.undoTop);
  undoLog.undoTop = nullptr;
  ClearRedo();
  undoLog.groupCounter = 0;
  // Matches the empty stack, so the document counts as saved right after clearing.
  undoLog.savedGroup = 0;
}

void MarkSaved() { undoLog.savedGroup = UndoTopGroup(); }

// Saved with group 3 on top, the document is modified once undo uncovers group 2, and at the saved
// point again when redo brings group 3 back, since redone records keep their group number.
int IsAtSavedPoint() {
  if (undoLog.undoTop == nullptr) return undoLog.savedGroup == 0;
  return undoLog.savedGroup == undoLog.undoTop->group;
}

int PushUndo(size_t payloadSize) { return Push(&undoLog.undoTop, payloadSize); }
int PushRedo(size_t payloadSize) { return Push(&undoLog.redoTop, payloadSize); }
int PopUndo() { return Pop(&undoLog.undoTop); }
int PopRedo() { return Pop(&undoLog.redoTop); }

void FreeRecordChain(UndoRecord* top) {
  while (top != nullptr) {
    UndoRecord* below = top->prev;
    DocFree(top->payload);
    DocFree(top);
    top = below;
  }
}

UndoRecord* NewUndoRecord(size_t payloadSize) {
  if (undoLog.applyingUndo) {
    if (!PushRedo(payloadSize)) {
      DropHistory();
      return nullptr;
    }
    return undoLog.redoTop;
  }
  if (!PushUndo(payloadSize)) {
    DropHistory();
    return nullptr;
  }
  // A new edit makes the redo records obsolete. During a redo they must stay: the record being
  // applied and those below it are still on that stack.
  if (!undoLog.applyingRedo) ClearRedo();
  return undoLog.undoTop;
}

int RecordLineInserted(int group, int lineNo) {
  return Fill(0, group, UNDO_LINE_INSERTED, lineNo, 0, 0) != nullptr;
}

int RecordLineDeleted(int group, int lineNo, const char* text, uint32_t len) {
  return StoreBytes(Fill(static_cast<size_t>(len) + 1, group, UNDO_LINE_DELETED, lineNo, 0, len), text, len);
}

// The extent is the end offset, not a length: inserting 3 bytes at 5 stores 5 and 8, which
// ApplyRecord hands to DeleteBytes as a range.
int RecordTextInserted(int group, int lineNo, uint32_t startByte, uint32_t endByte) {
  return Fill(0, group, UNDO_TEXT_INSERTED, lineNo, startByte, endByte) != nullptr;
}

int RecordTextDeleted(int group, int lineNo, uint32_t startByte, const char* bytes, uint32_t count) {
  return StoreBytes(Fill(static_cast<size_t>(count) + 1, group, UNDO_TEXT_DELETED, lineNo, startByte, count),
                    bytes, count);
}

int RecordLineSplit(int group, int lineNo, uint32_t atByte) {
  return Fill(0, group, UNDO_LINE_SPLIT, lineNo, atByte, 0) != nullptr;
}

int RecordLinesJoined(int group, int lineNo, uint32_t atByte) {
  return Fill(0, group, UNDO_LINES_JOINED, lineNo, atByte, 0) != nullptr;
}

LineNode* UndoCaretPosition(int* col, int* lineNo) { return CaretPosition(undoLog.undoTop, col, lineNo); }
LineNode* RedoCaretPosition(int* col, int* lineNo) { return CaretPosition(undoLog.redoTop, col, lineNo); }

// Runs the edit that reverses the record and returns the line the caret belongs on. It does not
// pop the record; the two outputs are written only after a known kind succeeded.
LineNode* ApplyRecord(UndoRecord* record, int* lineDelta, int* linesChanged) {
  if (record == nullptr) return nullptr;
  // The inverse primitive's own record may fail and drop this one: work from copies.
  const UndoRecord r = *record;
  LineNode* line = LineAt(r.lineNo);
  if (line == nullptr) return nullptr;
  LineNode* result = line;
  int delta = 0;
  int changed = 0;
  switch (r.kind) {
    case UNDO_LINE_INSERTED: {
      // Fetched before the deletion, after which line can no longer be read. Without a following
      // line the record is refused.
      LineNode* following = line->next;
      if (following == nullptr || !DeleteLine(line, r.lineNo, r.group)) return nullptr;
      result = following;
      delta = -1;
      break;
    }
    case UNDO_LINE_DELETED:
      if (r.lineNo >= document.lineCount) {
        result = RestoreLastLine(line, r.lineNo, r.group, r.payload, r.extent);
      } else {
        // The restored line goes in front of the one that now has its number, so it is that line's
        // prev.
        result = InsertLineBefore(line, r.payload, r.extent, r.lineNo, r.group) ? line->prev : nullptr;
      }
      delta = 1;
      break;
    case UNDO_TEXT_INSERTED:
      if (!DeleteBytes(line, r.offset, r.extent, r.lineNo, r.group)) return nullptr;
      changed = 1;
      break;
    case UNDO_TEXT_DELETED:
      if (!InsertBytes(line, r.offset, r.payload, r.extent, r.lineNo, r.group)) return nullptr;
      changed = 1;
      break;
    case UNDO_LINE_SPLIT:
      if (!JoinWithNext(line, r.lineNo, r.group)) return nullptr;
      delta = -1;
      changed = 1;
      break;
    case UNDO_LINES_JOINED:
      if (!SplitAtByte(line, r.offset, r.lineNo, r.group)) return nullptr;
      delta = 1;
      // Both halves of the split line have changed.
      changed = 2;
      break;
    default:
      return line;
  }
  // Only a deleted line that could not be restored gets here with null.
  if (result == nullptr) return nullptr;
  if (lineDelta != nullptr) *lineDelta = delta;
  if (linesChanged != nullptr) *linesChanged = changed;
  return result;
}

LineNode* UndoStep(int* lineDelta, int* linesChanged) {
  UndoRecord* record = undoLog.undoTop;
  if (record == nullptr) return nullptr;
  const unsigned drops = historyDrops;
  undoLog.applyingUndo = 1;
  LineNode* result = ApplyRecord(record, lineDelta, linesChanged);
  undoLog.applyingUndo = 0;
  // A failed step keeps its record on top. After a drop the record has already been freed with the
  // rest, so there is nothing to pop.
  if (result != nullptr && drops == historyDrops) PopUndo();
  return result;
}

// Unlike applyingUndo, applyingRedo does not redirect new records: they go to the undo stack as
// for a normal edit, but the redo stack is kept.
LineNode* RedoStep(int* lineDelta, int* linesChanged) {
  UndoRecord* record = undoLog.redoTop;
  if (record == nullptr) return nullptr;
  const unsigned drops = historyDrops;
  undoLog.applyingRedo = 1;
  LineNode* result = ApplyRecord(record, lineDelta, linesChanged);
  undoLog.applyingRedo = 0;
  if (result != nullptr && drops == historyDrops) PopRedo();
  return result;
}
