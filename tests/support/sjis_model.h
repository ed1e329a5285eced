// A plain, obviously right model of Shift-JIS text for the tests and fuzz
// targets to check the document model against: a lead byte followed by any
// byte is one character of two columns, a tab advances to the next multiple of
// the tab width, every other byte is one character of one column.
#pragma once

#include <cstddef>
#include <string>

inline bool ModelIsLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Bytes taken by the character starting at byte i.
inline size_t ModelCharSize(const std::string& text, size_t i) {
  return ModelIsLead(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
}

// Byte offset of character col (the length when col is past the end).
inline size_t ModelCharBytes(const std::string& text, int col) {
  size_t i = 0;
  for (int c = 0; c < col && i < text.size(); ++c) i += ModelCharSize(text, i);
  return i;
}

inline int ModelChars(const std::string& text) {
  int count = 0;
  for (size_t i = 0; i < text.size(); ++count) i += ModelCharSize(text, i);
  return count;
}

// Overwrite typing: whole characters at col are removed until at least as many
// bytes as written are gone, spaces refill a shortfall, then the bytes go in.
inline void ModelOverwrite(std::string& line, int col, const std::string& bytes) {
  const size_t before = line.size();
  while (before - line.size() < bytes.size() && col < ModelChars(line)) {
    size_t from = ModelCharBytes(line, col);
    line.erase(from, ModelCharBytes(line, col + 1) - from);
  }
  while (bytes.size() + line.size() < before) line.insert(ModelCharBytes(line, col), 1, ' ');
  line.insert(ModelCharBytes(line, col), bytes);
}

inline int ModelWidth(const std::string& text, int tab) {
  int w = 0;
  for (size_t i = 0; i < text.size();) {
    size_t size = ModelCharSize(text, i);
    if (size == 2) {
      w += 2;
    } else {
      w = text[i] == '\t' ? (w / tab + 1) * tab : w + 1;
    }
    i += size;
  }
  return w;
}
