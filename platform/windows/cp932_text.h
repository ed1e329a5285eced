// The text services that must follow code page 932 whatever the system's own
// code page is: the program's text is always Shift-JIS. The system forms of these
// follow the user's code page, so the program's calls are turned to these.
#pragma once

#include <windows.h>

inline BOOL Cp932IsLeadByte(BYTE testChar) {
  return (testChar >= 0x81 && testChar <= 0x9F) || (testChar >= 0xE0 && testChar <= 0xFC);
}

// Two bytes on for a lead byte followed by a byte other than NUL, else one;
// never past the terminating NUL.
inline LPSTR Cp932CharNext(LPCSTR current) {
  if (*current == '\0') return const_cast<LPSTR>(current);
  if (Cp932IsLeadByte(static_cast<BYTE>(*current)) && current[1] != '\0') return const_cast<LPSTR>(current + 2);
  return const_cast<LPSTR>(current + 1);
}

// Walks from start so that a trail byte is never taken for a character.
inline LPSTR Cp932CharPrev(LPCSTR start, LPCSTR current) {
  if (current <= start) return const_cast<LPSTR>(start);
  LPCSTR at = start;
  for (;;) {
    LPCSTR next = Cp932CharNext(at);
    if (next >= current || next == at) return const_cast<LPSTR>(at);
    at = next;
  }
}

// Only a-z change; every other byte, and both bytes of a double-byte character,
// stay as they are (the system's form would change katakana and lead bytes on a
// Western code page).
inline DWORD Cp932CharUpperBuff(LPSTR text, DWORD length) {
  for (DWORD at = 0; at < length; ++at) {
    BYTE byte = static_cast<BYTE>(text[at]);
    if (Cp932IsLeadByte(byte) && at + 1 < length) {
      ++at;
    } else if (byte >= 'a' && byte <= 'z') {
      text[at] = static_cast<char>(byte - 'a' + 'A');
    }
  }
  return length;
}

// A pointer value below 0x10000 is one character in its low byte.
inline LPSTR Cp932CharUpper(LPSTR text) {
  uintptr_t value = reinterpret_cast<uintptr_t>(text);
  if (value < 0x10000) {
    BYTE byte = static_cast<BYTE>(value);
    if (byte >= 'a' && byte <= 'z') byte = static_cast<BYTE>(byte - 'a' + 'A');
    return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(byte));
  }
  Cp932CharUpperBuff(text, static_cast<DWORD>(lstrlenA(text)));
  return text;
}

#define IsDBCSLeadByte(testChar) Cp932IsLeadByte(testChar)
#define CharNextA(current) Cp932CharNext(current)
#define CharPrevA(start, current) Cp932CharPrev(start, current)
#define CharUpperA(text) Cp932CharUpper(text)
#define CharUpperBuffA(text, length) Cp932CharUpperBuff(text, length)
