// Code page 932 text services: the lead-byte test, character stepping and
// upper-casing. Text inside the program is always CP932 bytes.
#pragma once

#include "platform/win32_types.h"

// True exactly for the lead bytes of code page 932: 0x81-0x9F and 0xE0-0xFC.
BOOL IsDBCSLeadByte(BYTE testChar);

// The next character after current: two bytes on for a lead byte followed by a
// byte other than NUL, else one; never past the terminating NUL.
LPSTR CharNextA(LPCSTR current);

// The start of the character before current, walking from start so that a trail
// byte is never taken for a character of its own; start itself when current is at
// or before start.
LPSTR CharPrevA(LPCSTR start, LPCSTR current);

// Upper-cases a NUL-terminated text in place and returns it: a-z become A-Z,
// every other byte and both bytes of a double-byte character stay as they are.
// A pointer value below 0x10000 is one character in its low byte instead; the
// upper-cased character is then returned in the same form.
LPSTR CharUpperA(LPSTR text);

// The same for exactly length bytes (NULs included); returns length.
DWORD CharUpperBuffA(LPSTR text, DWORD length);
