// Character counts of an edited line found from its old count and the bytes
// around the edit, so that a keystroke does not walk the whole line. A byte
// after a non-lead byte always starts a character, and so does every other
// byte of a run of lead bytes after one; an edit can change the parse only
// between the last such start before it and the first non-lead byte after it.
#pragma once

#include <cstdint>

// Bytes [start, end) of a text around a changed stretch [from, to) of it.
// start is a character start in any text that begins with the bytes before
// `from`, whatever follows them. end is a character start (or the end) in any
// parse of the text that reaches `to` on a character start or inside a pair.
struct ParseWindow {
  uint32_t start;
  uint32_t end;
};

// text holds length bytes and no NUL; from <= to <= length.
ParseWindow WindowAround(const char* text, uint32_t length, uint32_t from, uint32_t to);

// charCount of newText, made from oldText (of oldCount characters) by putting
// `inserted` bytes where `removed` bytes were; window is WindowAround the new
// bytes in newText.
int CountAfterSplice(const char* oldText, int oldCount, const char* newText, ParseWindow window,
                     uint32_t inserted, uint32_t removed);

// charCount of a line joined from a head of headLength bytes and a tail; the
// joined text holds length bytes.
int CountAfterJoin(const char* joined, uint32_t length, uint32_t headLength, int headCount, int tailCount);

// Counts of the two lines a text of `count` characters is split into at byte
// at; window is WindowAround(text, length, at, at). knownCount characters
// start before knownByte, a character start at or before at (0 and 0 will
// do). The shorter stretch is counted, from knownByte or from at; the other
// count follows from the whole.
void CountsAfterSplit(const char* text, uint32_t length, int count, uint32_t at, ParseWindow window,
                      uint32_t knownByte, int knownCount, int* headCount, int* tailCount);
