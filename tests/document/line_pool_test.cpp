/*
 * Line records are taken from the pool, linked, given back and taken again, one at a time, as runs
 * and as whole documents. What is checked is that links behave as pointers do and that returned
 * records can be used again. A build with AddressSanitizer also checks that a freed record can't
 * be read unnoticed.
 */
#include "document/line_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc_fixture.h"
#include "document/address_sanitizer.h"
#include "document/line_list.h"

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
  // The text is a local array, so it is detached before the line is freed.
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
  // Of the 60 records given back, 10 were taken again; with these and the first 40 the whole run
  // is back.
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

#ifdef RUVO_ADDRESS_SANITIZER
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
