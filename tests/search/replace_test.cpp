/*
 * Replace and replace all are tested here with plain text patterns and results stated by hand. A
 * test loads lines, sets the pattern and sometimes a selection, runs the command, and compares the
 * text, the reported count and the caret. The count box is expected to hold the number followed by
 * a fixed Shift-JIS text. The last test makes memory allocation fail at one point after another
 * and asks only that the state stays valid.
 */
#include "document/undo_groups.h"
#include "tests/search/engine_fixture.h"

namespace {

const std::string kReplacedSuffix = "\x8C\xC2\x82\xCC\x95\xB6\x8E\x9A\x97\xF1\x82\xF0\x92\x75\x8A\xB7\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81\x42";

std::string Reported(int count) { return std::to_string(count) + kReplacedSuffix; }

// The search goes on behind the inserted text. Three letters become six and the count is 3;
// searching the new text again would never end.
TEST_F(EngineTest, ReplaceAllWithPatternInsideReplacementStops) {
  Load({"aaa"});
  Pattern("a", false, "aa");
  ReplaceAll(nullptr);
  EXPECT_EQ(DocumentLines(), (std::vector<std::string>{"aaaaaa"}));
  EXPECT_EQ(LastMessage(), Reported(3));
  EXPECT_EQ(ShownMessageBoxes().back().caption, "ruvo");
  EXPECT_TRUE(ShownMessageBoxes().back().type & MB_ICONINFORMATION);
  EXPECT_EQ(modified, 1);
}

TEST_F(EngineTest, ReplaceAllIsUndoneInOneStep) {
  Load({"foo x foo", "", "FOO"});
  Pattern("foo", false, "\x82\xA0");
  ReplaceAll(nullptr);
  EXPECT_EQ(DocumentLines(), (std::vector<std::string>{"\x82\xA0 x \x82\xA0", "", "\x82\xA0"}));
  EXPECT_EQ(LastMessage(), Reported(3));
  ASSERT_EQ(UndoWholeGroup(), 1);
  EXPECT_EQ(DocumentLines(), (std::vector<std::string>{"foo x foo", "", "FOO"}));
  EXPECT_EQ(UndoWholeGroup(), 0);
}

TEST_F(EngineTest, EmptyReplacementDeletesEveryOccurrence) {
  Load({"a-b-c", "--"});
  Pattern("-");
  ReplaceAll(nullptr);
  EXPECT_EQ(DocumentLines(), (std::vector<std::string>{"abc", ""}));
  EXPECT_EQ(LastMessage(), Reported(4));
}

TEST_F(EngineTest, ReplaceAllInSelectionStaysInsideIt) {
  // Selection from column 2 of line 1 to column 3 of line 4.
  Load({"aaaa", "aaaa", "aaaa", "aaaa", "aaaa", "aaaa"});
  Select(2, 1, 3, 4);
  Pattern("a", false, "bb");
  ReplaceAll(nullptr);
  EXPECT_EQ(DocumentLines(),
            (std::vector<std::string>{"aaaa", "aabbbb", "bbbbbbbb", "bbbbbbbb", "bbbbbba", "aaaa"}));
  EXPECT_EQ(LastMessage(), Reported(2 + 4 + 4 + 3));
  // The limit is lifted afterwards, or later searches would stay confined to it.
  EXPECT_EQ(searchState.limitActive, 0);
}

TEST_F(EngineTest, SelectionInsideOneLineWorksOnTheWholeDocument) {
  Load({"xa", "ax"});
  Select(0, 1, 2, 1);
  Pattern("a", false, "b");
  ReplaceAll(nullptr);
  EXPECT_EQ(DocumentLines(), (std::vector<std::string>{"xb", "bx"}));
}

TEST_F(EngineTest, ReadOnlyReplacesNothingAndReportsZero) {
  Load({"aaa"});
  readOnly = 1;
  Pattern("a", false, "b");
  EXPECT_EQ(ReplaceNextCommand(nullptr), 0);
  ReplaceAll(nullptr);
  EXPECT_EQ(DocumentLines(), (std::vector<std::string>{"aaa"}));
  EXPECT_EQ(LastMessage(), Reported(0));
}

TEST_F(EngineTest, ReplaceNextReplacesTheSelectedOccurrence) {
  Load({"foo foo"});
  Pattern("foo", false, "x");
  Select(4, 0, 7, 0);  // the second one selected, caret after it
  // The result is the length of the match, 3, not of the replacement. The caret lands at 4 + 1.
  EXPECT_EQ(ReplaceNextCommand(nullptr), 3);
  EXPECT_EQ(DocumentLines(), (std::vector<std::string>{"foo x"}));
  EXPECT_EQ(Selection(), (std::vector<int>{5, 5, 0}));
  EXPECT_EQ(ReplaceNextCommand(nullptr), 0);  // nothing after the caret
}

// Whatever allocation fails, replace all ends, keeps the caret on a line of
// the document and never reports more than there was.
TEST_F(EngineTest, FailingEditsStopReplaceAll) {
  // Each round lets one more allocation succeed before the failures start, so the run breaks off
  // at a different step. The text has three matches, hence the limit on the count.
  for (int skip = 0; skip < 12; ++skip) {
    SCOPED_TRACE(skip);
    Load({"xaxa", "a"});
    Pattern("a", false, "bc");
    ResetUiScript();
    FailAllocations(skip, 1000000);
    ReplaceAll(nullptr);
    // Failures are switched off before the checks, which allocate strings themselves.
    FailAllocations(0, 0);
    ASSERT_FALSE(ShownMessageBoxes().empty());
    std::string text = LastMessage();
    int count = std::atoi(text.c_str());
    EXPECT_LE(count, 3);
    EXPECT_GE(viewState.caretCol, 0);
    EXPECT_LE(viewState.caretCol, viewState.caretLine->charCount);
  }
}

}  // namespace
