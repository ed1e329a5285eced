#include "document/line_texts.h"

#include <cstdint>
#include <functional>
#include <map>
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

// The blocks with room, by where they start, and their sizes; never destroyed,
// like the store.
std::map<char*, uint64_t, std::greater<>>& roomyBlocks = *new std::map<char*, uint64_t, std::greater<>>;

// The block with room that holds text, or end().
std::map<char*, uint64_t, std::greater<>>::iterator RoomyBlockOf(const char* text) {
  // Ordered downwards: the first block starting at or below text.
  auto found = roomyBlocks.lower_bound(const_cast<char*>(text));
  if (found != roomyBlocks.end() && text < found->first + found->second) return found;
  return roomyBlocks.end();
}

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
  if (IsStoredText(text)) return;
  const auto block = RoomyBlockOf(text);
  if (block == roomyBlocks.end()) {
    DocFree(text);
    return;
  }
  DocFree(block->first);
  roomyBlocks.erase(block);
}

char* NewRoomyText(uint64_t front, uint64_t size) {
  if (front + size > SIZE_MAX || size == 0) return nullptr;
  char* block = static_cast<char*>(DocAlloc(static_cast<size_t>(front + size)));
  if (block == nullptr) return nullptr;
  try {
    roomyBlocks.emplace(block, front + size);
  } catch (...) {
    DocFree(block);
    return nullptr;
  }
  return block + front;
}

bool RoomOfText(const char* text, uint64_t* before, uint64_t* from) {
  const auto block = RoomyBlockOf(text);
  if (block == roomyBlocks.end()) return false;
  *before = static_cast<uint64_t>(text - block->first);
  *from = block->second - *before;
  return true;
}

bool TextMayShift(const char* text) {
  uint64_t before = 0;
  uint64_t from = 0;
  return IsStoredText(text) || RoomOfText(text, &before, &from);
}

void ReleaseLineTexts() { FreeBlocks(false); }

void KeepHeldBlocks() {
  for (StoreBlock& block : blocks) block.held = false;
}

void FreeHeldBlocks() { FreeBlocks(true); }
