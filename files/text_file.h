// Reading a text file into the document and writing the document out. Paths are
// CP932, as everywhere in the program.
#pragma once

#include <cstddef>
#include <cstdint>

#include "document/line_list.h"

// Replaces the document by the file's lines: CR LF, LF and CR each end a line,
// NUL becomes a space, every other byte is kept. 0 when the file cannot be
// opened or is no regular file (document untouched), or the read fails, a line
// longer than the limit included (document left half built).
int ReadTextFile(const char* path);

// 1 when path names something that is neither a regular file nor a folder (a
// FIFO, a device, a socket), which is never opened as a document.
int IsSpecialFile(const char* path);

// Writes the lines with CR LF between them. 1 when every byte is on disk; on 0
// the file on disk is as it was before, or, when the old content could not be
// put back after a write in place, UnrestoredSaveCopy names the copy of it.
int WriteTextFile(const char* path);
// The CP932 path of the copy the last failed WriteTextFile left, else null.
const char* UnrestoredSaveCopy();

// The longest line the reader takes, in bytes; at most (and by default) what a
// line can hold. For tests of the limit.
void SetReadLineLimit(uint64_t bytes);
// The bytes the reader asks for at a time, and the room of its first block
// (0 for either: as it chooses), for tests of pieces and of a file that grew.
void SetReadSizes(size_t piece, uint64_t firstRoom);

// The reader's line builder: with no line, a new first and only line; with
// continuing 0, a new line after the last; with continuing 1, the bytes are
// appended to line. The result is the line that got the bytes, or null when
// memory ran out. charCount is left to the caller.
LineNode* AppendToLine(LineNode* line, int continuing, const char* bytes, uint32_t len);
