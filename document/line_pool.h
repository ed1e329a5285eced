// Storage for LineNode records. A document of a million lines would otherwise
// pay the allocator's per-block overhead on every record; the pool carves them
// from one reserved range of addresses, committed as it grows, which also lets
// a link between records be a 32-bit number, and keeps freed records for reuse.
#pragma once

#include <cstddef>

struct LineNode;

// A zeroed record, or null when memory ran out.
LineNode* TakeLineNode();
void ReturnLineNode(LineNode* node);
// Up to `wanted` records side by side (*got of them, at least one), with
// undefined fields, for a caller that sets them all; null when memory ran out.
LineNode* TakeLineNodeRun(size_t wanted, size_t* got);
// Gives back the last `count` records of the run TakeLineNodeRun gave last.
void ReturnLineNodeRun(LineNode* first, size_t count);
// Gives the slabs back once no record is in use.
void ReleaseIdleLinePool();
