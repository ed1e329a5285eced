/*
 * Sends editing, clipboard, navigation and font commands to a view and checks what they leave
 * behind. A test loads lines, writes a caret and anchor straight into viewState, and sends a
 * command or window message. It then compares the document, the positions and often the drawn
 * rows, since a correct document can still be painted wrongly. Positions are column first, then
 * line, both counted from 0. Several tests scroll first, so that the lines being removed or
 * inserted are the ones the view's own line pointers refer to.
 */
#include <climits>
#include <string>
#include <vector>

#include "tests/view/view_fixture.h"
#include "tests/support/case_name.h"

namespace {

using Lines = std::vector<std::string>;
using Pos = std::vector<int>;

class CommandsTest : public ViewScenario {
 protected:
  void SetUp() override {
    ViewScenario::SetUp();
    settings.tabCount = 4;
    // With the marks for line ends, tabs and wide blanks off, drawn rows can be compared with the
    // plain text.
    settings.showCrlf = settings.showEof = settings.showTab = settings.showDbsp = 0;
  }
  // The caret needs its line pointer and number set together; the anchor has only a number. Equal
  // positions mean no selection. The scroll message at the end brings the caret into view, so
  // tests that scrolled beforehand may find the view moved.
  void Select(int anchorCol, int anchorLineNo, int col, int lineNo) {
    Run([=] {
      viewState.anchorCol = anchorCol;
      viewState.anchorLineNo = anchorLineNo;
      viewState.caretLine = LineAt(lineNo);
      viewState.caretLineNo = lineNo;
      viewState.caretCol = col;
      SendMessageA(viewWindow, VM_SCROLLCARET, 0, 0);
    });
  }
  // What the rows of the window show, top to bottom, for the first n rows.
  Lines Rows(int n) {
    Lines rows;
    // Reads the picture one line height at a time, so a row that was not repainted shows up even
    // when the document is right.
    for (int i = 0; i < n; ++i) rows.push_back(PictureRowText(viewWindow, i * kLh));
    return rows;
  }
};

// Every line has its own text, so a row drawn from the wrong line can be told apart.
Lines Numbered(int count) {
  Lines lines;
  for (int i = 0; i < count; ++i) lines.push_back("line" + std::to_string(i));
  return lines;
}

TEST_F(CommandsTest, DeleteJoinsAtALineEndAndBeepsAtTheEndOfTheDocument) {
  Load({"ab", "\x82\xa0" "c"});
  // At the end of "ab" the first Delete removes the line break. The second removes the wide
  // character with both its bytes, and the third, at the document's end, only beeps.
  Select(2, 0, 2, 0);
  Command(IDM_EDIT_DELETE);
  EXPECT_EQ(DocumentLines(), (Lines{"ab\x82\xa0" "c"}));
  Command(IDM_EDIT_DELETE);
  EXPECT_EQ(DocumentLines(), (Lines{"abc"}));  // one double-byte character went
  Select(3, 0, 3, 0);
  int beeps = BeepCount();
  Command(IDM_EDIT_DELETE);
  EXPECT_EQ(BeepCount(), beeps + 1);
  EXPECT_EQ(DocumentLines(), (Lines{"abc"}));
}

TEST_F(CommandsTest, DeletingWholeLinesAndUndoingRestoresAndRedrawsEveryOne) {
  Load(Numbered(10));
  Select(0, 3, 0, 6);
  Command(IDM_EDIT_DELETE);
  EXPECT_EQ(DocumentLines(), (Lines{"line0", "line1", "line2", "line6", "line7", "line8", "line9"}));
  EXPECT_EQ(Caret(), (Pos{0, 3}));
  EXPECT_EQ(Rows(5), (Lines{"line0", "line1", "line2", "line6", "line7"}));
  EXPECT_EQ(Command(IDM_EDIT_UNDO), 1);
  EXPECT_EQ(DocumentLines(), Numbered(10));
  EXPECT_EQ(Rows(8), (Lines{"line0", "line1", "line2", "line3", "line4", "line5", "line6", "line7"}));
  ExpectConsistent();
  EXPECT_EQ(Command(IDM_EDIT_REDO), 0);
  EXPECT_EQ(DocumentLines().size(), 7u);
  EXPECT_EQ(Rows(4), (Lines{"line0", "line1", "line2", "line6"}));
  ExpectConsistent();
}

TEST_F(CommandsTest, DeletingAcrossLinesJoinsHeadAndTail) {
  Load(Numbered(8));
  Select(2, 3, 1, 5);
  Command(IDM_EDIT_DELETE);
  EXPECT_EQ(DocumentLines(), (Lines{"line0", "line1", "line2", "liine5", "line6", "line7"}));
  EXPECT_EQ(Rows(6), (Lines{"line0", "line1", "line2", "liine5", "line6", "line7"}));
  Command(IDM_EDIT_UNDO);
  EXPECT_EQ(DocumentLines(), Numbered(8));
  EXPECT_EQ(Caret(), (Pos{2, 3}));
  EXPECT_EQ(Rows(8), Numbered(8));
}

TEST_F(CommandsTest, DeletingTheLinesAtTheTopOfTheViewTakesFreshLinePointers) {
  Load(Numbered(100));
  scenario->ScrollBar(viewWindow, SB_VERT, SB_THUMBTRACK, 40);
  ASSERT_EQ(viewState.topLineNo, 40);
  // Removes the very lines the view starts at, so its pointer to the top line must be fetched
  // again; the same holds when undo brings them back and redo removes them.
  Select(0, 40, 0, 45);
  Command(IDM_EDIT_DELETE);
  ExpectConsistent();
  EXPECT_EQ(PictureRowText(viewWindow, 0), "line45");
  Command(IDM_EDIT_UNDO);
  ExpectConsistent();
  EXPECT_EQ(PictureRowText(viewWindow, 0), "line40");
  Command(IDM_EDIT_REDO);
  ExpectConsistent();
  // Deleting everything up to the end lets the view scroll back to fill the window.
  Select(0, 40, 5, 94);
  Command(IDM_EDIT_DELETE);
  ExpectConsistent();
  EXPECT_EQ(document.lineCount, 41);
  EXPECT_EQ(viewState.topLineNo, 41 - kViewRows);
  EXPECT_EQ(viewState.vScroll.nMax, 40);
}

TEST_F(CommandsTest, UndoAfterAPasteAtColumnZeroWithTheNewLineAtTheTop) {
  Load(Numbered(50));
  scenario->ScrollBar(viewWindow, SB_VERT, SB_THUMBTRACK, 10);
  PutClipboard("new a\r\nnew b\r\n");
  Select(0, 10, 0, 10);
  Command(IDM_EDIT_PASTE);
  EXPECT_EQ(viewState.topLine, LineAt(10));
  EXPECT_EQ(PictureRowText(viewWindow, 0), "new a");
  EXPECT_EQ(Caret(), (Pos{0, 12}));
  Command(IDM_EDIT_UNDO);
  ExpectConsistent();
  EXPECT_EQ(DocumentLines(), Numbered(50));
  EXPECT_EQ(PictureRowText(viewWindow, 0), "line10");
}

TEST_F(CommandsTest, ANewDocumentIsNeverPaintedFromTheOldLines) {
  Load(Numbered(60));
  scenario->ScrollBar(viewWindow, SB_VERT, SB_THUMBTRACK, 20);
  Run([] {
    ClearUndoLog();
    ResetDocument();
  });
  // A paint or a command before the view is told: it starts over on its own.
  Repaint();
  ExpectConsistent();
  Char('z');
  EXPECT_EQ(DocumentLines(), (Lines{"z"}));
  ExpectConsistent();
}

TEST_F(CommandsTest, SelectAllOnOneEmptyLineIsAnEmptySelection) {
  Load({""});
  Command(IDM_EDIT_SELECT_ALL);
  EXPECT_EQ(Caret(), (Pos{0, 0}));
  EXPECT_EQ(Anchor(), (Pos{0, 0}));
  Load({"ab", "cde"});
  Command(IDM_EDIT_SELECT_ALL);
  EXPECT_EQ(Caret(), (Pos{0, 0}));
  // The anchor goes to the end and the caret to the start, so selecting everything shows the top
  // of the document.
  EXPECT_EQ(Anchor(), (Pos{3, 1}));
}

TEST_F(CommandsTest, CutCopyAndPasteRoundTripAcrossLines) {
  Load({"alpha", "beta", "gamma"});
  Select(2, 0, 2, 2);
  Command(IDM_EDIT_CUT);
  EXPECT_EQ(ClipboardText(), "pha\r\nbeta\r\nga");
  EXPECT_EQ(DocumentLines(), (Lines{"almma"}));
  Command(IDM_EDIT_PASTE);
  EXPECT_EQ(DocumentLines(), (Lines{"alpha", "beta", "gamma"}));
  EXPECT_EQ(Caret(), (Pos{2, 2}));
  Select(0, 1, 4, 1);
  Command(IDM_EDIT_COPY);
  EXPECT_EQ(ClipboardText(), "beta");
  EXPECT_EQ(Anchor(), (Pos{0, 1}));  // the selection stays
  // Paste over a selection: two undo steps.
  Select(0, 2, 5, 2);
  Command(IDM_EDIT_PASTE);
  EXPECT_EQ(DocumentLines(), (Lines{"alpha", "beta", "beta"}));
  Command(IDM_EDIT_UNDO);
  EXPECT_EQ(DocumentLines(), (Lines{"alpha", "beta", ""}));
  Command(IDM_EDIT_UNDO);
  EXPECT_EQ(DocumentLines(), (Lines{"alpha", "beta", "gamma"}));
  // Cut, paste, then two undos bring back the state before the cut.
  Select(1, 0, 3, 1);
  Command(IDM_EDIT_CUT);
  Command(IDM_EDIT_PASTE);
  Command(IDM_EDIT_UNDO);
  EXPECT_EQ(DocumentLines(), (Lines{"aa", "gamma"}));
  Command(IDM_EDIT_UNDO);
  EXPECT_EQ(DocumentLines(), (Lines{"alpha", "beta", "gamma"}));
}

TEST_F(CommandsTest, PasteWithTwoLineBreaksMovesTheRowsBelowDown) {
  Load({"top", "mid", "bottom", "end"});
  // Two breaks turn "mid" into three lines, so "bottom" moves from row 2 to row 4 and the caret
  // ends after "Z".
  PutClipboard("X\r\nY\r\nZ");
  Select(3, 1, 3, 1);
  Command(IDM_EDIT_PASTE);
  EXPECT_EQ(DocumentLines(), (Lines{"top", "midX", "Y", "Z", "bottom", "end"}));
  EXPECT_EQ(Caret(), (Pos{1, 3}));
  EXPECT_EQ(Rows(6), (Lines{"top", "midX", "Y", "Z", "bottom", "end"}));
}

TEST_F(CommandsTest, CutWhenTheClipboardCannotBeOpenedKeepsTheText) {
  Load({"keep me"});
  PutClipboard("old");
  Select(0, 0, 4, 0);
  // A cut may delete only after the text has reached the clipboard; otherwise it would be lost.
  // The switch is set back before the clipboard is read at the end.
  SetHeadlessClipboardOpenFails(true);
  int beeps = BeepCount();
  EXPECT_EQ(Send(WM_CUT), 0);
  EXPECT_EQ(BeepCount(), beeps + 1);
  EXPECT_EQ(DocumentLines(), (Lines{"keep me"}));
  EXPECT_EQ(modified, 0);
  // Paste with the clipboard shut changes nothing and does not mark the document.
  Select(7, 0, 7, 0);
  Command(IDM_EDIT_PASTE);
  EXPECT_EQ(DocumentLines(), (Lines{"keep me"}));
  EXPECT_EQ(modified, 0);
  SetHeadlessClipboardOpenFails(false);
  EXPECT_EQ(ClipboardText(), "old");
}

TEST_F(CommandsTest, ReadOnlyRefusesChangesButCopies) {
  Load({"text"});
  // In a read-only document a cut still copies but leaves the text alone. Cut, paste and delete
  // each beep once, hence three. The flag is global and is cleared at the end.
  readOnly = 1;
  Select(0, 0, 2, 0);
  int beeps = BeepCount();
  Command(IDM_EDIT_CUT);
  EXPECT_EQ(ClipboardText(), "te");
  Command(IDM_EDIT_PASTE);
  Command(IDM_EDIT_DELETE);
  EXPECT_EQ(BeepCount(), beeps + 3);
  EXPECT_EQ(DocumentLines(), (Lines{"text"}));
  readOnly = 0;
}

TEST_F(CommandsTest, ClipboardMessagesReturnTheCommandsResults) {
  Load({"abc"});
  Select(0, 0, 2, 0);
  EXPECT_EQ(Send(WM_CLEAR), 0);
  EXPECT_EQ(DocumentLines(), (Lines{"c"}));
  EXPECT_EQ(Send(WM_UNDO), 1);
  EXPECT_EQ(DocumentLines(), (Lines{"abc"}));
  // The single change is already undone, so another undo finds nothing, returns 0 and beeps.
  int beeps = BeepCount();
  EXPECT_EQ(Send(WM_UNDO), 0);
  EXPECT_EQ(BeepCount(), beeps + 1);
}

TEST_F(CommandsTest, UndoAcrossTheSavedPointTogglesModified) {
  Load({"abc"});
  Char('x');
  Run([] {
    // The saved point lies after the typed character. Undo moves away from it and marks the
    // document as modified; redo returns to it and clears the mark.
    MarkSaved();
    modified = 0;
  });
  Command(IDM_EDIT_UNDO);
  EXPECT_EQ(modified, 1);
  Command(IDM_EDIT_REDO);
  EXPECT_EQ(modified, 0);
}

TEST_F(CommandsTest, UndoAfterTypingRemovesOnlyTheLastCharacter) {
  Load({""});
  scenario->Type("abc");
  // Each typed character is an undo step of its own, unlike text pasted or committed as a whole.
  Command(IDM_EDIT_UNDO);
  EXPECT_EQ(DocumentLines(), (Lines{"ab"}));
  EXPECT_EQ(Caret(), (Pos{2, 0}));
}

// The request counts from 1 and is 64 bits wide like the message parameters; the expected position
// counts from 0.
struct GotoCase {
  const char* name;
  int64_t column;
  int64_t line;
  int col, lineNo;
};
inline void PrintTo(const GotoCase& c, std::ostream* out) { PrintCaseName(c, out); }

// Zero and negative values count as 1, and a line past the end becomes the last one. A column past
// the end lands on the last character, not behind it: 99 in "second" gives 5. The fifteen-digit
// value must not be cut to 32 bits, where it would be -2045911175 and lead to the first line
// instead of the last.
const GotoCase kGotoCases[] = {
    {"zero and zero", 0, 0, 0, 0},
    {"first line", 1, 1, 0, 0},
    {"column inside", 3, 2, 2, 1},
    {"column past a line end", 99, 2, 5, 1},
    {"empty line", 7, 3, 0, 2},
    {"line past the end", 1, 500, 0, 3},
    {"negative line", 2, -7, 1, 0},
    {"smallest int", INT_MIN, INT_MIN, 0, 0},
    {"fifteen digits", 123456789012345, 123456789012345, 3, 3},
    {"largest int", INT_MAX, INT_MAX, 3, 3},
    {"all bits", -1, -1, 0, 0},
};

class GotoTest : public CommandsTest, public testing::WithParamInterface<GotoCase> {};

TEST_P(GotoTest, LandsOnACharacterOfAValidLine) {
  const GotoCase& c = GetParam();
  Load({"first", "second", "", "last"});
  // Starts from a real selection, so that equal anchor and caret afterwards show it was dropped.
  Select(1, 0, 3, 1);
  EXPECT_EQ(Send(VM_GOTOLINE, static_cast<WPARAM>(c.column), static_cast<LPARAM>(c.line)), 0);
  EXPECT_EQ(Caret(), (Pos{c.col, c.lineNo}));
  EXPECT_EQ(Anchor(), Caret());
  ExpectConsistent();
}

INSTANTIATE_TEST_SUITE_P(Edges, GotoTest, testing::ValuesIn(kGotoCases), CaseName());

TEST_F(CommandsTest, ScrollCaretTakesAnyCountsFromOutside) {
  Load({"abc", std::string(300, 'q')});
  Select(150, 1, 150, 1);
  // Every pair of these counts is tried, 64 in all, including values beyond 32 bits. Whatever is
  // asked for, the left edge must stay between 0 and the line's 300 columns.
  const int64_t counts[] = {0, 1, 3, -1, INT_MIN, INT_MAX, 123456789012345, -123456789012345};
  for (int64_t before : counts) {
    for (int64_t after : counts) {
      Send(VM_SCROLLCARET, static_cast<WPARAM>(before), static_cast<LPARAM>(after));
      ExpectConsistent();
      EXPECT_GE(viewState.leftColumn, 0);
      EXPECT_LE(viewState.leftColumn, 300);
    }
  }
  // Three characters before the caret come into view from the left.
  Run([] { SendMessageA(viewWindow, WM_HSCROLL, SB_PAGERIGHT, 0); });
  Run([] { SendMessageA(viewWindow, WM_HSCROLL, SB_PAGERIGHT, 0); });
  Select(151, 1, 151, 1);
  // The left edge has to move to three columns before the caret: 151 - 3 = 148.
  Send(VM_SCROLLCARET, 3, 0);
  EXPECT_EQ(viewState.leftColumn, 148);
}

TEST_F(CommandsTest, TheCaretAtTheEndOfALineOneColumnWiderThanTheWindowShowsTheColumnAfterIt) {
  Load({std::string(kViewCols + 1, 'w')});
  // The caret stands behind the last character, at column kViewCols + 1. With the left edge at 2
  // it falls on the window's last column, kViewCols - 1.
  Select(kViewCols + 1, 0, kViewCols + 1, 0);
  EXPECT_EQ(viewState.leftColumn, 2);
  EXPECT_EQ(viewState.caretScreenCol, kViewCols - 1);
}

TEST_F(CommandsTest, AnEnlargedWindowScrollsBackInsteadOfShowingEmptyRows) {
  Load(Numbered(40));
  scenario->ScrollBar(viewWindow, SB_VERT, SB_BOTTOM);
  // 40 lines less 30 rows puts the top at 10. Five more rows would leave blanks below the last
  // line, so the top moves up to 40 - 35 = 5.
  ASSERT_EQ(viewState.topLineNo, 10);
  Run([] {
    RECT outer{};
    GetWindowRect(viewWindow, &outer);
    MoveWindow(viewWindow, 0, 0, outer.right - outer.left, outer.bottom - outer.top + 5 * kLh, TRUE);
  });
  EXPECT_EQ(viewState.pageLines, kViewRows + 5);
  EXPECT_EQ(viewState.topLineNo, 5);
  ExpectConsistent();
  EXPECT_EQ(PictureRowText(viewWindow, 0), "line5");
}

TEST_F(CommandsTest, TheFontCommandResetsTheViewOrLeavesEverythingOnCancel) {
  Load({"abc", "def"});
  Select(2, 1, 2, 1);
  LOGFONTA before = settings.logFont;
  // The dialog's answer must be queued before the command that opens it. After a cancel the font
  // structure has to be unchanged byte for byte; after a new font the caret returns to the start.
  Run([] { QueueFontCancel(); });
  Command(IDM_VIEW_FONT);
  EXPECT_EQ(Caret(), (Pos{2, 1}));
  EXPECT_EQ(0, memcmp(&before, &settings.logFont, sizeof before));
  LOGFONTA bold = before;
  bold.lfWeight = FW_BOLD;
  Run([&] { QueueFontAnswer(bold); });
  Command(IDM_VIEW_FONT);
  EXPECT_EQ(Caret(), (Pos{0, 0}));
  EXPECT_EQ(settings.logFont.lfWeight, FW_BOLD);
  ExpectConsistent();
}

}  // namespace
