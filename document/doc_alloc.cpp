/*
 * Forwards to the C heap unless a shared countdown refuses the request.
 */
#include "document/doc_alloc.h"

#include <malloc.h>

#include <cstdlib>

namespace {
int successesBeforeFailure = 0;
int failuresLeft = 0;
}  // namespace

bool AllocationShouldFail() {
  if (failuresLeft <= 0) return false;
  // After FailAllocations(2, 1), two requests pass, the third fails and later ones pass.
  if (successesBeforeFailure > 0) {
    --successesBeforeFailure;
    return false;
  }
  --failuresLeft;
  return true;
}

void FailAllocations(int skip, int count) {
  successesBeforeFailure = skip;
  failuresLeft = count;
}

void* DocAlloc(size_t size) {
  if (AllocationShouldFail()) return nullptr;
  // A zero-byte malloc may return null, which would read as failure.
  return std::malloc(size == 0 ? 1 : size);
}

void* DocRealloc(void* block, size_t size) {
  // A refused call leaves the old block valid and unfreed.
  if (AllocationShouldFail()) return nullptr;
  return std::realloc(block, size == 0 ? 1 : size);
}

void DocFree(void* block) { std::free(block); }

size_t DocBlockSize(void* block) { return block == nullptr ? 0 : malloc_usable_size(block); }
