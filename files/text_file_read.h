// The reader behind ReadTextFile: the file goes into one block of the line
// store, and its lines point into it, each line end's byte turned into the
// line's NUL. A big file is read, and its block faulted in, by threads of
// their own, and its second half is scanned by another while this one scans
// the first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "document/line_list.h"

struct ReadSizes {
  uint64_t lineLimit;  // the longest line taken, in bytes
  size_t piece;        // bytes asked of the stream at a time
  uint64_t firstRoom;  // room of the first block; 0: the file's size and a little
  unsigned tabWidth;   // for the widest line
  bool holdBlocks;     // the blocks are held (NewHeldReadBlock): into is not the document
};

// The sizes the program reads with now (tests change them), with the current
// tab width.
ReadSizes ChosenReadSizes(bool holdBlocks);

// Builds lines in *into (empty before) from the open stream of a file of about
// fileSize bytes, touching neither the document nor the change count; 1 on
// success, 0 (lines half built) on a failed read, a line past the limit or
// memory running out. Nothing else may use the line pool or the text store
// meanwhile.
int ReadLines(FILE* stream, uint64_t fileSize, const ReadSizes& sizes, Document* into);

// Makes read's lines the document's, which FreeAllLines emptied before.
void InstallReadLines(const Document& read);
