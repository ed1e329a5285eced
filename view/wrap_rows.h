// Breaking one line into screen rows at the window's width, with the Japanese
// line-breaking rules: characters that may not begin a row hang at the end of
// the previous one, opening brackets never end a row, and a run of single-byte
// letters and digits stays whole unless it alone is wider than a row.
#pragma once

#include <cstdint>
#include <vector>

#include "document/fast_column_walk.h"

// Where a character stands for the breaking rules.
enum BreakClass {
  BREAK_PLAIN = 0,
  BREAK_NO_START = 1,  // may not begin a row: closing brackets, punctuation, small kana
  BREAK_NO_END = 2,    // may not end a row: opening brackets
  BREAK_WORD = 3,      // a single-byte letter or digit
};

// The class of the character whose code is `code`: the byte of a single-byte
// character, or lead byte * 256 + trail byte.
int BreakClassOf(unsigned code);

// Columns a row holds before a hanging character: two less than the window, so
// that a hanging character still shows (at least one).
inline int RowContentColumns(int windowColumns) { return windowColumns > 3 ? windowColumns - 2 : 1; }

// The start of every row of the text (n bytes without a NUL; tab 1 to 16) in a
// window of windowColumns columns; the first is the line's start. Each row
// holds at least one character; a text that fits gives one row.
std::vector<ColumnPlace> BreakRows(const char* text, uint32_t n, int tab, int windowColumns);

// BreakRows of the text after an edit, from the rows `old` of the text before
// it (oldN bytes): the rows before the first changed byte are kept, and those
// after the last once the breaks fall in step again; only the ones between are
// broken again. A row's start depends only on the previous row's start and
// column and on the bytes from there to a few past the window's width.
std::vector<ColumnPlace> BreakRowsAgain(const char* before, uint32_t oldN, const std::vector<ColumnPlace>& old,
                                        const char* text, uint32_t n, int tab, int windowColumns);

// The start of the row after the one starting at `from`, or the text's end.
ColumnPlace NextRowStart(const char* text, uint32_t n, int tab, int windowColumns, ColumnPlace from);
