// Places (character index, byte offset, display column) on the view's lines,
// remembered for long lines so that the next question about the same line
// walks only from the nearest place already known. A line's entry is keyed on
// the line, the tab width and the document's change count, which every edit
// advances and nothing winds back: addresses of freed text blocks and records
// come back for other text, a change count never does.
#pragma once

#include <cstdint>

#include "document/fast_column_walk.h"
#include "document/line_list.h"

// The place of character charIndex, clamped to 0 and to the line's end.
ColumnPlace PlaceOfChar(const LineNode* line, int charIndex);
// The place of the character whose cell holds the column; the line's end for
// a column beyond it, its start for a column of 0 or less.
ColumnPlace PlaceAtColumn(const LineNode* line, int64_t column);

// Drops every remembered place, as for a new document.
void ForgetLinePlaces();

// After bytes were inserted or deleted at byte `at` of the line, which was
// oldLength bytes long when the change count was changesBefore, the places up
// to `at` still hold and are kept, provided that edit was the only change since.
void KeepPlacesBefore(const LineNode* line, uint64_t changesBefore, uint32_t oldLength, uint32_t at);
