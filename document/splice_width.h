// The exact width of the long line edited last, carried from one edit of it to
// the next: a key on a line of ten million bytes then reads only the bytes
// around the edit and up to the next tab, instead of measuring the whole line.
#pragma once

#include <cstdint>

#include "document/fast_char_count.h"
#include "document/fast_column_walk.h"
#include "document/line_list.h"

// What an edit needs of the text before it changes.
struct WidthBefore {
  bool known;        // the line's width is remembered
  uint64_t width;    // that width
  uint64_t phase;    // the column at the window's start, modulo the tab width
  uint64_t endThen;  // the column at the old window's end, walked from phase
  uint32_t oldEnd;   // the old window's end
  uint32_t tabFree;  // no tab from here to the line's end (old text)
};

// For an edit whose old window (WindowAround the changed bytes) is oldWindow;
// the text is still the old one.
WidthBefore WidthBeforeSplice(const LineNode* line, ParseWindow oldWindow);
// Once the line holds its new text, of which newWindow is the same window:
// raises widestLine to the line's width when that is at least as wide, and
// remembers the width for the next edit.
void WidenAfterSplice(const LineNode* line, const WidthBefore& before, ParseWindow newWindow);

// A long line's remembered width, as a split or a join needs it: taken before
// either changes anything.
struct LineWidth {
  bool known;
  uint64_t width;
  uint32_t tabFree;  // no tab from here to the line's end
};
LineWidth RememberedWidth(const LineNode* line);

// After a line of width `whole` was split at a character start (the head's
// length): remembers the tail's width, found from the head's place `before`
// (at or before its end) and the tail's first tab.
void CarryWidthToTail(const LineNode* head, const LineNode* tail, const LineWidth& whole, ColumnPlace before);

// After a tail of width `tail` was joined onto a head of headLength bytes that
// ended on a character start, with `before` a place of the head at or before
// its end: raises widestLine to the joined line's width when that is at least
// as wide, and remembers the width.
void WidenAfterJoin(const LineNode* line, uint32_t headLength, ColumnPlace before, const LineWidth& tail);
