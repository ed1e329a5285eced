// Places (character index, byte offset, display column) on the document's
// lines, remembered for long lines so that the next question about the same
// line walks only from the nearest place already known: the caret's, the
// painter's left edge, the edit just made. A line's entry is keyed on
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

// The place of the first character that starts at or after byte `byte`: the
// characters before it are those that start before the byte, as CountChars
// counts them.
ColumnPlace PlaceOfByte(const LineNode* line, uint32_t byte);
// The remembered place nearest at or before byte, found without a walk; the
// line's start when none is.
ColumnPlace KnownPlaceBefore(const LineNode* line, uint32_t byte);
// Lead byte in the low 8 bits and trail byte in the high 8 bits; 0 at the end.
unsigned short CharCodeAt(const LineNode* line, int charIndex);
// The same for the character that starts at byte `byte` of the line.
unsigned short CharCodeAtByte(const LineNode* line, uint32_t byte);
// DisplayWidth of the line's first charIndex characters, at most INT32_MAX.
int LineDisplayWidth(const LineNode* line, int charIndex);

// Drops every remembered place, as for a new document.
void ForgetLinePlaces();

// For the editing primitives: the line, which was oldLength bytes long when the
// change count was changesBefore, has changed since only from byte `at` on (its
// bytes before `at` are those it had), so the places up to `at` still hold and
// are kept.
void KeepPlacesBefore(const LineNode* line, uint64_t changesBefore, uint32_t oldLength, uint32_t at);
