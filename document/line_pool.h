// Storage for LineNode records. A document of a million lines would otherwise
// pay the allocator's per-block overhead on every record; the pool carves them
// from large slabs and keeps freed records for reuse.
#pragma once

struct LineNode;

// A zeroed record, or null when memory ran out.
LineNode* TakeLineNode();
void ReturnLineNode(LineNode* node);
// Gives the slabs back once no record is in use.
void ReleaseIdleLinePool();
