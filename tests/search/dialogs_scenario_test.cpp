// The find, replace and jump dialogs in the whole program.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/shell.h"
#include "document/undo_groups.h"
#include "platform/headless/headless_window.h"
#include "platform/headless/scenario.h"
#include "platform/headless/ui_script.h"
#include "platform/win32.h"
#include "resources/resource.h"
#include "search/search.h"
#include "tests/document/document_lines.h"
#include "shared/view_messages.h"
#include "view/view_state.h"

namespace {

// Control ids of the platform's find and replace dialogs.
constexpr int kFindEdit = 0x480;
constexpr int kReplaceEdit = 0x481;
constexpr int kMatchCase = 0x411;
constexpr int kReplaceButton = 0x400;
constexpr int kReplaceAllButton = 0x401;

// Runs the whole program on a temporary file. A test calls Open first, because the other helpers
// use the Scenario it creates. OpenDialog sends the menu command and returns the handle the search
// code keeps. Lines and columns in the view state count from 0, and a column is a character, not a
// byte.
class DialogScenario : public testing::Test {
 protected:
  void SetUp() override {
    // The search state is global and outlives a Scenario, so find text or flags of one test would
    // otherwise show up in the next.
    searchState = SearchState{};
    ResetUiScript();
  }
  void Open(const std::string& bytes) {
    // mkstemp writes the chosen name over the X characters, so this must be an array that can be
    // changed.
    char name[] = "/tmp/ruvo-search-XXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    path = name;
    // Binary mode keeps the CRLF pairs and CP932 bytes just as the test wrote them.
    std::ofstream(path, std::ios::binary) << bytes;
    s = std::make_unique<Scenario>(path);
  }
  void TearDown() override {
    // The program ends before its file is removed.
    s.reset();
    if (!path.empty()) std::remove(path.c_str());
  }
  HWND OpenDialog(UINT command) {
    s->Send(mainWindow, WM_COMMAND, command);
    return searchState.dialog;
  }
  void Press(HWND dialog, int id) { s->Send(dialog, WM_COMMAND, id); }
  void SetText(HWND dialog, int id, const char* text) { s->Run([&] { SetDlgItemTextA(dialog, id, text); }); }
  // The order is anchor column, anchor line, caret column, caret line. After a search forward the
  // caret is at the right end of the match, after a search upward at the left end.
  std::vector<int> Selection() const {
    return {viewState.anchorCol, viewState.anchorLineNo, viewState.caretCol, viewState.caretLineNo};
  }
  // Runs the jump dialog with text typed into its box; the caret's line after it.
  void Jump(const char* typed, int button = IDOK) {
    // The jump dialog is modal, so the command does not return until the dialog closes. Start
    // leaves it pending, which lets the test type and press a button, and call->done then shows
    // that it has returned.
    auto call = s->Start(mainWindow, WM_COMMAND, IDM_SEARCH_JUMP);
    ASSERT_TRUE(s->InModalLoop());
    HWND dialog = s->TopLevelWindows().back();
    SetText(dialog, IDC_JUMP_LINE, typed);
    s->Send(dialog, WM_COMMAND, button);
    s->RunUntilIdle();
    EXPECT_TRUE(call->done);
  }

  std::string path;
  std::unique_ptr<Scenario> s;
};

TEST_F(DialogScenario, FindsForwardAndBackFromTheDialog) {
  // The literals are split because A and a are hex digits: written together, \x41A would be read
  // as one escape.
  Open("Alpha \x83\x41" "A\r\nbeta alpha\r\n\x82\xA0" "alpha");
  HWND dialog = OpenDialog(IDM_SEARCH_FIND);
  ASSERT_NE(dialog, nullptr);
  SetText(dialog, kFindEdit, "alpha");
  Press(dialog, IDOK);
  EXPECT_EQ(Selection(), (std::vector<int>{0, 0, 5, 0}));
  Press(dialog, IDOK);
  EXPECT_EQ(Selection(), (std::vector<int>{5, 1, 10, 1}));
  // Match case: the next one is on the line after the kana.
  s->Run([&] { CheckDlgButton(dialog, kMatchCase, BST_CHECKED); });
  Press(dialog, IDOK);
  // The kana before the word is two bytes but one column, so the match spans 1 to 6 and not 2 to
  // 7.
  EXPECT_EQ(Selection(), (std::vector<int>{1, 2, 6, 2}));
  int beeps = BeepCount();
  Press(dialog, IDOK);  // no wrap-around: a beep, the selection emptied
  EXPECT_EQ(BeepCount(), beeps + 1);
  EXPECT_EQ(Selection(), (std::vector<int>{6, 2, 6, 2}));
  // The letter A after the katakana ア (83 41) is found, its trail byte never.
  s->Run([&] { CheckDlgButton(dialog, kMatchCase, BST_UNCHECKED); });
  SetText(dialog, kFindEdit, "a");
  s->Run([] {
    viewState.caretLine = document.firstLine;
    viewState.caretLineNo = viewState.anchorLineNo = 0;
    viewState.caretCol = viewState.anchorCol = 8;
  });
  s->Run([&] { CheckRadioButton(dialog, 0x420, 0x421, 0x420); });  // up
  Press(dialog, IDOK);
  EXPECT_EQ(Selection(), (std::vector<int>{8, 0, 7, 0}));
  Press(dialog, IDOK);
  // From column 7 the search passes the katakana, whose second byte 0x41 is also the code of A,
  // and reaches the last letter of Alpha at columns 4 to 5.
  EXPECT_EQ(Selection(), (std::vector<int>{5, 0, 4, 0}));
  s->Send(dialog, WM_CLOSE);
  EXPECT_EQ(searchState.dialog, nullptr);
}

TEST_F(DialogScenario, ReplaceNextAndReplaceAllThenUndoInOneStep) {
  Open("foo bar foo\r\nfoo");
  HWND dialog = OpenDialog(IDM_SEARCH_REPLACE);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(OpenDialog(IDM_SEARCH_FIND), dialog);  // one dialog at a time
  SetText(dialog, kFindEdit, "foo");
  SetText(dialog, kReplaceEdit, "\x82\xA0");
  Press(dialog, kReplaceButton);
  EXPECT_EQ(DocumentLines(), (std::vector<std::string>{"\x82\xA0 bar foo", "foo"}));
  // The second foo stood at columns 8 to 11. Replacing three characters by one before it moves it
  // two to the left.
  EXPECT_EQ(Selection(), (std::vector<int>{6, 0, 9, 0}));  // the next one selected
  s->Send(mainWindow, WM_COMMAND, IDM_EDIT_UNDO);
  EXPECT_EQ(DocumentLines(), (std::vector<std::string>{"foo bar foo", "foo"}));

  // Puts the caret back at the start, because where the selection begins decides which matches are
  // replaced, as the tests further down show.
  s->Send(viewWindow, VM_GOTOLINE, 1, 1);
  Press(dialog, kReplaceAllButton);
  // Replace All closes the dialog itself.
  EXPECT_EQ(searchState.dialog, nullptr);
  EXPECT_EQ(DocumentLines(), (std::vector<std::string>{"\x82\xA0 bar \x82\xA0", "\x82\xA0"}));
  ASSERT_FALSE(ShownMessageBoxes().empty());
  // The message starts with the number of replacements: two on the first line and one on the
  // second.
  EXPECT_EQ(ShownMessageBoxes().back().text.substr(0, 1), "3");
  s->Send(mainWindow, WM_COMMAND, IDM_EDIT_UNDO);
  EXPECT_EQ(DocumentLines(), (std::vector<std::string>{"foo bar foo", "foo"}));
}

TEST_F(DialogScenario, ReplaceAllShowsTheBusyCursorUntilItsCountIsShown) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "foo \x82\xA0 foo\r\n";
  Open(text);
  HWND dialog = OpenDialog(IDM_SEARCH_REPLACE);
  SetText(dialog, kFindEdit, "foo");
  SetText(dialog, kReplaceEdit, "x");
  HCURSOR before = LoadCursorA(nullptr, IDC_IBEAM);
  s->Run([&] { SetCursor(before); });
  // The result is dropped on purpose: the call empties the record, so the list read later starts
  // with what Replace All did and not with the I-beam set above.
  TakeCursorChanges();
  HCURSOR atTheBox = nullptr;
  // The action runs while the message box is up and supplies its answer. Press returns after that,
  // too late to see which cursor the box had.
  QueueMessageBoxAction([&](const ShownMessageBox&) {
    atTheBox = ShownCursor();
    return IDOK;
  });
  Press(dialog, kReplaceAllButton);
  EXPECT_EQ(DocumentLines().front(), "x \x82\xA0 x");
  std::vector<HCURSOR> changes = TakeCursorChanges();
  // One change to the wait cursor and at least one back. Fatal, because front() must not be called
  // on an empty list.
  ASSERT_GE(changes.size(), 2u);
  EXPECT_EQ(changes.front(), LoadCursorA(nullptr, IDC_WAIT));
  // The answer comes with the cursor as it was before the work.
  EXPECT_EQ(atTheBox, before);
}

TEST_F(DialogScenario, ReplaceAllKeepsMatchCaseAsAsked) {
  Open("Foo foo");
  HWND dialog = OpenDialog(IDM_SEARCH_REPLACE);
  SetText(dialog, kFindEdit, "foo");
  SetText(dialog, kReplaceEdit, "x");
  s->Run([&] { CheckDlgButton(dialog, kMatchCase, BST_CHECKED); });
  Press(dialog, kReplaceAllButton);
  EXPECT_EQ(DocumentLines(), (std::vector<std::string>{"Foo x"}));
}

TEST_F(DialogScenario, SelectionStartingAtALineEndReplacesNothingBeforeIt) {
  Open("xa\r\naa\r\nax");
  // Select from the end of line 0 to column 1 of line 2.
  s->Send(viewWindow, VM_GOTOLINE, 1, 1);
  s->Run([] {
    viewState.anchorCol = 2;
    viewState.anchorLineNo = 0;
    viewState.caretCol = 1;
    viewState.caretLineNo = 2;
    viewState.caretLine = document.lastLine;
  });
  HWND dialog = OpenDialog(IDM_SEARCH_REPLACE);
  SetText(dialog, kFindEdit, "a");
  SetText(dialog, kReplaceEdit, "b");
  Press(dialog, kReplaceAllButton);
  EXPECT_EQ(DocumentLines(), (std::vector<std::string>{"xa", "bb", "bx"}));
}

TEST_F(DialogScenario, ReplaceAllFromALineEndThatReplacesNothingReportsWhereTheCaretIs) {
  Open("xa\r\nbb\r\ncc");
  // Select from the end of line 0 to the start of line 2.
  s->Run([] {
    viewState.anchorCol = 2;
    viewState.anchorLineNo = 0;
    viewState.caretCol = 0;
    viewState.caretLineNo = 2;
    viewState.caretLine = document.lastLine;
  });
  HWND dialog = OpenDialog(IDM_SEARCH_REPLACE);
  SetText(dialog, kFindEdit, "a");
  SetText(dialog, kReplaceEdit, "zzz");
  Press(dialog, kReplaceAllButton);
  EXPECT_EQ(DocumentLines(), (std::vector<std::string>{"xa", "bb", "cc"}));
  EXPECT_EQ(Selection(), (std::vector<int>{2, 0, 2, 0}));
  char position[64] = "";
  s->Run([&] { SendMessageA(statusBar, SB_GETTEXTA, 1, reinterpret_cast<LPARAM>(position)); });
  EXPECT_STREQ(position, " 1\x8D\x73 3\x8C\x85");  // " 1行 3桁"
  // Down keeps the caret's column.
  s->PressKey(VK_DOWN);
  EXPECT_EQ(Selection(), (std::vector<int>{2, 1, 2, 1}));
}

TEST_F(DialogScenario, FindMessageFromElsewhereIsIgnored) {
  Open("abc abc");
  // A structure that is not the one the program gave to its dialog. It is sent once with no dialog
  // open and once with one open; both times the text, the message boxes and the dialog must stay
  // as they were.
  FINDREPLACE forged{};
  forged.Flags = FR_REPLACEALL;
  forged.lpstrFindWhat = searchState.findWhat;
  // The text occurs twice in the document, so a message that was acted on would show in the lines.
  snprintf(searchState.findWhat, sizeof searchState.findWhat, "abc");
  s->Send(mainWindow, findReplaceMsg, 0, reinterpret_cast<LPARAM>(&forged));
  HWND dialog = OpenDialog(IDM_SEARCH_FIND);
  ASSERT_NE(dialog, nullptr);
  s->Send(mainWindow, findReplaceMsg, 0, reinterpret_cast<LPARAM>(&forged));
  EXPECT_EQ(DocumentLines(), (std::vector<std::string>{"abc abc"}));
  EXPECT_TRUE(ShownMessageBoxes().empty());
  EXPECT_EQ(searchState.dialog, dialog);
}

TEST_F(DialogScenario, SelectionSeedsTheFindDialog) {
  Open("one two");
  // Setting the columns is enough, as the document has a single line. Columns 4 to 7 hold the
  // second word.
  s->Run([] {
    viewState.anchorCol = 4;
    viewState.caretCol = 7;
  });
  HWND dialog = OpenDialog(IDM_SEARCH_FIND);
  char shown[64] = "";
  s->Run([&] { GetDlgItemTextA(dialog, kFindEdit, shown, sizeof shown); });
  EXPECT_STREQ(shown, "two");
  EXPECT_EQ(IsDlgButtonChecked(dialog, kMatchCase), static_cast<UINT>(BST_UNCHECKED));
}

TEST_F(DialogScenario, JumpTakesOnlyPositiveLineNumbers) {
  Open("a\r\nb\r\nc");
  Jump("2");
  // The typed number counts from 1, the view state from 0.
  EXPECT_EQ(viewState.caretLineNo, 1);
  Jump("5");  // past the end: the last line
  EXPECT_EQ(viewState.caretLineNo, 2);
  EXPECT_EQ(viewState.caretCol, 0);
  for (const char* ignored : {"", "0", "4294967297", "3000000000"}) {
    SCOPED_TRACE(ignored);
    // Starts from the middle line, so that a jump to the first or the last line would be noticed.
    s->Send(viewWindow, VM_GOTOLINE, 1, 2);
    Jump(ignored);
    EXPECT_EQ(viewState.caretLineNo, 1);
  }
  // A valid number with Cancel must leave the caret where it is.
  Jump("1", IDCANCEL);
  EXPECT_EQ(viewState.caretLineNo, 1);
}

}  // namespace
