// Large blocks of zeroed memory straight from the system, for stores that grow by
// megabytes: in large pages where the system has them, so that filling a block
// takes a page fault per large page.
#pragma once

#include <cstddef>

// A zeroed block of bytes, or null when the system gives none.
void* MapPages(size_t bytes);
// Gives back a block MapPages or ReservePages made, with the size it was asked for.
void UnmapPages(void* block, size_t bytes);

// Address space with no memory behind it, for a store that must stay in one
// place while it grows: null when the system refuses that much. Its parts are
// committed and decommitted in whole pages.
void* ReservePages(size_t bytes);
// Puts zeroed memory behind part of a reservation; false when the system has
// none. `large` asks for large pages where the system has them.
bool CommitPages(void* block, size_t bytes, bool large);
// Gives the memory behind part of a reservation back, keeping the addresses.
void DecommitPages(void* block, size_t bytes);

// Merges the heap's free blocks and gives what lies free at its end back to
// the system, after a store of many small blocks was freed at once.
void TrimHeap();
