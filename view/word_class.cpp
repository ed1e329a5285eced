#include "view/word_class.h"

#include "document/sjis_text.h"

namespace {

// Bounds of the double-byte classes, each code as lead then trail byte, tested
// in this order. A single code is a range whose two ends are equal.
struct CodeRange {
  unsigned char first[2];
  unsigned char last[2];
  int wordClass;
};

constexpr CodeRange kDoubleByteRanges[] = {
    {{0x82, 0x9F}, {0x82, 0xF1}, WORD_HIRAGANA},
    {{0x83, 0x40}, {0x83, 0x96}, WORD_KATAKANA},
    {{0x81, 0x5B}, {0x81, 0x5B}, WORD_KATAKANA},
    {{0x88, 0x9F}, {0xEA, 0xA4}, WORD_KANJI},
    {{0xED, 0x40}, {0xEE, 0xEC}, WORD_KANJI},
    {{0xFA, 0x5C}, {0xFC, 0x4B}, WORD_KANJI},
    {{0x82, 0x4F}, {0x82, 0x9A}, WORD_WIDE_ALNUM},
    {{0x81, 0x51}, {0x81, 0x51}, WORD_WIDE_ALNUM},
};

unsigned CodeOf(const unsigned char bytes[2]) { return bytes[0] * 256u + bytes[1]; }

}  // namespace

int SingleByteClass(unsigned char byte) {
  if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
      (byte >= 'a' && byte <= 'z') || byte == '_')
    return WORD_ALNUM;
  if (byte >= 0xA6 && byte <= 0xDF) return WORD_HALF_KANA;
  return WORD_OTHER;
}

int DoubleByteClass(unsigned code) {
  for (const CodeRange& range : kDoubleByteRanges) {
    if (code >= CodeOf(range.first) && code <= CodeOf(range.last)) return range.wordClass;
  }
  return WORD_OTHER;
}

int WordAt(const LineNode* line, int col, int* start, int* end) {
  if (!line || !line->text || col < 0 || !start || !end) return -1;
  if (col >= line->charCount) {
    *start = *end = line->charCount;
    return WORD_OTHER;
  }
  const unsigned char* p = reinterpret_cast<const unsigned char*>(line->text);
  int wordStart = 0;
  int wordClass = WORD_OTHER;
  unsigned prev = 0x10000;  // no character yet: never equal to a real code
  int i = 0;
  while (*p) {
    unsigned code;
    int k;
    int step;
    if (IsDoubleByteAt(reinterpret_cast<const char*>(p))) {
      // Keep single-byte and double-byte codes apart: a byte never equals a pair.
      code = (p[0] * 256u + p[1]) | 0x20000u;
      k = DoubleByteClass(p[0] * 256u + p[1]);
      step = 2;
    } else {
      code = p[0];
      k = SingleByteClass(p[0]);
      step = 1;
    }
    bool beginsWord = i == 0 || k != wordClass || (k == WORD_OTHER && code != prev);
    if (beginsWord) {
      if (i > col) break;
      wordStart = i;
      wordClass = k;
    }
    if (k == WORD_OTHER) prev = code;
    p += step;
    ++i;
    if (i >= line->charCount) break;
  }
  *start = wordStart;
  *end = i;
  return wordClass;
}
