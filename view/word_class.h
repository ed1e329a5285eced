// Character classes for word selection: a word is a maximal run of one class;
// in WORD_OTHER only runs of one and the same character.
#pragma once

#include "document/line_list.h"

enum WordClass {
  WORD_OTHER = 0,
  WORD_ALNUM = 1,
  WORD_HALF_KANA = 2,
  WORD_HIRAGANA = 3,
  WORD_KATAKANA = 4,
  WORD_KANJI = 5,
  WORD_WIDE_ALNUM = 6,
};

// Class of a single-byte character.
int SingleByteClass(unsigned char byte);
// Class of a double-byte character given as lead byte * 256 + trail byte.
int DoubleByteClass(unsigned code);

// The word containing character col of line: start inclusive, end exclusive,
// result its class. At or past the end: start = end = charCount, result 0.
// -1, nothing written, for a null line or text, a negative col or null outputs.
int WordAt(const LineNode* line, int col, int* start, int* end);
