// Large zeroed blocks from the system's virtual memory.
#include "platform/memory_pages.h"

#include <windows.h>

void* MapPages(size_t bytes) { return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE); }

void UnmapPages(void* block, size_t) { VirtualFree(block, 0, MEM_RELEASE); }

void* ReservePages(size_t bytes) { return VirtualAlloc(nullptr, bytes, MEM_RESERVE, PAGE_NOACCESS); }

// Large pages need a privilege an editor does not hold: ordinary pages always.
bool CommitPages(void* block, size_t bytes, bool) {
  return VirtualAlloc(block, bytes, MEM_COMMIT, PAGE_READWRITE) != nullptr;
}

void DecommitPages(void* block, size_t bytes) { VirtualFree(block, bytes, MEM_DECOMMIT); }

// The system's heap merges free blocks as they are freed.
void TrimHeap() {}
