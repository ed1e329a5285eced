// The reader behind ReadTextFile: the file goes into one block of the line
// store, and its lines point into it, each line end's byte turned into the
// line's NUL. A big file is read, and its block faulted in, by threads of
// their own, and its second half is scanned by another while this one scans
// the first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct ReadSizes {
  uint64_t lineLimit;  // the longest line taken, in bytes
  size_t piece;        // bytes asked of the stream at a time
  uint64_t firstRoom;  // room of the first block; 0: the file's size and a little
};

// Builds the document (emptied before) from the open stream of a file of
// about fileSize bytes; 1 on success, 0 (document half built) on a failed
// read, a line past the limit or memory running out.
int ReadLines(FILE* stream, uint64_t fileSize, const ReadSizes& sizes);
