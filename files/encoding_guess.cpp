#include "files/encoding_guess.h"

#include <cstdint>

namespace {

struct Range {
  uint32_t first;
  uint32_t last;
};

// Double-byte codes that real Shift-JIS text uses: the JIS X 0208 symbols,
// letters, kana and both kanji levels, the NEC row 13 symbols and the IBM
// extensions. Unassigned rows and the user-defined area are not among them.
const Range kShiftJisCodes[] = {
    {0x8140, 0x81AC}, {0x81B8, 0x81BF}, {0x81C8, 0x81CE}, {0x81DA, 0x81E8}, {0x81F0, 0x81F7},
    {0x81FC, 0x81FC}, {0x824F, 0x8258}, {0x8260, 0x8279}, {0x8281, 0x829A}, {0x829F, 0x82F1},
    {0x8340, 0x8396}, {0x839F, 0x83B6}, {0x83BF, 0x83D6}, {0x8440, 0x8460}, {0x8470, 0x8491},
    {0x849F, 0x84BE}, {0x8740, 0x875D}, {0x875F, 0x8775}, {0x877E, 0x879C}, {0x889F, 0x9872},
    {0x989F, 0x9FFC}, {0xE040, 0xEAA4}, {0xED40, 0xEEFC}, {0xFA40, 0xFC4B},
};

// Code points that text in UTF-8 plausibly holds beyond ASCII.
const Range kTextCodePoints[] = {
    {0x00A0, 0x017F},   {0x0391, 0x03A9},   {0x03B1, 0x03C9},   {0x0401, 0x0401},   {0x0410, 0x044F},
    {0x0451, 0x0451},   {0x05D0, 0x05EA},   {0x0621, 0x064A},   {0x0E01, 0x0E5B},   {0x2010, 0x205E},
    {0x20A0, 0x20BF},   {0x2100, 0x27BF},   {0x3000, 0x30FF},   {0x3200, 0x33FF},   {0x4E00, 0x9FFF},
    {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE0F, 0xFE0F},   {0xFF01, 0xFFEF},   {0x1F000, 0x1FAFF},
};

bool InRanges(uint32_t value, const Range* ranges, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (value >= ranges[i].first && value <= ranges[i].last) return true;
  }
  return false;
}

bool IsAsciiLetter(uint32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// Accented Latin letters, without the multiplication and division signs.
bool IsLatinLetter(uint32_t c) { return c >= 0x00C0 && c <= 0x017F && c != 0x00D7 && c != 0x00F7; }
// Kana, CJK punctuation and full-width forms: Japanese text in UTF-8.
bool IsJapaneseOnly(uint32_t c) { return (c >= 0x3000 && c <= 0x30FF) || (c >= 0xFF01 && c <= 0xFFEF); }

struct Utf8Reading {
  bool valid = true;
  int multiByte = 0;
  int odd = 0;       // not among kTextCodePoints
  int japanese = 0;  // IsJapaneseOnly
  int latinInWords = 0;  // accented letters touching other letters
};

// Decodes the next character at i; 0 when the bytes are not UTF-8.
int Utf8Length(const unsigned char* b, size_t i, size_t size, uint32_t* code) {
  unsigned char c = b[i];
  if (c < 0x80) {
    *code = c;
    return 1;
  }
  int length;
  uint32_t value;
  uint32_t least;
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2, value = c & 0x1F, least = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3, value = c & 0x0F, least = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4, value = c & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (i + static_cast<size_t>(length) > size) return -1;  // cut at the end
  for (int k = 1; k < length; ++k) {
    unsigned char t = b[i + static_cast<size_t>(k)];
    if ((t & 0xC0) != 0x80) return 0;
    value = (value << 6) | (t & 0x3F);
  }
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *code = value;
  return length;
}

Utf8Reading ReadAsUtf8(const unsigned char* b, size_t size, bool cut) {
  Utf8Reading r;
  bool previousLetter = false;
  bool latinWaiting = false;  // an accented letter after no letter: counts if one follows
  for (size_t i = 0; i < size;) {
    uint32_t code = 0;
    int length = Utf8Length(b, i, size, &code);
    if (length < 0 && cut) break;
    if (length <= 0) {
      r.valid = false;
      return r;
    }
    i += static_cast<size_t>(length);
    bool letter = IsAsciiLetter(code) || IsLatinLetter(code);
    if (length > 1) {
      ++r.multiByte;
      if (!InRanges(code, kTextCodePoints, sizeof kTextCodePoints / sizeof kTextCodePoints[0])) ++r.odd;
      if (IsJapaneseOnly(code)) ++r.japanese;
      if (IsLatinLetter(code)) {
        if (previousLetter) {
          ++r.latinInWords;
        } else {
          latinWaiting = true;
          previousLetter = true;
          continue;
        }
      }
    }
    if (latinWaiting && letter) ++r.latinInWords;
    latinWaiting = false;
    previousLetter = letter;
  }
  return r;
}

struct ShiftJisReading {
  int odd = 0;    // bytes or codes real Shift-JIS text does not hold
  int mixed = 0;  // half-width kana right beside a double-byte character
};

bool IsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool IsHalfWidthKana(unsigned char c) { return c >= 0xA1 && c <= 0xDF; }

ShiftJisReading ReadAsShiftJis(const unsigned char* b, size_t size, bool cut) {
  ShiftJisReading r;
  enum { kOther, kHalfWidth, kDoubleByte } previous = kOther;
  for (size_t i = 0; i < size;) {
    unsigned char c = b[i];
    if (IsLead(c)) {
      if (i + 1 >= size) {
        if (!cut) ++r.odd;
        break;
      }
      uint32_t code = (static_cast<uint32_t>(c) << 8) | b[i + 1];
      unsigned char t = b[i + 1];
      bool trail = (t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC);
      if (!trail || !InRanges(code, kShiftJisCodes, sizeof kShiftJisCodes / sizeof kShiftJisCodes[0])) ++r.odd;
      if (previous == kHalfWidth) ++r.mixed;
      previous = kDoubleByte;
      i += 2;
      continue;
    }
    if (IsHalfWidthKana(c)) {
      if (previous == kDoubleByte) ++r.mixed;
      previous = kHalfWidth;
    } else {
      if (c == 0x80 || c == 0xA0 || c >= 0xFD) ++r.odd;
      previous = kOther;
    }
    ++i;
  }
  return r;
}

}  // namespace

TextEncodingGuess GuessTextEncoding(const unsigned char* bytes, size_t size, bool cut) {
  if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) return ENCODING_UTF8;
  if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) return ENCODING_UTF16LE;
  if (size >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) return ENCODING_UTF16BE;

  Utf8Reading utf8 = ReadAsUtf8(bytes, size, cut);
  if (!utf8.valid || utf8.multiByte == 0) return ENCODING_SHIFT_JIS;
  ShiftJisReading sjis = ReadAsShiftJis(bytes, size, cut);
  if (sjis.odd > 0) return ENCODING_UTF8;
  if (utf8.odd > 0) return ENCODING_SHIFT_JIS;
  // Both readings are plausible text: what only UTF-8 text would hold decides.
  if (utf8.japanese > 0 || utf8.latinInWords * 2 >= utf8.multiByte || sjis.mixed > 0) return ENCODING_UTF8;
  return ENCODING_SHIFT_JIS;
}

const char* EncodingName(TextEncodingGuess guess) {
  switch (guess) {
    case ENCODING_UTF8:
      return "UTF-8";
    case ENCODING_UTF16LE:
      return "UTF-16LE";
    case ENCODING_UTF16BE:
      return "UTF-16BE";
    default:
      return nullptr;
  }
}
