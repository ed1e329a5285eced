#include "document/line_pool.h"

#include <cstdlib>
#include <cstring>

#include "document/doc_alloc.h"
#include "document/line_list.h"
#include "platform/memory_pages.h"

// Under AddressSanitizer every record is its own block, so that a use after
// FreeLine is caught instead of landing in a recycled slot.
#if defined(__SANITIZE_ADDRESS__)
#define RUVO_PLAIN_LINE_NODES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RUVO_PLAIN_LINE_NODES 1
#endif
#endif

#ifdef RUVO_PLAIN_LINE_NODES

LineNode* TakeLineNode() {
  void* block = DocAlloc(sizeof(LineNode));
  if (block == nullptr) return nullptr;
  std::memset(block, 0, sizeof(LineNode));
  return static_cast<LineNode*>(block);
}

void ReturnLineNode(LineNode* node) { DocFree(node); }

LineNode* TakeLineNodeRun(size_t, size_t* got) {
  *got = 1;
  return TakeLineNode();
}

void ReturnLineNodeRun(LineNode* first, size_t count) {
  if (count != 0) DocFree(first);
}

void ReleaseIdleLinePool() {}

#else

namespace {

// The first slabs are small, for the usual small document; the rest are two
// megabytes in large pages where the system has them, so that reading
// millions of lines takes a page fault per 65,000 records, not per 128.
constexpr int kSmallSlabs = 8;
constexpr size_t kSmallSlabBytes = 64 * 1024;
constexpr size_t kLargeSlabBytes = 2 * 1024 * 1024;

struct Slab {
  Slab* older;
  size_t bytes;
  bool mapped;
};
// The records start after the header, aligned as a record needs.
constexpr size_t kHeaderBytes = (sizeof(Slab) + alignof(LineNode) - 1) / alignof(LineNode) * alignof(LineNode);

LineNode* NodesOf(Slab* slab) {
  return reinterpret_cast<LineNode*>(reinterpret_cast<char*>(slab) + kHeaderBytes);
}
size_t CapacityOf(const Slab* slab) { return (slab->bytes - kHeaderBytes) / sizeof(LineNode); }

Slab* newestSlab = nullptr;
int slabCount = 0;
size_t usedInNewest = 0;        // nodes handed out of the newest slab so far
LineNode* freeNodes = nullptr;  // returned records, chained through next
long liveNodes = 0;

Slab* NewSlab() {
  if (slabCount >= kSmallSlabs) {
    void* mapped = MapPages(kLargeSlabBytes);
    if (mapped != nullptr) {
      Slab* slab = static_cast<Slab*>(mapped);
      *slab = {nullptr, kLargeSlabBytes, true};
      return slab;
    }
  }
  void* block = std::malloc(kSmallSlabBytes);
  if (block == nullptr) return nullptr;
  Slab* slab = static_cast<Slab*>(block);
  *slab = {nullptr, kSmallSlabBytes, false};
  return slab;
}

// Starts a new slab when the newest is full; false when none can be had.
bool RoomInNewestSlab() {
  if (newestSlab != nullptr && usedInNewest < CapacityOf(newestSlab)) return true;
  Slab* slab = NewSlab();
  if (slab == nullptr) return false;
  slab->older = newestSlab;
  newestSlab = slab;
  ++slabCount;
  usedInNewest = 0;
  return true;
}

}  // namespace

LineNode* TakeLineNode() {
  if (AllocationShouldFail()) return nullptr;
  LineNode* node;
  if (freeNodes != nullptr) {
    node = freeNodes;
    freeNodes = node->next;
  } else {
    if (!RoomInNewestSlab()) return nullptr;
    node = &NodesOf(newestSlab)[usedInNewest++];
  }
  std::memset(node, 0, sizeof(LineNode));
  ++liveNodes;
  return node;
}

LineNode* TakeLineNodeRun(size_t wanted, size_t* got) {
  if (AllocationShouldFail()) return nullptr;
  if (!RoomInNewestSlab()) return nullptr;
  const size_t left = CapacityOf(newestSlab) - usedInNewest;
  *got = wanted != 0 && wanted < left ? wanted : left;
  LineNode* run = &NodesOf(newestSlab)[usedInNewest];
  usedInNewest += *got;
  liveNodes += static_cast<long>(*got);
  return run;
}

void ReturnLineNodeRun(LineNode* first, size_t count) {
  if (newestSlab != nullptr && count <= usedInNewest && first + count == NodesOf(newestSlab) + usedInNewest) {
    // Still the end of what the newest slab handed out: it goes back to the slab.
    usedInNewest -= count;
    liveNodes -= static_cast<long>(count);
    return;
  }
  for (size_t i = 0; i < count; ++i) ReturnLineNode(first + i);
}

void ReturnLineNode(LineNode* node) {
  node->prev = nullptr;
  node->text = nullptr;
  node->next = freeNodes;
  freeNodes = node;
  --liveNodes;
}

void ReleaseIdleLinePool() {
  if (liveNodes != 0) return;
  while (newestSlab != nullptr) {
    Slab* older = newestSlab->older;
    if (newestSlab->mapped) {
      UnmapPages(newestSlab, newestSlab->bytes);
    } else {
      std::free(newestSlab);
    }
    newestSlab = older;
  }
  slabCount = 0;
  usedInNewest = 0;
  freeNodes = nullptr;
}

#endif
