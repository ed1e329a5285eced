// Anonymous memory for the document's slabs in the Windows build: the Linux
// calls the document makes, on the system's virtual memory.
#pragma once

#include <windows.h>

#include <cstddef>

#define PROT_READ 1
#define PROT_WRITE 2
#define MAP_PRIVATE 2
#define MAP_ANONYMOUS 0x20
#define MAP_FAILED (reinterpret_cast<void*>(-1))
#define MADV_HUGEPAGE 14

// Only private anonymous read-write mappings are asked for.
inline void* mmap(void*, size_t length, int, int, int, long long) {
  void* block = VirtualAlloc(nullptr, length, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  return block == nullptr ? MAP_FAILED : block;
}
inline int munmap(void* block, size_t) { return VirtualFree(block, 0, MEM_RELEASE) ? 0 : -1; }
inline int madvise(void*, size_t, int) { return 0; }
