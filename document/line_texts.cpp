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
  bool held;    // a read's whose lines are not the document's yet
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
      return {static_cast<char*>(mapped), size, true, false};
    }
  }
  return {static_cast<char*>(DocAlloc(static_cast<size_t>(size))), size, false, false};
}

void FreeBlock(const StoreBlock& block) {
  if (block.mapped) {
    UnmapPages(block.bytes, static_cast<size_t>(block.size));
  } else {
    DocFree(block.bytes);
  }
}

char* AddBlock(uint64_t size, bool held) {
  if (size > SIZE_MAX) return nullptr;
  StoreBlock block = NewBlock(size);
  if (block.bytes == nullptr) return nullptr;
  block.held = held;
  blocks.push_back(block);
  return block.bytes;
}

// Frees the blocks whose held flag is `held`.
void FreeBlocks(bool held) {
  std::erase_if(blocks, [held](const StoreBlock& block) {
    if (block.held != held) return false;
    FreeBlock(block);
    return true;
  });
}

}  // namespace

char* NewReadBlock(uint64_t size) { return AddBlock(size, false); }

char* NewHeldReadBlock(uint64_t size) { return AddBlock(size, true); }

bool IsStoredText(const char* text) {
  for (const StoreBlock& block : blocks) {
    if (text >= block.bytes && text < block.bytes + block.size) return true;
  }
  return false;
}

void FreeLineText(char* text) {
  if (!IsStoredText(text)) DocFree(text);
}

void ReleaseLineTexts() { FreeBlocks(false); }

void KeepHeldBlocks() {
  for (StoreBlock& block : blocks) block.held = false;
}

void FreeHeldBlocks() { FreeBlocks(true); }
