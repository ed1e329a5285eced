// Generated Shift-JIS text shared by the search benchmarks.
#pragma once

#include <random>
#include <string>

// One line of lineBytes bytes: ASCII words, kana, katakana, kanji and punctuation.
inline std::string MakeBenchLine(std::mt19937& rng, size_t lineBytes) {
  static const char* const pieces[] = {"the ", "ruvo", "text", " 42 ", "\x82\xA0\x82\xA2", "\x83\x4A\x83\x69",
                                       "\x8A\xBF\x8E\x9A", "\x93\xFA\x96\x7B", "\x81\x42", "  "};
  std::uniform_int_distribution<int> pick(0, 9);
  std::string line;
  for (;;) {
    std::string piece = pieces[pick(rng)];
    if (line.size() + piece.size() > lineBytes) break;
    line += piece;
  }
  line.resize(lineBytes, '.');
  return line;
}
