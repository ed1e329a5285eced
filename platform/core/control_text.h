// Copying CP932 text into fixed buffers without splitting a double-byte character.
#pragma once

#include <cstddef>
#include <string_view>

// The longest prefix of text that fits in limit bytes and ends on a character
// boundary (a lead byte is never kept without its trail byte).
size_t Cp932FitLength(std::string_view text, size_t limit);

// Copies what fits of text into buffer (size bytes, NUL included) and returns
// the bytes copied; with size 0 nothing is written.
size_t CopyCp932Text(std::string_view text, char* buffer, size_t size);
