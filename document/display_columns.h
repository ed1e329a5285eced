// Character indexes and display columns on the fixed-pitch grid: one column
// per single byte, two per double-byte character, tabs to the next multiple of
// settings.tabCount.
#pragma once

// Columns taken by the first n characters of text.
int DisplayWidth(const char* text, int n);
// Index of the character whose cell holds the column.
int CharAtDisplayColumn(const char* text, int column);
