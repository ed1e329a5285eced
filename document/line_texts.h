// The texts of the lines a file was read into: the file is read into a few
// large blocks, and each unedited line points into one, its line end's byte
// turned into the NUL. A document of millions of short lines then costs little
// more than its bytes and its line records. Such a text is not its line's own
// block; the first edit that needs room copies it.
#pragma once

#include <cstdint>

// A block of at least size bytes for a file's text, kept in the store until
// ReleaseLineTexts; null when memory ran out.
char* NewReadBlock(uint64_t size);
// Whether text lies in the store, as opposed to a block of its own.
bool IsStoredText(const char* text);
// Frees a line's text unless it lies in the store.
void FreeLineText(char* text);
// Gives the store's blocks back; only once no line points into them. Held
// blocks stay.
void ReleaseLineTexts();

// A block like NewReadBlock's for a read whose lines are not the document's
// yet: ReleaseLineTexts leaves it alone until KeepHeldBlocks makes it one of
// the store's, or FreeHeldBlocks frees it.
char* NewHeldReadBlock(uint64_t size);
void KeepHeldBlocks();
void FreeHeldBlocks();
