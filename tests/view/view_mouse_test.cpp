/*
 * Drives the view with synthetic mouse, scroll bar and timer input and checks which character a
 * point selects and how far the picture scrolls. A case loads a document, sends input through
 * scenario, then compares Caret() and Anchor() as {character index, line number} pairs, with
 * ExpectConsistent() after many of the steps. X() and Y() turn a column and row into client
 * pixels, so expected values depend on the tab width and on double-byte characters taking two
 * columns. A press, its moves and its release share the drag fields of viewState, so their order
 * matters.
 */
#include <string>
#include <vector>

#include "tests/view/view_fixture.h"

namespace {

class MouseTest : public ViewScenario {
 protected:
  // The tab width is set before a case loads its text, because the columns expected below assume
  // stops at multiples of four.
  void SetUp() override {
    ViewScenario::SetUp();
    settings.tabCount = 4;
  }
};

// The point is in client pixels and may be negative. col counts characters, not display columns: あ
// at columns 5-6 is character 3.
struct ClickCase {
  int x, y;
  int col, lineNo;
};

// a TAB b あ c: a at column 0, the tab's cell 1-3, b 4, あ 5-6, c 7, the end 8.
TEST_F(MouseTest, ClicksLandOnCharacterBoundaries) {
  // The literal is split before c because a hex escape swallows as many hex digits as follow it. A
  // click on any of the tab's columns 1-3 gives character 1, the tab itself. Column 70 gives the
  // line's end, and row 29 gives the last line.
  Load({"a\tb\x82\xa0" "c", "second"});
  const ClickCase cases[] = {
      {X(0), Y(0), 0, 0},  {X(1), Y(0), 1, 0},  {X(2), Y(0), 1, 0},   {X(3), Y(0), 1, 0},
      {X(4), Y(0), 2, 0},  {X(5), Y(0), 3, 0},  {X(6), Y(0), 3, 0},   {X(7), Y(0), 4, 0},
      {X(8), Y(0), 5, 0},  {X(70), Y(0), 5, 0}, {X(3), Y(1), 3, 1},   {X(3), Y(29), 3, 1},
      {-5, Y(0), 0, 0},    {X(2), -40, 1, 0},
  };
  for (const ClickCase& c : cases) {
    scenario->Click(viewWindow, c.x, c.y);
    EXPECT_EQ(Caret(), (std::vector<int>{c.col, c.lineNo})) << c.x << "," << c.y;
    EXPECT_EQ(Anchor(), Caret());
    ExpectConsistent();
  }
}

TEST_F(MouseTest, PointsFarOutsideTheWindowLandInTheDocument) {
  Load({"abc", "defgh"});
  Send(WM_LBUTTONDOWN, 0, MAKELPARAM(-32000, 32000));
  EXPECT_EQ(Caret(), (std::vector<int>{0, 1}));
  Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(32000, -32000));
  EXPECT_EQ(Caret(), (std::vector<int>{3, 0}));
  EXPECT_EQ(Anchor(), (std::vector<int>{0, 1}));
  Send(WM_LBUTTONUP, 0, MAKELPARAM(0, 0));
  ExpectConsistent();
}

TEST_F(MouseTest, DragUpwardSelectsFromThePointerToThePress) {
  Load({"a\tb\x82\xa0" "c", "\x82\xa0\x82\xa2\x82\xa4", "tail"});
  scenario->MouseDown(viewWindow, X(3), Y(1));  // right half of the second あい: い
  EXPECT_EQ(Caret(), (std::vector<int>{1, 1}));
  scenario->MouseMove(viewWindow, X(6), Y(0));  // right half of あ on line 0
  EXPECT_EQ(Caret(), (std::vector<int>{3, 0}));
  // The anchor stays at the press although the caret is now before it, so the two are not in
  // document order.
  EXPECT_EQ(Anchor(), (std::vector<int>{1, 1}));
  scenario->MouseUp(viewWindow, X(6), Y(0));
  EXPECT_EQ(viewState.dragging, 0);
  EXPECT_EQ(GetCapture(), nullptr);
  // A Shift+click extends from the anchor.
  scenario->Click(viewWindow, X(2), Y(2), MK_SHIFT);
  EXPECT_EQ(Caret(), (std::vector<int>{2, 2}));
  EXPECT_EQ(Anchor(), (std::vector<int>{1, 1}));
  // A plain click drops the selection and repaints the rows it covered.
  scenario->ClearDrawing(viewWindow);
  scenario->Click(viewWindow, X(0), Y(0));
  EXPECT_EQ(Anchor(), Caret());
  EXPECT_EQ(PictureRowText(viewWindow, kLh), "\x82\xa0\x82\xa2\x82\xa4");
}

std::vector<std::string> Numbered(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

TEST_F(MouseTest, DragBelowTheWindowScrollsWithEachTickAndStopsOnRelease) {
  Load(Numbered(100));
  scenario->MouseDown(viewWindow, X(2), Y(5));
  scenario->MouseMove(viewWindow, X(2), kViewRows * kLh + 4);
  // Read after the move, since the move itself may already scroll; the loop then measures what the
  // clock adds.
  int top = viewState.topLineNo;
  for (int tick = 0; tick < 3; ++tick) {
    scenario->AdvanceClock(100);
    EXPECT_GT(viewState.topLineNo, top) << "tick " << tick;
    top = viewState.topLineNo;
    ExpectConsistent();
  }
  EXPECT_EQ(Anchor(), (std::vector<int>{2, 5}));
  scenario->MouseUp(viewWindow, X(2), kViewRows * kLh + 4);
  // If the release left the drag scrolling, these 500 ms would move topLineNo further.
  scenario->AdvanceClock(500);
  EXPECT_EQ(viewState.topLineNo, top);
  // Far enough down the last line stops at the bottom row.
  scenario->MouseDown(viewWindow, X(2), Y(5), MK_SHIFT);
  scenario->MouseMove(viewWindow, X(2), kViewRows * kLh + 4);
  scenario->AdvanceClock(10000);
  EXPECT_EQ(viewState.topLineNo, 100 - kViewRows);
  EXPECT_EQ(viewState.caretLineNo, 99);
  scenario->MouseUp(viewWindow, X(2), 0);
  ExpectConsistent();
}

TEST_F(MouseTest, DragAboveTheWindowScrollsUpTwoRowsPerTick) {
  Load(Numbered(100));
  Send(VM_GOTOLINE, 0, 60);
  int top = viewState.topLineNo;
  ASSERT_GT(top, 10);
  scenario->MouseDown(viewWindow, X(1), Y(10));
  scenario->MouseMove(viewWindow, X(1), -3);
  top = viewState.topLineNo;
  scenario->AdvanceClock(100);
  EXPECT_EQ(viewState.topLineNo, top - 2);
  scenario->MouseUp(viewWindow, X(1), -3);
  ExpectConsistent();
}

TEST_F(MouseTest, DragRightOfTheWindowOnAShortLineDoesNotScroll) {
  // The 200-character line gives the document room to scroll sideways, but the line under the
  // pointer decides: over row 0, with five characters, nothing moves, and the same x over row 1
  // scrolls.
  Load({"short", std::string(200, 'w')});
  scenario->MouseDown(viewWindow, X(1), Y(0));
  scenario->MouseMove(viewWindow, kViewCols * kCw + 10, Y(0));
  scenario->AdvanceClock(300);
  EXPECT_EQ(viewState.leftColumn, 0);
  scenario->MouseMove(viewWindow, kViewCols * kCw + 10, Y(1));
  int left = viewState.leftColumn;
  scenario->AdvanceClock(300);
  EXPECT_GT(viewState.leftColumn, left);
  scenario->MouseUp(viewWindow, 0, 0);
  ExpectConsistent();
}

// start and end are character indexes, end exclusive. かな fills columns 4-7 but is characters 2 and
// 3, so column 5 expects 2 to 4.
struct WordCase {
  int column;  // display column double-clicked
  int start, end;
};

TEST_F(MouseTest, DoubleClickSelectsTheWordOfEachClass) {
  // 漢字 かな カナ ｶﾅ ab1 ＡＢ two spaces !!
  Load({"\x8a\xbf\x8e\x9a\x82\xa9\x82\xc8\x83\x4a\x83\x69\xb6\xc5" "ab1\x82\x60\x82\x61  !!"});
  // Column 40 lies past the 25 columns of text and gives an empty selection at character 17, the
  // line's end.
  const WordCase cases[] = {{2, 0, 2},   {5, 2, 4},   {9, 4, 6},   {13, 6, 8},  {15, 8, 11},
                            {18, 11, 13}, {21, 13, 15}, {24, 15, 17}, {40, 17, 17}};
  for (const WordCase& c : cases) {
    scenario->DoubleClick(viewWindow, X(c.column), Y(0));
    EXPECT_EQ(Anchor(), (std::vector<int>{c.start, 0})) << "column " << c.column;
    EXPECT_EQ(Caret(), (std::vector<int>{c.end, 0})) << "column " << c.column;
    EXPECT_EQ(viewState.wordSelecting, 0);
    EXPECT_EQ(viewState.dragging, 0);
  }
}

TEST_F(MouseTest, DraggingFromADoubleClickKeepsTheWordSelected) {
  Load({"abc \x82\xa9\x82\xc8\x82\xa9 xyz"});  // abc かなか xyz: the hiragana run is 4-7
  // Sent step by step in the order Windows uses, press, release, double click, but without the
  // last release, so that word selection is still active during the moves.
  scenario->MouseDown(viewWindow, X(6), Y(0));
  scenario->MouseUp(viewWindow, X(6), Y(0));
  scenario->Send(viewWindow, WM_LBUTTONDBLCLK, 0, MAKELPARAM(X(6), Y(0)));
  EXPECT_EQ(viewState.wordSelecting, 1);
  EXPECT_EQ(Anchor(), (std::vector<int>{4, 0}));
  EXPECT_EQ(Caret(), (std::vector<int>{7, 0}));
  scenario->MouseMove(viewWindow, X(1), Y(0));
  // The anchor goes to the end of the word that is farther from the pointer: 7 for a pointer at
  // character 1, 4 for one at character 9. Either way characters 4-6 stay selected.
  EXPECT_EQ(Anchor(), (std::vector<int>{7, 0}));
  EXPECT_EQ(Caret(), (std::vector<int>{1, 0}));
  scenario->MouseMove(viewWindow, X(12), Y(0));
  EXPECT_EQ(Anchor(), (std::vector<int>{4, 0}));
  EXPECT_EQ(Caret(), (std::vector<int>{9, 0}));
  // Keys do nothing while the double click is held.
  Key(VK_LEFT);
  EXPECT_EQ(Caret(), (std::vector<int>{9, 0}));
  scenario->MouseUp(viewWindow, X(12), Y(0));
  EXPECT_EQ(viewState.wordSelecting, 0);
}

TEST_F(MouseTest, AMouseMoveAfterTheDocumentChangedDuringADragStaysInTheDocument) {
  Load({"first line", "\x82\xa9\x82\xc8\x82\xa9\x82\xc8\x82\xa9 tail", "third"});
  scenario->MouseDown(viewWindow, X(2), Y(1));
  scenario->MouseUp(viewWindow, X(2), Y(1));
  scenario->Send(viewWindow, WM_LBUTTONDBLCLK, 0, MAKELPARAM(X(2), Y(1)));
  ASSERT_EQ(viewState.wordSelecting, 1);
  ASSERT_EQ(viewState.wordEnd, 5);
  // A peer replaces the document while the button is still down.
  Run([] {
    ClearUndoLog();
    BuildDocument({"x"});
    SendMessageA(viewWindow, VM_RESETVIEW, 0, 0);
  });
  scenario->MouseMove(viewWindow, X(30), Y(3));
  ExpectConsistent();
  // And one that deletes lines under the anchor.
  Load({"one", "two", "three", "four"});
  scenario->MouseDown(viewWindow, X(4), Y(3));
  scenario->MouseUp(viewWindow, X(4), Y(3));
  scenario->Send(viewWindow, WM_LBUTTONDBLCLK, 0, MAKELPARAM(X(1), Y(3)));
  Run([] {
    viewState.wordSelecting = 1;
    LineNode* removed = LineAt(3);
    viewState.caretLine = removed->prev;
    viewState.caretLineNo = 2;
    viewState.caretCol = 0;
    DeleteLine(removed, 3, NextEditGroup());
  });
  scenario->MouseMove(viewWindow, X(1), Y(0));
  ExpectConsistent();
  scenario->MouseUp(viewWindow, X(1), Y(0));
}

TEST_F(MouseTest, ScrollBarsMoveThePictureWithinTheirRange) {
  Load(Numbered(100));
  // Each request starts where the one before it ended, so their order is part of the expectations:
  // page down at the bottom changes nothing, and page up then goes back exactly kViewRows lines.
  scenario->ScrollBar(viewWindow, SB_VERT, SB_BOTTOM);
  EXPECT_EQ(viewState.topLineNo, 100 - kViewRows);
  // topLine and topLineNo name the same line in two ways and have to move together.
  EXPECT_EQ(viewState.topLine, LineAt(100 - kViewRows));
  scenario->ScrollBar(viewWindow, SB_VERT, SB_PAGEDOWN);
  EXPECT_EQ(viewState.topLineNo, 100 - kViewRows);
  scenario->ScrollBar(viewWindow, SB_VERT, SB_PAGEUP);
  EXPECT_EQ(viewState.topLineNo, 100 - 2 * kViewRows);
  scenario->ScrollBar(viewWindow, SB_VERT, SB_THUMBTRACK, 7);
  EXPECT_EQ(viewState.topLineNo, 7);
  EXPECT_EQ(PictureRowText(viewWindow, 0), "line 7");
  scenario->ScrollBar(viewWindow, SB_VERT, SB_TOP);
  EXPECT_EQ(viewState.topLineNo, 0);
  scenario->ScrollBar(viewWindow, SB_VERT, SB_LINEUP);
  EXPECT_EQ(viewState.topLineNo, 0);
  // The caret stays on its character and the view's records follow.
  EXPECT_EQ(viewState.caretScreenRow, viewState.caretLineNo - viewState.topLineNo);
  EXPECT_EQ(viewState.vScroll.nPos, viewState.topLineNo);
}

}  // namespace
