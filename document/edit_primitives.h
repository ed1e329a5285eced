// Every change to the document's text. Each primitive records its inverse in
// the undo log; a failing primitive changes nothing. lineNo is the number of
// the line the change is about and group the caller's edit group.
#pragma once

#include <cstdint>

#include "document/line_list.h"

int InsertLineBefore(LineNode* line, const char* bytes, uint32_t len, int lineNo, int group);
int DeleteLine(LineNode* line, int lineNo, int group);
int DeleteBytes(LineNode* line, uint32_t startByte, uint32_t endByte, int lineNo, int group);
int DeleteChars(LineNode* line, int startCol, int endCol, int lineNo, int group);
int InsertBytes(LineNode* line, uint32_t atByte, const char* bytes, uint32_t len, int lineNo, int group);
int InsertChars(LineNode* line, int col, const char* bytes, uint32_t len, int lineNo, int group);
int JoinWithNext(LineNode* line, int lineNo, int group);
int SplitAtByte(LineNode* line, uint32_t atByte, int lineNo, int group);
int SplitAtChar(LineNode* line, int col, int lineNo, int group);
// Deletes from (startCol, startLineNo) up to (endCol, endLineNo); returns the
// line that holds the start position afterwards, or null when nothing changed.
LineNode* DeleteRange(LineNode* startLine, int startCol, int startLineNo, int endCol, int endLineNo,
                      int lineNo, int group);
int OverwriteChars(LineNode* line, int col, const char* bytes, uint32_t len, int lineNo, int group);
// Gives the line the text block `text` (length bytes and a NUL, taken from
// DocAlloc; the line owns it afterwards) that differs from the old text only
// in bytes [start, oldEnd), which became [start, newEnd), and holds charCount
// characters (the caller knows it from what it replaced). Records both spans.
int SwapLineText(LineNode* line, char* text, uint32_t length, int charCount, uint32_t start, uint32_t oldEnd,
                 uint32_t newEnd, int lineNo, int group);
// A block for a line text of length bytes and its NUL, or null.
char* NewLineTextBlock(uint64_t length);
