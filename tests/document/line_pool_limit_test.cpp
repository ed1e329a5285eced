// The line pool under a limit on the process's address space.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "document/address_sanitizer.h"
#include "document/line_list.h"
#include "document/line_pool.h"

// The sanitizer's own reservations leave no room for a limit.
#ifndef RUVO_ADDRESS_SANITIZER
namespace {

long AddressSpaceBytes() {
  long pages = 0;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return -1;
  if (std::fscanf(statm, "%ld", &pages) != 1) pages = -1;
  std::fclose(statm);
  return pages * sysconf(_SC_PAGESIZE);
}

// Under a limit on address space the records come from a smaller range until
// it is full, then the pool reports no memory, and the rest of the limit is
// still there for texts.
[[noreturn]] void FillPoolUnderLimit() {
  const long used = AddressSpaceBytes();
  rlimit limit{};
  getrlimit(RLIMIT_AS, &limit);
  limit.rlim_cur = static_cast<rlim_t>(used + 64L * 1024 * 1024);
  if (used < 0 || setrlimit(RLIMIT_AS, &limit) != 0) {
    std::fprintf(stderr, "no limit set\n");
    std::_Exit(2);
  }
  long records = 0;
  while (records < (1L << 31)) {
    LineNode* node = TakeLineNode();
    if (node == nullptr) break;
    node->byteLength = static_cast<uint32_t>(records++);
  }
  void* text = std::malloc(16 * 1024 * 1024);
  std::fprintf(stderr, "%ld records, text %s\n", records, text != nullptr ? "made" : "refused");
  std::_Exit(records >= 100000 && records < (1L << 31) && text != nullptr ? 0 : 1);
}

}  // namespace

TEST(LinePoolLimit, RecordsComeFromASmallerRangeUnderALimitOnAddressSpace) {
  // A fresh process: the limit must be set before the range is reserved.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(FillPoolUnderLimit(), ::testing::ExitedWithCode(0), "records, text made");
}
#endif

