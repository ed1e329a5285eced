#include "document/line_texts.h"

#include <cstring>
#include <vector>

#include "document/doc_alloc.h"
#include "platform/memory_pages.h"

namespace {

// Never written: every edit of a stored text that grows it copies it first.
char emptyText[1] = {'\0'};

struct StoreBlock {
  char* bytes;
  uint64_t size;
  bool mapped;  // taken from the system directly, in large pages where it can
};

// Never destroyed: the blocks stay reachable, and in use, while the program
// ends with its document loaded.
std::vector<StoreBlock>& blocks = *new std::vector<StoreBlock>;
uint64_t used = 0;      // in the newest block
uint64_t expected = 0;  // bytes still expected

constexpr uint64_t kSmallestBlock = 1u << 20;
constexpr uint64_t kLargePage = 2u << 20;
constexpr bool kUseLargePages = true;

// A big block in large pages, when the system has them, takes a page fault
// per two megabytes instead of per four kilobytes as the file is read in.
StoreBlock NewBlock(uint64_t size) {
  if (kUseLargePages && size >= 4 * kLargePage && !AllocationShouldFail()) {
    size = (size + kLargePage - 1) / kLargePage * kLargePage;
    void* mapped = MapPages(static_cast<size_t>(size));
    if (mapped != nullptr) {
      return {static_cast<char*>(mapped), size, true};
    }
  }
  return {static_cast<char*>(DocAlloc(static_cast<size_t>(size))), size, false};
}

}  // namespace

void ExpectLineTexts(uint64_t bytes) { expected = bytes; }

char* StoreLineText(const char* bytes, uint32_t length) {
  if (length == 0) return emptyText;
  const uint64_t need = static_cast<uint64_t>(length) + 1;
  if (blocks.empty() || blocks.back().size - used < need) {
    uint64_t size = expected > need ? expected : need;
    if (size < kSmallestBlock) size = kSmallestBlock;
    const StoreBlock block = NewBlock(size);
    if (block.bytes == nullptr) return nullptr;
    blocks.push_back(block);
    used = 0;
  }
  char* text = blocks.back().bytes + used;
  std::memcpy(text, bytes, length);
  text[length] = '\0';
  used += need;
  expected = expected > need ? expected - need : 0;
  return text;
}

bool IsStoredText(const char* text) {
  if (text == emptyText) return true;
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
  used = 0;
  expected = 0;
}
