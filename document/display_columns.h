// Character indexes and display columns on the fixed-pitch grid: one column
// per single byte, two per double-byte character, tabs to the next multiple of
// settings.tabCount.
#pragma once

#include <cstdint>

// Columns taken by the first n characters of text.
int DisplayWidth(const char* text, int n);
// Columns of a whole line text of byteLength bytes with no NUL inside: the
// same as DisplayWidth over all its characters, found faster.
int TextWidth(const char* text, uint32_t byteLength);
// Index of the character whose cell holds the column.
int CharAtDisplayColumn(const char* text, int column);
