/*
 * Sends characters, keys and input method text to the view and checks the resulting document,
 * caret and undo steps. Place() and Select() write the caret and anchor straight into viewState,
 * Char() or Key() then acts there, and DocumentLines() is compared with the expected lines. Undo()
 * is called repeatedly to show how edits are grouped: the number of calls needed to get back is
 * part of the expectation. Shift and Ctrl are simulated with SetKeyDown() and stay down until
 * released, even across a Load().
 */
#include <string>
#include <vector>

#include "tests/view/view_fixture.h"

namespace {

using Lines = std::vector<std::string>;
using Pos = std::vector<int>;

class TypingTest : public ViewScenario {
 protected:
  void SetUp() override {
    ViewScenario::SetUp();
    settings.tabCount = 4;
    settings.autoIndent = 0;
    settings.autoDeleteSpaces = 0;
  }
  // Puts caret and anchor on the same spot, so nothing is selected. caretLine and caretLineNo must
  // name the same line, and the message makes the view follow the fields written here.
  void Place(int col, int lineNo) {
    Run([=] {
      viewState.caretLine = LineAt(lineNo);
      viewState.caretLineNo = lineNo;
      viewState.caretCol = viewState.anchorCol = col;
      viewState.anchorLineNo = lineNo;
      SendMessageA(viewWindow, VM_SCROLLCARET, 0, 0);
    });
  }
  // Place() sets both ends at the anchor, and then the caret alone moves on. The order matters,
  // since Place() would collapse a selection made earlier.
  void Select(int anchorCol, int anchorLineNo, int col, int lineNo) {
    Place(anchorCol, anchorLineNo);
    Run([=] {
      viewState.caretLine = LineAt(lineNo);
      viewState.caretLineNo = lineNo;
      viewState.caretCol = col;
      SendMessageA(viewWindow, VM_SCROLLCARET, 0, 0);
    });
  }
  int Undo() { return static_cast<int>(Command(IDM_EDIT_UNDO)); }
};

TEST_F(TypingTest, MixedAsciiAndKanjiGoInOneCharacterAtATime) {
  Load({""});
  scenario->Type("ab\x8a\xbf\x8e\x9a" "c");  // ab漢字c
  // Seven bytes arrive but make five characters, so the caret ends at 5, and one undo later takes
  // away both bytes of 字 together.
  EXPECT_EQ(DocumentLines(), (Lines{"ab\x8a\xbf\x8e\x9a" "c"}));
  EXPECT_EQ(Caret(), (Pos{5, 0}));
  EXPECT_EQ(modified, 1);
  Undo();
  EXPECT_EQ(DocumentLines(), (Lines{"ab\x8a\xbf\x8e\x9a"}));
  Undo();
  EXPECT_EQ(DocumentLines(), (Lines{"ab\x8a\xbf"}));
  EXPECT_EQ(PictureRowText(viewWindow, 0), "ab\x8a\xbf");
  ExpectConsistent();
}

TEST_F(TypingTest, ARepeatCountInsertsThatManyCharactersAsSeparateEdits) {
  Load({"x"});
  Char('a', 3);
  Char(0x7F);
  Char(0x01);  // other control bytes are ignored
  // A repeat count of 0 inserts nothing. The two undos below take back the 0x7F and one a, which
  // shows that the ignored control byte and the zero count left no undo step.
  Char('b', 0);
  EXPECT_EQ(DocumentLines(), (Lines{"aaa\x7fx"}));
  Undo();
  Undo();
  EXPECT_EQ(DocumentLines(), (Lines{"aax"}));
}

TEST_F(TypingTest, ALeadByteOverASelectionDeletesItThenWaitsForItsTrailByte) {
  Load({"hello world"});
  Select(0, 0, 5, 0);
  // The lead byte alone changes the document only by removing the selection; the character appears
  // once its trail byte arrives. Deletion and insertion are separate undo steps, hence two undos
  // to restore hello.
  Char(0x82);
  EXPECT_EQ(DocumentLines(), (Lines{" world"}));
  Char(0xA0);
  EXPECT_EQ(DocumentLines(), (Lines{"\x82\xa0 world"}));
  EXPECT_EQ(Caret(), (Pos{1, 0}));
  Undo();
  EXPECT_EQ(DocumentLines(), (Lines{" world"}));
  Undo();
  EXPECT_EQ(DocumentLines(), (Lines{"hello world"}));
}

TEST_F(TypingTest, OverwriteReplacesWholeCharactersAndKeepsTheLineLength) {
  Load({"\x82\xa0xy"});
  Key(VK_INSERT);
  Char('a');  // over あ: the byte length stays, padded with a space
  EXPECT_EQ(DocumentLines(), (Lines{"a xy"}));
  // Character 2 is the x, since the padding space is character 1. The two-byte い needs the bytes
  // of both x and y, and a single undo brings both back.
  Place(2, 0);
  Char(0x82);
  Char(0xA2);  // い over x and y
  EXPECT_EQ(DocumentLines(), (Lines{"a \x82\xa2"}));
  Undo();
  EXPECT_EQ(DocumentLines(), (Lines{"a xy"}));
  // The key toggles, so this second press leaves overwrite mode again.
  Key(VK_INSERT);
}

TEST_F(TypingTest, EnterWithAutoIndentCopiesTheLeadingBlanks) {
  settings.autoIndent = 1;
  Load({"\t\tabc", "next"});
  Place(2, 0);
  Char('\r');
  // The caret stands after both tabs, so they stay on the upper line, and the new line gets its
  // own copy in front of abc.
  EXPECT_EQ(DocumentLines(), (Lines{"\t\t", "\t\tabc", "next"}));
  EXPECT_EQ(Caret(), (Pos{2, 1}));
  EXPECT_EQ(PictureRowText(viewWindow, 2 * kLh), "next");
  // One undo takes back the split and the copied indentation.
  Undo();
  EXPECT_EQ(DocumentLines(), (Lines{"\t\tabc", "next"}));
  EXPECT_EQ(Caret(), (Pos{2, 0}));
  EXPECT_EQ(PictureRowText(viewWindow, kLh), "next");
  ExpectConsistent();
}

TEST_F(TypingTest, EnterRemovesTrailingBlanksOfTheLineLeft) {
  settings.autoDeleteSpaces = 1;
  Load({"abc  "});
  // The caret is behind the blanks, so they belong to the line being left and are removed with
  // nothing to carry down.
  Place(5, 0);
  Char('\r');
  EXPECT_EQ(DocumentLines(), (Lines{"abc", ""}));
  EXPECT_EQ(Caret(), (Pos{0, 1}));
}

TEST_F(TypingTest, ShiftEnterOpensALineAboveWithNoMoreIndentThanTheCaretColumn) {
  settings.autoIndent = 1;
  Load({"  abc"});
  Place(4, 0);
  Run([] { SetKeyDown(VK_SHIFT, true); });
  Char('\r');
  // The indent is the smaller of the line's leading blanks and the caret column: min(2, 4) = 2
  // here, min(2, 1) = 1 in the second half.
  EXPECT_EQ(DocumentLines(), (Lines{"  ", "  abc"}));
  EXPECT_EQ(Caret(), (Pos{2, 0}));
  Load({"  abc"});
  Place(1, 0);
  Char('\r');
  Run([] { SetKeyDown(VK_SHIFT, false); });
  EXPECT_EQ(DocumentLines(), (Lines{" ", "  abc"}));
  EXPECT_EQ(Caret(), (Pos{1, 0}));
}

TEST_F(TypingTest, CtrlEnterRemovesTheLineOrEmptiesTheLastOne) {
  Load({"one", "two", "three"});
  Place(1, 1);
  Char('\n');
  EXPECT_EQ(DocumentLines(), (Lines{"one", "three"}));
  Place(2, 1);
  Char('\n');
  EXPECT_EQ(DocumentLines(), (Lines{"one", ""}));
}

TEST_F(TypingTest, BackSpaceJoinsLinesAndBeepsAtTheStart) {
  Load({"l0", "l1", "l2", "l3", "line4", "line5"});
  Place(0, 5);
  Char('\b');
  EXPECT_EQ(DocumentLines(), (Lines{"l0", "l1", "l2", "l3", "line4line5"}));
  // The caret lands where the two lines meet, after the five characters of line4.
  EXPECT_EQ(Caret(), (Pos{5, 4}));
  Place(0, 0);
  int beeps = BeepCount();
  Char('\b');
  EXPECT_EQ(BeepCount(), beeps + 1);
  EXPECT_EQ(DocumentLines().size(), 5u);
  // Ctrl+H (byte 8 with Ctrl held) never moves by words.
  Place(5, 4);
  Run([] { SetKeyDown(VK_CONTROL, true); });
  Char('\b');
  Run([] { SetKeyDown(VK_CONTROL, false); });
  EXPECT_EQ(DocumentLines().back(), "lineline5");
}

TEST_F(TypingTest, TabIndentsAndShiftTabUnindentsTheWholeLinesOfASelection) {
  Load({"zero", "one", "two", "", "four", "five", "six"});
  Select(3, 1, 0, 5);  // line 1 column 3 to line 5 column 0
  Char('\t');
  EXPECT_EQ(DocumentLines(), (Lines{"zero", "\tone", "\ttwo", "", "\tfour", "five", "six"}));
  EXPECT_EQ(Anchor(), (Pos{0, 1}));
  EXPECT_EQ(Caret(), (Pos{0, 5}));
  Undo();
  EXPECT_EQ(DocumentLines(), (Lines{"zero", "one", "two", "", "four", "five", "six"}));
  Select(0, 1, 0, 5);
  Char('\t');
  Run([] { SetKeyDown(VK_SHIFT, true); });
  Char('\t');
  Run([] { SetKeyDown(VK_SHIFT, false); });
  EXPECT_EQ(DocumentLines(), (Lines{"zero", "one", "two", "", "four", "five", "six"}));
}

TEST_F(TypingTest, TabOverASelectionInsideOneLineReplacesIt) {
  Load({"abcdef"});
  Select(1, 0, 4, 0);
  Char('\t');
  EXPECT_EQ(DocumentLines(), (Lines{"a\tef"}));
  EXPECT_EQ(Caret(), (Pos{2, 0}));
}

TEST_F(TypingTest, EscDropsTheSelectionAlsoWhenReadOnly) {
  Load({"abcdef"});
  readOnly = 1;
  Select(1, 0, 4, 0);
  int beeps = BeepCount();
  Char('x', 2);
  EXPECT_EQ(BeepCount(), beeps + 1);  // once per message
  Char(27);
  // The anchor moves to the caret, not the other way round, so the caret keeps its place at 4.
  EXPECT_EQ(Anchor(), (Pos{4, 0}));
  EXPECT_EQ(Caret(), (Pos{4, 0}));
  EXPECT_EQ(DocumentLines(), (Lines{"abcdef"}));
  readOnly = 0;
}

TEST_F(TypingTest, AnImeCompositionGoesInAsOneUndoableEdit) {
  Load({"<>"});
  Place(1, 0);
  scenario->ImeCommit("\x93\xfa\x96\x7b\x8c\xea");  // 日本語
  EXPECT_EQ(DocumentLines(), (Lines{"<\x93\xfa\x96\x7b\x8c\xea>"}));
  EXPECT_EQ(Caret(), (Pos{4, 0}));
  POINT at = ShownCompositionPoint(viewWindow);
  // The composition point follows the caret in columns, not characters: one for < and two for each
  // of the three kanji make 7.
  EXPECT_EQ(at.x, 7 * kCw);
  EXPECT_EQ(at.y, 0);
  EXPECT_EQ(Undo(), 1);
  EXPECT_EQ(DocumentLines(), (Lines{"<>"}));
  // Group 0 on top after a single undo shows that the three characters left no further step
  // behind.
  EXPECT_EQ(UndoTopGroup(), 0);
}

TEST_F(TypingTest, AnImeCompositionReplacesTheSelection) {
  Load({"abcdef"});
  Select(1, 0, 5, 0);
  scenario->ImeCommit("\x82\xa0");
  EXPECT_EQ(DocumentLines(), (Lines{"a\x82\xa0" "f"}));
  // The insertion and the removal of the selection are undone separately, so the original text
  // needs both calls.
  Undo();
  Undo();
  EXPECT_EQ(DocumentLines(), (Lines{"abcdef"}));
}

}  // namespace
