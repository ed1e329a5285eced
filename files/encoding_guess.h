// Telling from a file's first bytes whether it is Shift-JIS or another encoding
// that editing as Shift-JIS would corrupt.
#pragma once

#include <cstddef>

enum TextEncodingGuess {
  ENCODING_SHIFT_JIS = 0,
  ENCODING_UTF8 = 1,
  ENCODING_UTF16LE = 2,
  ENCODING_UTF16BE = 3,
};

// A byte order mark decides; otherwise valid UTF-8 holding multi-byte sequences
// is UTF-8 unless the same bytes read as sensible Shift-JIS. cut says that the
// file goes on past size, so a character cut at the end is not held against it.
TextEncodingGuess GuessTextEncoding(const unsigned char* bytes, size_t size, bool cut);

// The name shown to the user ("UTF-8" and so on); null for Shift-JIS.
const char* EncodingName(TextEncodingGuess guess);
