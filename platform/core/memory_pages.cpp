#include "platform/memory_pages.h"

#include <malloc.h>
#include <sys/mman.h>

void* MapPages(size_t bytes) {
  void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
  madvise(mapped, bytes, MADV_HUGEPAGE);
#endif
  return mapped;
}

void UnmapPages(void* block, size_t bytes) { munmap(block, bytes); }

void* ReservePages(size_t bytes) {
  // Inaccessible and unaccounted until committed, so a reservation far larger
  // than the memory costs nothing but addresses.
  void* mapped = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  return mapped == MAP_FAILED ? nullptr : mapped;
}

bool CommitPages(void* block, size_t bytes, bool large) {
  if (mprotect(block, bytes, PROT_READ | PROT_WRITE) != 0) return false;
#ifdef MADV_HUGEPAGE
  if (large) madvise(block, bytes, MADV_HUGEPAGE);
#else
  (void)large;
#endif
  return true;
}

void DecommitPages(void* block, size_t bytes) {
  // Dropped pages read back as zeros, like freshly committed ones.
  madvise(block, bytes, MADV_DONTNEED);
  mprotect(block, bytes, PROT_NONE);
}

// Small freed blocks wait unmerged in the allocator's quick lists until a large
// request or free; merging them now lets the next document's texts be laid out
// in order again.
void TrimHeap() { malloc_trim(0); }
