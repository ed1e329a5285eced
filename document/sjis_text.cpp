#include "document/sjis_text.h"

#include <cstring>

#include "document/sjis_walk.h"
#include "platform/win32_text.h"

namespace {

// The platform's lead bytes, looked up once: the walks below test every byte.
struct LeadTable {
  bool lead[256];
  LeadTable() {
    for (int b = 0; b < 256; ++b) lead[b] = IsDBCSLeadByte(static_cast<BYTE>(b));
  }
};

bool IsBlankAt(const char* p, bool pair) {
  if (pair) return static_cast<unsigned char>(p[0]) == 0x81 && static_cast<unsigned char>(p[1]) == 0x40;
  return p[0] == ' ' || p[0] == '\t';
}

}  // namespace

const bool* LeadBytes() {
  static const LeadTable table;
  return table.lead;
}

int IsDoubleByteAt(const char* p) {
  if (p == nullptr) return 0;
  return IsDBCSLeadByte(static_cast<BYTE>(p[0])) && p[1] != '\0';
}

int CountChars(const char* text, uint32_t byteLimit) {
  if (text == nullptr) return 0;
  return static_cast<int>(CountCharStarts(text, strnlen(text, byteLimit)));
}

uint32_t CharsToBytes(const char* text, int charIndex) {
  if (text == nullptr || charIndex <= 0) return 0;
  // charIndex characters lie within 2 * charIndex bytes: no need to measure
  // the rest of a long line.
  const auto wanted = static_cast<size_t>(charIndex);
  return static_cast<uint32_t>(ByteOfChar(text, strnlen(text, 2 * wanted + 1), wanted));
}

uint32_t CharSpanToBytes(const char* text, int startChar, int endChar, uint32_t* spanBytes) {
  if (text == nullptr || startChar < 0 || endChar < 0 || startChar > endChar) return 0;
  uint32_t offset = 0;
  uint32_t start = 0;
  for (int i = 0; i < endChar; ++i) {
    if (text[offset] == '\0') {
      start = offset;
      break;
    }
    if (i == startChar) start = offset;
    offset += IsDoubleByteAt(text + offset) ? 2 : 1;
  }
  if (spanBytes != nullptr) *spanBytes = offset - start;
  return start;
}

int LeadingBlanks(const char* text, uint32_t* blankBytes) {
  if (text == nullptr) return 0;
  uint32_t offset = 0;
  int count = 0;
  while (text[offset] != '\0') {
    bool pair = IsDoubleByteAt(text + offset);
    if (!IsBlankAt(text + offset, pair)) break;
    offset += pair ? 2 : 1;
    ++count;
  }
  if (blankBytes != nullptr) *blankBytes = offset;
  return count;
}

int TrailingBlanks(const char* text) {
  return text == nullptr ? 0 : TrailingBlanks(text, static_cast<uint32_t>(std::strlen(text)));
}

int TrailingBlanks(const char* text, uint32_t length) {
  if (text == nullptr) return 0;
  const bool* lead = LeadBytes();
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  int count = 0;
  for (uint32_t end = length; end > 0;) {
    // A character starts after a byte that is no lead byte, and the lead bytes
    // after it pair up from the first: the last character is a pair when an
    // odd number of lead bytes stands before its last byte.
    uint32_t run = 0;
    while (run < end - 1 && lead[bytes[end - 2 - run]]) ++run;
    const uint32_t size = run % 2 == 1 ? 2 : 1;
    if (!IsBlankAt(text + end - size, size == 2)) break;
    end -= size;
    ++count;
  }
  return count;
}
