/*
 * Steps through and uppercases CP932 text without splitting double-byte characters. StartsPair
 * combines the lead-byte ranges with a check for the terminator, and CharNextA builds on it;
 * CharPrevA and CharUpperA advance by CharNextA, while CharUpperBuffA counts bytes against a given
 * length.
 */
#include "platform/win32_text.h"

namespace {

char UpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool StartsPair(LPCSTR p) {
  return IsDBCSLeadByte(static_cast<BYTE>(p[0])) && p[1] != '\0';
}

}  // namespace

BOOL IsDBCSLeadByte(BYTE testChar) {
  return (testChar >= 0x81 && testChar <= 0x9F) || (testChar >= 0xE0 && testChar <= 0xFC);
}

LPSTR CharNextA(LPCSTR current) {
  if (current == nullptr) return nullptr;
  if (*current == '\0') return const_cast<LPSTR>(current);
  return const_cast<LPSTR>(current + (StartsPair(current) ? 2 : 1));
}

LPSTR CharPrevA(LPCSTR start, LPCSTR current) {
  if (start == nullptr || current == nullptr || current <= start) return const_cast<LPSTR>(start);
  // Only a walk from the start tells lead bytes from trail bytes.
  LPCSTR p = start;
  for (;;) {
    LPCSTR next = CharNextA(p);
    // With bytes 82 A0 41 and current at the 41, the first step lands on current, so the 82 is
    // returned.
    if (next >= current || next == p) return const_cast<LPSTR>(p);
    p = next;
  }
}

LPSTR CharUpperA(LPSTR text) {
  ULONG_PTR value = reinterpret_cast<ULONG_PTR>(text);
  // A value below 0x10000 is one character, not an address: 0x61 comes back as 0x41.
  if ((value >> 16) == 0) {
    char c = UpperAscii(static_cast<char>(value & 0xFF));
    return reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<BYTE>(c)));
  }
  for (LPSTR p = text; *p != '\0'; p = CharNextA(p)) {
    if (!StartsPair(p)) *p = UpperAscii(*p);
  }
  return text;
}

DWORD CharUpperBuffA(LPSTR text, DWORD length) {
  if (text == nullptr) return 0;
  DWORD i = 0;
  while (i < length) {
    BYTE b = static_cast<BYTE>(text[i]);
    // A lead byte in the last place counts as single, so i never passes length.
    if (IsDBCSLeadByte(b) && i + 1 < length && text[i + 1] != '\0') {
      i += 2;
    } else {
      text[i] = UpperAscii(text[i]);
      i += 1;
    }
  }
  return length;
}
