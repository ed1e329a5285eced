#include "document/line_pool.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "doc_fixture.h"
#include "document/line_list.h"

#if defined(__SANITIZE_ADDRESS__)
#define RUVO_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RUVO_TEST_ASAN 1
#endif
#endif

class LinePool : public DocumentTest {};

TEST_F(LinePool, LinksReadAndWriteLikePointers) {
  LineNode* a = AllocLine();
  LineNode* b = AllocLine();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  char text[] = "b";
  b->text = text;
  a->next = b;
  b->prev = a;
  EXPECT_EQ(a->next, b);
  EXPECT_EQ(a->next->text, text);
  EXPECT_EQ(b->prev->next, b);
  EXPECT_TRUE(a->prev == nullptr);
  EXPECT_FALSE(a->next == nullptr);
  a->next = nullptr;
  EXPECT_EQ(static_cast<LineNode*>(a->next), nullptr);
  LineNode unlinked{};
  EXPECT_EQ(static_cast<LineNode*>(unlinked.prev), nullptr);
  b->text = nullptr;
  FreeLine(a);
  FreeLine(b);
}

TEST_F(LinePool, AnUnusedTailOfARunIsHandedOutAgain) {
  size_t got = 0;
  LineNode* run = TakeLineNodeRun(100, &got);
  ASSERT_NE(run, nullptr);
  ASSERT_EQ(got, 100u);
  ReturnLineNodeRun(run + 40, 60);
  size_t again = 0;
  EXPECT_EQ(TakeLineNodeRun(10, &again), run + 40);
  EXPECT_EQ(again, 10u);
  ReturnLineNodeRun(run + 40, 10);
  ReturnLineNodeRun(run, 40);
}

// Past the first large page of records, freed whole and taken again, so that
// giving the memory back and committing it anew are both walked.
TEST_F(LinePool, ADocumentOfManyLinesCanBeMadeAfterOneWasFreed) {
  std::vector<std::string> lines;
  for (int i = 0; i < 200000; ++i) lines.push_back(std::to_string(i));
  for (int round = 0; round < 2; ++round) {
    LoadLines(lines);
    ASSERT_EQ(document.lineCount, 200000);
    EXPECT_STREQ(NthLine(199999)->text, "199999");
    EXPECT_STREQ(document.lastLine->prev->text, "199998");
    FreeAllLines();
  }
  LoadLines({"x"});
  EXPECT_STREQ(document.firstLine->text, "x");
  ExpectConsistent();
}

#ifndef RUVO_TEST_ASAN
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

#ifdef RUVO_TEST_ASAN
TEST_F(LinePool, AUseOfAFreedRecordIsReported) {
  LineNode* line = AllocLine();
  ASSERT_NE(line, nullptr);
  FreeLine(line);
  EXPECT_DEATH(
      {
        volatile uint32_t length = line->byteLength;
        (void)length;
      },
      "use-after-poison");
}
#endif
