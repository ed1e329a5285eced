#include "document/line_texts.h"

#include <cstdint>
#include <vector>

#include "document/doc_alloc.h"
#include "platform/memory_pages.h"

namespace {

struct StoreBlock {
  char* bytes;
  uint64_t size;
  bool mapped;  // taken from the system directly, in large pages where it can
};

// Never destroyed: the blocks stay reachable, and in use, while the program
// ends with its document loaded.
std::vector<StoreBlock>& blocks = *new std::vector<StoreBlock>;

constexpr uint64_t kLargePage = 2u << 20;
constexpr bool kUseLargePages = true;

// A big block in large pages, when the system has them, takes a page fault
// per two megabytes instead of per four kilobytes as the file is read in.
StoreBlock NewBlock(uint64_t size) {
  // Not rounded up to a large page: the part of the last one the text does
  // not reach would be faulted in whole, and counted, for nothing.
  if (kUseLargePages && size >= 4 * kLargePage && !AllocationShouldFail()) {
    void* mapped = MapPages(static_cast<size_t>(size));
    if (mapped != nullptr) {
      return {static_cast<char*>(mapped), size, true};
    }
  }
  return {static_cast<char*>(DocAlloc(static_cast<size_t>(size))), size, false};
}

}  // namespace

char* NewReadBlock(uint64_t size) {
  if (size > SIZE_MAX) return nullptr;
  const StoreBlock block = NewBlock(size);
  if (block.bytes == nullptr) return nullptr;
  blocks.push_back(block);
  return block.bytes;
}

bool IsStoredText(const char* text) {
  for (const StoreBlock& block : blocks) {
    if (text >= block.bytes && text < block.bytes + block.size) return true;
  }
  return false;
}

void FreeLineText(char* text) {
  if (!IsStoredText(text)) DocFree(text);
}

void ReleaseLineTexts() {
  for (const StoreBlock& block : blocks) {
    if (block.mapped) {
      UnmapPages(block.bytes, static_cast<size_t>(block.size));
    } else {
      DocFree(block.bytes);
    }
  }
  blocks.clear();
}
