#include "platform/memory_pages.h"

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

void PopulatePages(void* block, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  madvise(block, bytes, MADV_POPULATE_WRITE);
#else
  (void)block;
  (void)bytes;
#endif
}
