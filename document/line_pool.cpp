#include "document/line_pool.h"

#include <cstdint>
#include <cstring>

#include "document/address_sanitizer.h"
#include "document/doc_alloc.h"
#include "document/line_list.h"
#include "platform/memory_pages.h"

// Under AddressSanitizer a freed record is poisoned and waits in a quarantine
// before it is reused, so that a use after FreeLine is caught instead of landing
// in a recycled record.
#ifdef RUVO_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#define POISON_BYTES(at, bytes) ASAN_POISON_MEMORY_REGION((at), (bytes))
#define UNPOISON_BYTES(at, bytes) ASAN_UNPOISON_MEMORY_REGION((at), (bytes))
#else
#define POISON_BYTES(at, bytes) ((void)(at), (void)(bytes))
#define UNPOISON_BYTES(at, bytes) ((void)(at), (void)(bytes))
#endif
#define POISON_RECORDS(first, count) POISON_BYTES((first), (count) * sizeof(LineNode))
#define UNPOISON_RECORDS(first, count) UNPOISON_BYTES((first), (count) * sizeof(LineNode))

LineNode* lineRecords = nullptr;

namespace {

// A link holds the offset of any of these records in words of their alignment.
constexpr uint64_t kMostRecords = UINT32_MAX / (sizeof(LineNode) / alignof(LineNode));
// The range grows by small steps up to its first large page, so that a small
// document costs little, then by large pages.
constexpr size_t kSmallStepBytes = 64 * 1024;
constexpr size_t kLargeStepBytes = 2 * 1024 * 1024;
// A refused reservation is tried again at half the size, down to this.
constexpr size_t kLeastReserveBytes = kLargeStepBytes;

size_t reservedBytes = 0;   // from lineRecords on
size_t committedBytes = 0;  // from lineRecords on
size_t usedRecords = 1;     // records handed out at least once; record 0 never is
LineNode* freeRecords = nullptr;  // returned records, chained through next
long liveNodes = 0;

size_t CommittedRecords() { return committedBytes / sizeof(LineNode); }

// Large steps fall on large-page boundaries: the range is aligned by hand.
void* AlignedStart(void* block) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(block);
  return reinterpret_cast<void*>((at + kLargeStepBytes - 1) / kLargeStepBytes * kLargeStepBytes);
}

bool Reserve() {
  constexpr uint64_t kMostBytes = kMostRecords * sizeof(LineNode) / kLargeStepBytes * kLargeStepBytes;
  constexpr uint64_t kRoomBytes = SIZE_MAX / 4 / kLargeStepBytes * kLargeStepBytes;  // a 32-bit space's share
  size_t bytes = static_cast<size_t>(kMostBytes < kRoomBytes ? kMostBytes : kRoomBytes);
  void* block = ReservePages(bytes + kLargeStepBytes);
  if (block == nullptr) {
    // Address space is limited: find the most it grants, and keep a quarter
    // of that, leaving the rest to the texts.
    while (block == nullptr && bytes / 2 >= kLeastReserveBytes) {
      bytes /= 2;
      block = ReservePages(bytes + kLargeStepBytes);
    }
    if (block == nullptr) return false;
    UnmapPages(block, bytes + kLargeStepBytes);
    bytes = bytes / 4 < kLeastReserveBytes ? kLeastReserveBytes : bytes / 4 / kLargeStepBytes * kLargeStepBytes;
    block = ReservePages(bytes + kLargeStepBytes);
    if (block == nullptr) return false;
  }
  lineRecords = static_cast<LineNode*>(AlignedStart(block));
  reservedBytes = bytes;
#ifdef RUVO_ADDRESS_SANITIZER
  // The texts are reachable only through the records: the leak checker must
  // look in them (it skips what is not committed).
  __lsan_register_root_region(lineRecords, reservedBytes);
#endif
  return true;
}

// Commits the next step of the range; false when it is full or memory ran out.
bool Grow() {
  if (lineRecords == nullptr && !Reserve()) return false;
  if (committedBytes >= reservedBytes) return false;
  size_t step = committedBytes < kLargeStepBytes ? kSmallStepBytes : kLargeStepBytes;
  if (step > reservedBytes - committedBytes) step = reservedBytes - committedBytes;
  char* at = reinterpret_cast<char*>(lineRecords) + committedBytes;
  if (!CommitPages(at, step, committedBytes >= kLargeStepBytes)) return false;
  POISON_BYTES(at, step);
  committedBytes += step;
  return true;
}

#ifdef RUVO_ADDRESS_SANITIZER
// Freed records, oldest first, not yet back in freeRecords.
constexpr size_t kQuarantineRecords = 64 * 1024;
LineNode* quarantine[kQuarantineRecords];
size_t quarantineStart = 0;
size_t quarantineCount = 0;

void Quarantine(LineNode* node) {
  POISON_RECORDS(node, 1);
  if (quarantineCount == kQuarantineRecords) {
    LineNode* oldest = quarantine[quarantineStart];
    quarantineStart = (quarantineStart + 1) % kQuarantineRecords;
    --quarantineCount;
    UNPOISON_RECORDS(oldest, 1);
    oldest->next = freeRecords;
    freeRecords = oldest;
    POISON_RECORDS(oldest, 1);
  }
  quarantine[(quarantineStart + quarantineCount) % kQuarantineRecords] = node;
  ++quarantineCount;
}
#endif

}  // namespace

LineNode* TakeLineNode() {
  if (AllocationShouldFail()) return nullptr;
  LineNode* node;
  if (freeRecords != nullptr) {
    node = freeRecords;
    UNPOISON_RECORDS(node, 1);
    freeRecords = node->next;
  } else {
    if (usedRecords >= CommittedRecords() && !Grow()) return nullptr;
    node = lineRecords + usedRecords++;
    UNPOISON_RECORDS(node, 1);
  }
  std::memset(node, 0, sizeof(LineNode));
  ++liveNodes;
  return node;
}

LineNode* TakeLineNodeRun(size_t wanted, size_t* got) {
  if (AllocationShouldFail()) return nullptr;
  if (usedRecords + (wanted != 0 ? wanted : 1) > CommittedRecords() && !Grow() && usedRecords >= CommittedRecords()) {
    return nullptr;
  }
  const size_t left = CommittedRecords() - usedRecords;
  *got = wanted != 0 && wanted < left ? wanted : left;
  LineNode* run = lineRecords + usedRecords;
  UNPOISON_RECORDS(run, *got);
  usedRecords += *got;
  liveNodes += static_cast<long>(*got);
  return run;
}

void ReturnLineNodeRun(LineNode* first, size_t count) {
  if (count < usedRecords && first + count == lineRecords + usedRecords) {
    // Still the end of what the range handed out: it goes back to the range.
    POISON_RECORDS(first, count);
    usedRecords -= count;
    liveNodes -= static_cast<long>(count);
    return;
  }
  for (size_t i = 0; i < count; ++i) ReturnLineNode(first + i);
}

void ReturnLineNode(LineNode* node) {
  node->prev = nullptr;
  node->text = nullptr;
  --liveNodes;
#ifdef RUVO_ADDRESS_SANITIZER
  Quarantine(node);
#else
  node->next = freeRecords;
  freeRecords = node;
#endif
}

void ReleaseIdleLinePool() {
  if (liveNodes != 0 || committedBytes == 0) return;
  // The addresses stay reserved, so every link number keeps its meaning.
  DecommitPages(lineRecords, committedBytes);
  // The lines' texts went with them: the heap they leave is merged, as it was
  // when the records themselves lived there.
  TrimHeap();
  committedBytes = 0;
  usedRecords = 1;
  freeRecords = nullptr;
#ifdef RUVO_ADDRESS_SANITIZER
  quarantineStart = 0;
  quarantineCount = 0;
#endif
}
