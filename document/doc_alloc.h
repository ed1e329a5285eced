// Every block the document model takes (line texts, line records, undo records
// and payloads, the reader's scratch) comes from here, so that tests can make
// allocations fail on purpose.
#pragma once

#include <cstddef>

void* DocAlloc(size_t size);
void* DocRealloc(void* block, size_t size);
void DocFree(void* block);
// Bytes the block can hold, at least the size it was asked for.
size_t DocBlockSize(void* block);

// Test hook: the next `skip` allocations succeed, the `count` after them fail.
// FailAllocations(0, 0) turns it off.
void FailAllocations(int skip, int count);
// Consulted by the allocators above; true when this allocation is to fail.
bool AllocationShouldFail();
