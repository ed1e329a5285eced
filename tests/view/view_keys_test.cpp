/*
 * Presses navigation keys in the view and compares the caret, the anchor and the scroll position
 * with fixed expectations. Each test loads its own lines, mostly places the caret with Place, and
 * then sends keys whose effects build on one another, so the order of the presses matters.
 * Positions are (character index, line number) pairs, in which a two-byte character counts as one.
 */
#include <string>
#include <vector>

#include "tests/view/view_fixture.h"

namespace {

using Pos = std::vector<int>;
constexpr KeyModifiers kShift{true, false, false};
constexpr KeyModifiers kCtrl{false, true, false};

class KeysTest : public ViewScenario {
 protected:
  void SetUp() override {
    // The base class saves settings here, so the tab width is changed only afterwards and TearDown
    // can restore the old one.
    ViewScenario::SetUp();
    settings.tabCount = 4;
  }
  void Place(int col, int lineNo) { PlaceCaret(col, lineNo); }
};

TEST_F(KeysTest, HomeAlternatesBetweenColumnZeroAndTheFirstNonBlank) {
  Load({"    abc"});
  Place(6, 0);
  Key(VK_HOME);
  EXPECT_EQ(Caret(), (Pos{0, 0}));
  Key(VK_HOME);
  EXPECT_EQ(Caret(), (Pos{4, 0}));
  Key(VK_HOME);
  EXPECT_EQ(Caret(), (Pos{0, 0}));
}

struct WordMove {
  const char* line;
  int from;
  int vk;
  int to;
};

TEST_F(KeysTest, CtrlLeftAndRightStepOverWords) {
  // From 5, inside "bar", Ctrl+Left goes to 0 and not to the word's own start at 4. Ctrl+Right
  // skips the blanks too, and with no further word it stops at the line's end, 8. The 2 in the
  // last row counts characters, so it is byte 4.
  const WordMove moves[] = {
      {"foo bar", 5, VK_LEFT, 0},  {"foo bar", 7, VK_LEFT, 4},  {"foo  bar", 0, VK_RIGHT, 5},
      {"foo  bar", 5, VK_RIGHT, 8}, {"\x8a\xbf\x8e\x9a\x82\xa9\x82\xc8", 0, VK_RIGHT, 2},
  };
  for (const WordMove& m : moves) {
    Load({m.line});
    Place(m.from, 0);
    Key(m.vk, kCtrl);
    EXPECT_EQ(viewState.caretCol, m.to) << m.line << " from " << m.from;
  }
}

TEST_F(KeysTest, UpAndDownKeepTheDesiredColumnAcrossShortLines) {
  Load({std::string(30, 'a'), "short", std::string(30, 'b')});
  Place(20, 2);
  Key(VK_UP);
  EXPECT_EQ(Caret(), (Pos{5, 1}));
  Key(VK_UP);
  EXPECT_EQ(Caret(), (Pos{20, 0}));
  Key(VK_UP);  // the first line: the caret goes to the desired column of its own line
  EXPECT_EQ(Caret(), (Pos{20, 0}));
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(Caret(), (Pos{20, 2}));
}

TEST_F(KeysTest, LeftAndRightCrossLineEnds) {
  Load({"ab", "\x82\xa0" "c"});
  Place(2, 0);
  Key(VK_RIGHT);
  EXPECT_EQ(Caret(), (Pos{0, 1}));
  Key(VK_RIGHT);
  EXPECT_EQ(Caret(), (Pos{1, 1}));
  EXPECT_EQ(viewState.codeUnderCaret, 'c');
  Key(VK_LEFT);
  // The lead byte 0x82 sits in the low half and the trail byte 0xA0 in the high half.
  EXPECT_EQ(viewState.codeUnderCaret, 0xA082);
  Key(VK_LEFT);
  EXPECT_EQ(Caret(), (Pos{2, 0}));
  Place(0, 0);
  Key(VK_LEFT);
  EXPECT_EQ(Caret(), (Pos{0, 0}));
}

TEST_F(KeysTest, ShiftExtendsAndAPlainMoveDropsTheSelection) {
  Load({"abcdef", "ghi"});
  Place(1, 0);
  Key(VK_RIGHT, kShift);
  Key(VK_DOWN, kShift);
  EXPECT_EQ(Anchor(), (Pos{1, 0}));
  EXPECT_EQ(Caret(), (Pos{2, 1}));
  // The caret steps left from its own position, 2 to 1, rather than jumping to an edge of the
  // selection.
  Key(VK_LEFT);
  EXPECT_EQ(Caret(), (Pos{1, 1}));
  EXPECT_EQ(Anchor(), Caret());
}

TEST_F(KeysTest, CtrlHomeAndEndGoToTheEndsOfTheDocument) {
  std::vector<std::string> lines(50, "text");
  lines.back() = "last line";
  Load(lines);
  Key(VK_END, kCtrl);
  EXPECT_EQ(Caret(), (Pos{9, 49}));
  EXPECT_EQ(viewState.topLineNo, 50 - kViewRows);
  ExpectConsistent();
  Key(VK_HOME, kCtrl);
  EXPECT_EQ(Caret(), (Pos{0, 0}));
  EXPECT_EQ(viewState.topLineNo, 0);
}

TEST_F(KeysTest, PageDownAndUpKeepTheCurrentColumn) {
  std::vector<std::string> lines;
  for (int i = 0; i < 100; ++i) lines.push_back(i == 40 ? "ab" : "0123456789");
  Load(lines);
  Place(7, 10);
  Key(VK_NEXT);
  EXPECT_EQ(Caret(), (Pos{2, 40}));
  EXPECT_EQ(viewState.topLineNo, kViewRows);
  Key(VK_PRIOR);
  EXPECT_EQ(Caret(), (Pos{2, 10}));
  EXPECT_EQ(viewState.topLineNo, 0);
  ExpectConsistent();
}

TEST_F(KeysTest, InsertTogglesTheBlockCaretOfOverwriteMode) {
  Load({"a\x82\xa0"});
  Key(VK_INSERT);
  EXPECT_EQ(viewState.overwrite, 1);
  EXPECT_EQ(ShownCaret().width, kCw);
  Key(VK_RIGHT);
  // The block is as wide as the character under it, here a two-byte one.
  EXPECT_EQ(ShownCaret().width, 2 * kCw);
  Key(VK_RIGHT);
  EXPECT_EQ(ShownCaret().width, kCw);  // the end of the line
  Key(VK_LEFT, kShift);
  EXPECT_EQ(ShownCaret().width, 2);    // a selection shows the thin caret
  Key(VK_INSERT);
  EXPECT_EQ(viewState.overwrite, 0);
}

}  // namespace
