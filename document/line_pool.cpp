#include "document/line_pool.h"

#include <cstring>
#include <cstdlib>

#include "document/doc_alloc.h"
#include "document/line_list.h"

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

void ReleaseIdleLinePool() {}

#else

namespace {

constexpr int kNodesPerSlab = 2048;

struct Slab {
  Slab* older;
  LineNode nodes[kNodesPerSlab];
};

Slab* newestSlab = nullptr;
int usedInNewest = kNodesPerSlab;  // nodes handed out of the newest slab so far
LineNode* freeNodes = nullptr;     // returned records, chained through next
long liveNodes = 0;

}  // namespace

LineNode* TakeLineNode() {
  if (AllocationShouldFail()) return nullptr;
  LineNode* node;
  if (freeNodes != nullptr) {
    node = freeNodes;
    freeNodes = node->next;
  } else {
    if (usedInNewest == kNodesPerSlab) {
      void* block = std::malloc(sizeof(Slab));
      if (block == nullptr) return nullptr;
      Slab* slab = static_cast<Slab*>(block);
      slab->older = newestSlab;
      newestSlab = slab;
      usedInNewest = 0;
    }
    node = &newestSlab->nodes[usedInNewest++];
  }
  std::memset(node, 0, sizeof(LineNode));
  ++liveNodes;
  return node;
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
    std::free(newestSlab);
    newestSlab = older;
  }
  usedInNewest = kNodesPerSlab;
  freeNodes = nullptr;
}

#endif
