// Global memory blocks: handles that name heap blocks, with a lock count.
#include "platform/core/global_memory.h"

#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "platform/win32_clipboard.h"

namespace {

// Serves global memory from a process-wide table that maps made-up handle values to zero-filled
// byte buffers. A caller allocates, locks to get a pointer, unlocks and frees, and each step looks
// the handle up again under the table's mutex. That mutex covers the table, not the bytes behind a
// pointer already given out; what keeps such a pointer steady is the lock count, which makes a
// resize fail. The clipboard mark bars both resizing and ordinary freeing.
constexpr SIZE_T kMaxBlockBytes = SIZE_T(1) << 31;

struct Block {
  std::vector<unsigned char> bytes;
  int locks = 0;
  bool clipboardOwned = false;
};

struct BlockTable {
  std::mutex mutex;
  std::map<uintptr_t, std::unique_ptr<Block>> blocks;
  // Handles are numbers, not addresses: the first is 0x20000, the next 0x20008. Freeing a block
  // does not bring its value back, so a stale handle does not name a newer block.
  uintptr_t next = 0x20000;
};

BlockTable& Table() {
  static BlockTable table;
  return table;
}

Block* Find(BlockTable& table, HGLOBAL handle) {
  auto it = table.blocks.find(reinterpret_cast<uintptr_t>(handle));
  return it == table.blocks.end() ? nullptr : it->second.get();
}

}  // namespace

HGLOBAL GlobalAlloc(UINT, SIZE_T bytes) {
  if (bytes > kMaxBlockBytes) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto block = std::make_unique<Block>();
  try {
    block->bytes.assign(bytes, 0);
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  BlockTable& table = Table();
  std::lock_guard<std::mutex> guard(table.mutex);
  uintptr_t value = table.next;
  table.next += 8;
  table.blocks[value] = std::move(block);
  return reinterpret_cast<HGLOBAL>(value);
}

LPVOID GlobalLock(HGLOBAL handle) {
  BlockTable& table = Table();
  std::lock_guard<std::mutex> guard(table.mutex);
  Block* block = Find(table, handle);
  if (!block) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // An empty block has no bytes to point at: it gives null without counting a lock, and the last
  // error stays as it was.
  if (block->bytes.empty()) return nullptr;
  ++block->locks;
  return block->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL handle) {
  BlockTable& table = Table();
  std::lock_guard<std::mutex> guard(table.mutex);
  Block* block = Find(table, handle);
  if (!block) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (block->locks > 0) --block->locks;
  // FALSE has two meanings, and the last error tells them apart: ERROR_SUCCESS when the count is
  // at zero, ERROR_INVALID_HANDLE when there is no such block. After two locks the first unlock
  // returns TRUE and the second FALSE.
  SetLastError(ERROR_SUCCESS);
  return block->locks > 0;
}

SIZE_T GlobalSize(HGLOBAL handle) {
  BlockTable& table = Table();
  std::lock_guard<std::mutex> guard(table.mutex);
  Block* block = Find(table, handle);
  if (!block) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return block->bytes.size();
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, SIZE_T bytes, UINT) {
  BlockTable& table = Table();
  std::lock_guard<std::mutex> guard(table.mutex);
  Block* block = Find(table, handle);
  // A locked block would move under its pointer; the clipboard's is not ours to change.
  if (!block || block->locks > 0 || block->clipboardOwned) {
    SetLastError(block ? ERROR_ACCESS_DENIED : ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (bytes > kMaxBlockBytes) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  try {
    // Growing keeps the old bytes and zeroes the added ones, and may move the buffer. If it
    // throws, the block is unchanged.
    block->bytes.resize(bytes, 0);
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return handle;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
  BlockTable& table = Table();
  std::lock_guard<std::mutex> guard(table.mutex);
  auto it = table.blocks.find(reinterpret_cast<uintptr_t>(handle));
  if (it == table.blocks.end() || it->second->clipboardOwned) {
    SetLastError(it == table.blocks.end() ? ERROR_INVALID_HANDLE : ERROR_ACCESS_DENIED);
    // Handing the handle back is the sign of failure; null means the block is gone.
    return handle;
  }
  table.blocks.erase(it);
  return nullptr;
}

bool IsGlobalBlock(HGLOBAL handle) {
  BlockTable& table = Table();
  std::lock_guard<std::mutex> guard(table.mutex);
  return Find(table, handle) != nullptr;
}

void SetGlobalBlockOwnedByClipboard(HGLOBAL handle, bool owned) {
  BlockTable& table = Table();
  std::lock_guard<std::mutex> guard(table.mutex);
  if (Block* block = Find(table, handle)) block->clipboardOwned = owned;
}

void FreeGlobalBlock(HGLOBAL handle) {
  BlockTable& table = Table();
  std::lock_guard<std::mutex> guard(table.mutex);
  table.blocks.erase(reinterpret_cast<uintptr_t>(handle));
}
