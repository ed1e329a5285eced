/*
 * Calls on the document's list of lines (making, freeing, stepping, finding by number, measuring)
 * are checked through what they leave in the shared document record. The fixture loads the lines
 * and makes chosen allocations fail; the tests then compare counts, ends and links. Line numbers
 * count from zero. Ordering two positions into a range needs no document, so that test stands
 * outside the fixture.
 */
#include <gtest/gtest.h>

#include "doc_fixture.h"
#include "document/doc_alloc.h"
#include "shared/options.h"

class LineList : public DocumentTest {};

TEST_F(LineList, AllocAndFreeCountLinesButDoNotLink) {
  int before = document.lineCount;
  LineNode* line = AllocLine();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(document.lineCount, before + 1);
  EXPECT_EQ(line->prev, nullptr);
  EXPECT_EQ(line->next, nullptr);
  EXPECT_EQ(line->text, nullptr);
  EXPECT_EQ(line->byteLength, 0u);
  EXPECT_EQ(line->charCount, 0);
  // Freeing takes the line off the count although it was never linked; a null line is accepted and
  // answers 0.
  EXPECT_EQ(FreeLine(line), 1);
  EXPECT_EQ(document.lineCount, before);
  EXPECT_EQ(FreeLine(nullptr), 0);
}

TEST_F(LineList, ResetDocumentGivesOneEmptyLine) {
  LoadLines({"abc", "\tdef", "g"});
  LineNode* line = ResetDocument();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(document.firstLine, line);
  EXPECT_EQ(document.lastLine, line);
  EXPECT_EQ(document.lineCount, 1);
  EXPECT_EQ(document.widestLine, 0);
  EXPECT_STREQ(line->text, "");
  ExpectConsistent();
}

TEST_F(LineList, NewEmptyLineThatCannotGetItsTextLeavesNothingCounted) {
  int before = document.lineCount;
  FailAllocations(1, 1);  // the node succeeds, its text block fails
  EXPECT_EQ(NewEmptyLine(), nullptr);
  EXPECT_EQ(document.lineCount, before);
  // Now the first allocation, the node itself, is the one that fails.
  FailAllocations(0, 1);
  EXPECT_EQ(NewEmptyLine(), nullptr);
  EXPECT_EQ(document.lineCount, before);
}

TEST_F(LineList, FreeAllLinesZeroesTheDocument) {
  LoadLines({"a", "b"});
  FreeAllLines();
  EXPECT_EQ(document.firstLine, nullptr);
  EXPECT_EQ(document.lastLine, nullptr);
  EXPECT_EQ(document.lineCount, 0);
  EXPECT_EQ(document.widestLine, 0);
}

TEST_F(LineList, StepLinesStopsAtTheEnds) {
  LoadLines({"0", "1", "2", "3"});
  struct Case {
    int from;
    int delta;
    int to;
    int moved;
  } cases[] = {{0, 2, 2, 2}, {1, 10, 3, 2}, {3, -1, 2, -1}, {2, -9, 0, -2}, {1, 0, 1, 0}};
  for (const auto& c : cases) {
    int moved = 99;
    EXPECT_EQ(StepLines(NthLine(c.from), c.delta, &moved), NthLine(c.to));
    EXPECT_EQ(moved, c.moved);
  }
  int untouched = 5;
  EXPECT_EQ(StepLines(nullptr, 1, &untouched), nullptr);
  EXPECT_EQ(untouched, 5);
}

TEST_F(LineList, LineAtClampsAndWalksFromTheEnds) {
  LoadLines({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
  EXPECT_EQ(LineAt(-5), document.firstLine);
  EXPECT_EQ(LineAt(13), document.lastLine);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(LineAt(i), NthLine(i));
}

// The caret's line number is deliberately one off, so that each result shows
// where the walk started: from the caret it lands one line further on.
TEST_F(LineList, LineAtPrefersTheCaretLineOnTies) {
  LoadLines({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
  testCaret.line = NthLine(6);
  testCaret.lineNo = 5;
  struct Case {
    int lineNo;
    int found;
  } cases[] = {
      {7, 8},  // from the caret: 2 forward
      {5, 6},  // the caret itself
      {3, 4},  // 2 from the caret, 3 from the first line
      {2, 2},  // nearer the first line
      {8, 8},  // 3 from the caret, 1 from the last
  };
  for (const auto& c : cases) EXPECT_EQ(LineAt(c.lineNo), NthLine(c.found)) << c.lineNo;

  testCaret.line = NthLine(1);
  testCaret.lineNo = 0;
  EXPECT_EQ(LineAt(8), NthLine(8));  // one back from the last line
}

TEST(Ranges, NormalizeRange) {
  struct Case {
    int c1, l1, c2, l2;
    TextRange expected;
  } cases[] = {
      {4, 2, 4, 2, {-1, -1, -1, -1}},
      {5, 3, 2, 3, {2, 3, 5, 3}},
      {2, 3, 5, 3, {2, 3, 5, 3}},
      {7, 1, 0, 4, {7, 1, 0, 4}},
      {0, 4, 7, 1, {7, 1, 0, 4}},
  };
  for (const auto& c : cases) {
    // Equal positions still return 1 but give -1 in every field. On one line the smaller column
    // comes first; otherwise the line number decides, whatever the columns.
    TextRange range = {9, 9, 9, 9};
    EXPECT_EQ(NormalizeRange(&range, c.c1, c.l1, c.c2, c.l2), 1);
    EXPECT_EQ(range.startCol, c.expected.startCol);
    EXPECT_EQ(range.startLineNo, c.expected.startLineNo);
    EXPECT_EQ(range.endCol, c.expected.endCol);
    EXPECT_EQ(range.endLineNo, c.expected.endLineNo);
  }
  TextRange untouched = {9, 9, 9, 9};
  // A negative column or line is refused before the range is written.
  EXPECT_EQ(NormalizeRange(&untouched, -1, 0, 0, 0), 0);
  EXPECT_EQ(NormalizeRange(&untouched, 0, 0, 0, -2), 0);
  EXPECT_EQ(untouched.startCol, 9);
  EXPECT_EQ(NormalizeRange(nullptr, 0, 0, 1, 0), 0);
}

TEST_F(LineList, RecomputeWidestLineMeasuresUnderTheTabWidth) {
  LoadLines({"a\t", "0123456789"});
  settings.tabCount = 8;
  RecomputeWidestLine(8);
  EXPECT_EQ(document.widestLine, 10);
  LoadLines({"a\t\t", "\x82\xA0\x82\xA0", "abc"});
  settings.tabCount = 16;
  RecomputeWidestLine(16);
  EXPECT_EQ(document.widestLine, 32);
  // The widest line changes with the tab width: at 16 the tabs make 32 columns, at 1 that line has
  // 3 and the two double-byte characters win with 4.
  settings.tabCount = 1;
  RecomputeWidestLine(1);
  EXPECT_EQ(document.widestLine, 4);
}
