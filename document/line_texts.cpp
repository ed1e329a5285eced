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

// A text in a block with room owns a region of it. A block holds one region,
// or after a long line was split in place several side by side; it is freed
// with the last of them.
struct RoomyRegion {
  uint64_t size;
  char* block;  // the allocation the region lies in
};
using RegionMap = std::map<char*, RoomyRegion, std::greater<>>;

// The regions, by where they start; never destroyed, like the store. A block's
// regions are neighbours in this order: nothing else lies between them.
RegionMap& roomyRegions = *new RegionMap;

// The region that holds text, or end().
RegionMap::iterator RegionOf(const char* text) {
  // Ordered downwards: the first region starting at or below text.
  auto found = roomyRegions.lower_bound(const_cast<char*>(text));
  if (found != roomyRegions.end() && text < found->first + found->second.size) return found;
  return roomyRegions.end();
}

bool SameBlock(RegionMap::iterator a, RegionMap::iterator b) {
  return b != roomyRegions.end() && a->second.block == b->second.block;
}

// The neighbours of a region in memory, or end(): the map runs downwards.
RegionMap::iterator Below(RegionMap::iterator region) { return std::next(region); }
RegionMap::iterator Above(RegionMap::iterator region) {
  return region == roomyRegions.begin() ? roomyRegions.end() : std::prev(region);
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
  const auto region = RegionOf(text);
  if (region == roomyRegions.end()) {
    DocFree(text);
    return;
  }
  const auto below = Below(region);
  const auto above = Above(region);
  // A block's regions tile it, so a neighbour in the same block touches this
  // one: the bytes become room after the text below or before the text above.
  if (SameBlock(region, below)) {
    below->second.size += region->second.size;
    roomyRegions.erase(region);
  } else if (SameBlock(region, above)) {
    region->second.size += above->second.size;
    roomyRegions.erase(above);
  } else {
    DocFree(region->second.block);
    roomyRegions.erase(region);
  }
}

char* NewRoomyText(uint64_t front, uint64_t size) {
  if (front + size > SIZE_MAX || size == 0) return nullptr;
  char* block = static_cast<char*>(DocAlloc(static_cast<size_t>(front + size)));
  if (block == nullptr) return nullptr;
  try {
    roomyRegions.emplace(block, RoomyRegion{front + size, block});
  } catch (...) {
    DocFree(block);
    return nullptr;
  }
  return block + front;
}

bool RoomOfText(const char* text, uint64_t* before, uint64_t* from) {
  const auto region = RegionOf(text);
  if (region == roomyRegions.end()) return false;
  *before = static_cast<uint64_t>(text - region->first);
  *from = region->second.size - *before;
  return true;
}

bool DivideRoomyText(const char* text, char* cut) {
  const auto region = RegionOf(text);
  if (region == roomyRegions.end() || cut <= region->first || cut >= region->first + region->second.size) {
    return false;
  }
  const uint64_t below = static_cast<uint64_t>(cut - region->first);
  try {
    roomyRegions.emplace(cut, RoomyRegion{region->second.size - below, region->second.block});
  } catch (...) {
    return false;
  }
  region->second.size = below;
  return true;
}

bool SideBySide(const char* first, const char* second) {
  const auto lower = RegionOf(first);
  const auto upper = RegionOf(second);
  return lower != roomyRegions.end() && upper != roomyRegions.end() && SameBlock(lower, upper) &&
         lower->first + lower->second.size == upper->first;
}

void MergeRoomyTexts(const char* first, const char* second) {
  if (!SideBySide(first, second)) return;
  const auto lower = RegionOf(first);
  const auto upper = RegionOf(second);
  lower->second.size += upper->second.size;
  roomyRegions.erase(upper);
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
