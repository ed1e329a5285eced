// Character walks over long Shift-JIS texts, eight bytes at a time. The text
// holds no NUL within its n bytes, so every lead byte before the last one
// pairs with the byte after it.
#pragma once

#include <cstddef>

// Characters in the n bytes (a lead byte at n - 1 is one character).
size_t CountCharStarts(const char* text, size_t n);
// Byte offset of character charIndex, or n when the text has fewer.
size_t ByteOfChar(const char* text, size_t n, size_t charIndex);
