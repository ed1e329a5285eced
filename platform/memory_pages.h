// Large blocks of zeroed memory straight from the system, for stores that grow by
// megabytes: in large pages where the system has them, so that filling a block
// takes a page fault per large page.
#pragma once

#include <cstddef>

// A zeroed block of bytes, or null when the system gives none.
void* MapPages(size_t bytes);
// Gives back a block MapPages made, with the size it was asked for.
void UnmapPages(void* block, size_t bytes);
// Makes the block's pages present, zeroed where untouched, without changing a
// byte, so that another thread can take the cost of fresh pages while one
// fills them. Does nothing where the system cannot do it.
void PopulatePages(void* block, size_t bytes);
