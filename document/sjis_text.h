// Byte and character arithmetic on Shift-JIS (code page 932) texts.
#pragma once

#include <cstdint>

// The platform's lead-byte test as a table indexed by byte, for walks over long texts.
const bool* LeadBytes();
// 1 when p starts a double-byte pair: a lead byte not followed by NUL.
int IsDoubleByteAt(const char* p);
// Characters in text, walking while fewer than byteLimit bytes are consumed;
// a pair starting below the limit counts even when it ends past it.
int CountChars(const char* text, uint32_t byteLimit);
// Byte offset of character charIndex, clamped to the text.
uint32_t CharsToBytes(const char* text, int charIndex);
// Byte offset of startChar; spanBytes gets the bytes from startChar up to endChar.
uint32_t CharSpanToBytes(const char* text, int startChar, int endChar, uint32_t* spanBytes);
// Blank characters (space, tab, full-width space) at the start of the text.
int LeadingBlanks(const char* text, uint32_t* blankBytes);
// Blank characters after the last non-blank one, of the text or of its first
// length bytes; found from the end, so that Enter on a long line reads only
// the blanks.
int TrailingBlanks(const char* text);
int TrailingBlanks(const char* text, uint32_t length);
