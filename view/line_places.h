// Places (character index, byte offset, display column) on the view's lines,
// remembered for long lines so that the next question about the same line
// walks only from the nearest place already known. A line's entry is keyed on
// its text block, length, count and the tab width, and on the tops of the undo
// and redo stacks: every edit replaces the block and pushes a record, and a
// block freed by one edit may come back at the same address in the next, but
// the record on top then is a new one while the old one is still below it.
#pragma once

#include <cstdint>

#include "document/fast_column_walk.h"
#include "document/line_list.h"

// The place of character charIndex, clamped to 0 and to the line's end.
ColumnPlace PlaceOfChar(const LineNode* line, int charIndex);
// The place of the character whose cell holds the column; the line's end for
// a column beyond it, its start for a column of 0 or less.
ColumnPlace PlaceAtColumn(const LineNode* line, int64_t column);

// Drops every remembered place: for changes the key cannot tell, such as an
// undo step or a new document.
void ForgetLinePlaces();

// After bytes were inserted at byte `at` of the line, whose text was oldText
// of oldLength bytes, the places up to `at` still hold and are kept.
void KeepPlacesBefore(const LineNode* line, const char* oldText, uint32_t oldLength, uint32_t at);
