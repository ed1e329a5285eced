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
// Frees a line's text unless it lies in the store; a text in a block with
// room frees its block.
void FreeLineText(char* text);

// A long line edited in place keeps its text in a block with room on both
// sides, so that an edit moves the shorter side: the bytes before it or the
// bytes after it. The text may start anywhere in its block. NewRoomyText makes
// a block of front + size bytes and returns its byte front, where the text
// starts, or null when memory ran out.
char* NewRoomyText(uint64_t front, uint64_t size);
// For a text in such a block: the bytes of the block before it and from it on.
bool RoomOfText(const char* text, uint64_t* before, uint64_t* from);
// After a long line was split in place: the region of the block that holds
// text becomes two, the second from cut on, for the texts on either side of
// it. False, nothing changed, when text has no region, cut is not inside it,
// or memory ran out.
bool DivideRoomyText(const char* text, char* cut);
// Whether second's region follows first's directly in one block, as a split in
// place leaves them; MergeRoomyTexts then makes the two one, first's.
bool SideBySide(const char* first, const char* second);
void MergeRoomyTexts(const char* first, const char* second);
// Whether the text may start elsewhere within the bytes it has: in the store
// or in a block with room, not at the start of a block of its own.
bool TextMayShift(const char* text);
// Gives the store's blocks back; only once no line points into them. Held
// blocks stay.
void ReleaseLineTexts();

// A block like NewReadBlock's for a read whose lines are not the document's
// yet: ReleaseLineTexts leaves it alone until KeepHeldBlocks makes it one of
// the store's, or FreeHeldBlocks frees it.
char* NewHeldReadBlock(uint64_t size);
void KeepHeldBlocks();
void FreeHeldBlocks();
