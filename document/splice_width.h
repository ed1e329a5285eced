// The exact width of the long line edited last, carried from one edit of it to
// the next: a key on a line of ten million bytes then reads only the bytes
// around the edit and up to the next tab, instead of measuring the whole line.
#pragma once

#include <cstdint>

#include "document/fast_char_count.h"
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
