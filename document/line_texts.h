// The texts of the lines a file was read into, carved one after another from a
// few large blocks instead of one block per line: a document of millions of
// short lines then costs little more than its bytes and its line records. Such
// a text is not its line's own block; the first edit that needs room copies it.
#pragma once

#include <cstdint>

// The bytes about to be stored, so that one block can hold them all.
void ExpectLineTexts(uint64_t bytes);
// A copy of the length bytes with a NUL after them, carved from the store (the
// empty text is one shared NUL); null when memory ran out.
char* StoreLineText(const char* bytes, uint32_t length);
// Whether text lies in the store, as opposed to a block of its own.
bool IsStoredText(const char* text);
// Frees a line's text unless it lies in the store.
void FreeLineText(char* text);
// Gives the store's blocks back; only once no line points into them.
void ReleaseLineTexts();
