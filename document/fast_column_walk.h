// Walks along a line from a known character start to a later character or
// display column, costing the distance walked rather than the line's length.
// Tab-free stretches are crossed as byte counts: outside tabs a text's width in
// columns equals its length in bytes (a pair is two bytes and two columns).
#pragma once

#include <cstdint>

// A character start of a line: its index, byte offset and display column.
struct ColumnPlace {
  int charIndex;
  uint32_t byte;
  int64_t column;
};

// The start of every line.
constexpr ColumnPlace kLineStart = {0, 0, 0};

// text holds n bytes and no NUL within them; `from` is a place of it and tab
// the tab width (1 to 16).

// The place of character charIndex (at least from.charIndex), or the end of
// the text when it has fewer characters.
ColumnPlace WalkToChar(const char* text, uint32_t n, ColumnPlace from, int charIndex, int tab);

// The place of the character whose cell holds display column `column` (at
// least from.column), or the end of the text when the column lies beyond it.
ColumnPlace WalkToColumn(const char* text, uint32_t n, ColumnPlace from, int64_t column, int tab);
