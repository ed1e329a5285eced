// The view inside the whole program: keys and accelerators through the main
// window, the clipboard, the input method and a save.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/shell.h"
#include "document/document.h"
#include "platform/headless/headless_window.h"
#include "platform/headless/scenario.h"
#include "platform/headless/ui_script.h"
#include "resources/resource.h"
#include "platform/win32.h"
#include "settings/settings.h"
#include "tests/document/document_lines.h"
#include "view/view_state.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
constexpr KeyModifiers kShift{true, false, false};
constexpr KeyModifiers kCtrl{false, true, false};

// Runs the whole program on a real file in a temporary folder. The process id in the folder's name
// keeps test processes running at the same time apart.
class ProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("ruvo-view-" + std::to_string(getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override {
    // Ends the program before the folder with its open document is removed.
    scenario.reset();
    fs::remove_all(folder);
  }
  // Writes the file before the program starts, and quotes its path so that blanks do not split the
  // argument. The view needs the focus, since keys are pressed through the scenario and not sent
  // to a window. A failed ASSERT leaves only this function, not the calling test.
  void Start(const std::string& fileBytes) {
    path = (folder / "notes.txt").string();
    std::ofstream(path, std::ios::binary) << fileBytes;
    scenario = std::make_unique<Scenario>("\"" + path + "\"");
    view = scenario->FindWindowOfClass("ruvo client");
    ASSERT_NE(view, nullptr);
    scenario->Focus(view);
  }
  std::string FileBytes() const {
    // Binary mode keeps line ends as stored, so the tests compare exact bytes.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Key(int vk, KeyModifiers modifiers = {}) { scenario->PressKey(vk, modifiers); }

  fs::path folder;
  std::string path;
  std::unique_ptr<Scenario> scenario;
  HWND view = nullptr;
};

TEST_F(ProgramTest, TypingIndentingAndOverwritingThenSavingGivesTheseBytes) {
  Start("\x8a\xbf" "first\r\n");  // 漢first and an empty last line
  scenario->Run([] { settings.autoIndent = 1; });
  Key(VK_END, kCtrl);
  Key(VK_TAB);
  scenario->Type("one");
  Key(VK_RETURN);  // auto-indent copies the tab
  scenario->Type("tw\x82\xa8");  // twお
  // A single byte over the double-byte 漢 and back.
  Key(VK_HOME, kCtrl);
  Key(VK_INSERT);
  scenario->Type("x");
  // Overwriting the two-byte character with one byte leaves a blank in its second column, so
  // "first" does not move. Typing the wide character back at column 0 then takes both columns.
  EXPECT_EQ(DocumentLines()[0], "x first");
  Key(VK_HOME);
  scenario->Type("\x8a\xbf");
  EXPECT_EQ(DocumentLines()[0], "\x8a\xbf" "first");
  Key(VK_INSERT);
  // Lines 1 and 2 indented as a block.
  Key(VK_DOWN);
  Key(VK_HOME);
  Key(VK_DOWN, kShift);
  Key(VK_END, kShift);
  Key(VK_TAB);
  EXPECT_EQ(DocumentLines(), (Lines{"\x8a\xbf" "first", "\t\tone", "\t\ttw\x82\xa8"}));
  Key('S', kCtrl);
  EXPECT_EQ(FileBytes(), "\x8a\xbf" "first\r\n\t\tone\r\n\t\ttw\x82\xa8");
  EXPECT_EQ(scenario->Caption(mainWindow).find("(\x8d\x58\x90\x56)"), std::string::npos);
}

// Ctrl+End drops the selection left by select-all, so Return and the paste add to the text instead
// of replacing it.
TEST_F(ProgramTest, CutCopyAndPasteWithTheAcceleratorsRoundTrip) {
  Start("alpha\r\nbeta\r\ngamma");
  Key('A', kCtrl);
  Key('C', kCtrl);
  Key(VK_END, kCtrl);
  Key(VK_RETURN);
  Key('V', kCtrl);
  EXPECT_EQ(DocumentLines(), (Lines{"alpha", "beta", "gamma", "alpha", "beta", "gamma"}));
  // Cut from the middle of line 1 to the middle of line 4, then undo the cut.
  scenario->Run([] {
    viewState.caretLine = LineAt(1);
    viewState.caretLineNo = 1;
    viewState.caretCol = viewState.anchorCol = 2;
    viewState.anchorLineNo = 1;
    viewState.desiredColumn = 2;
  });
  for (int i = 0; i < 3; ++i) Key(VK_DOWN, kShift);
  Key('X', kCtrl);
  EXPECT_EQ(DocumentLines(), (Lines{"alpha", "beta", "gamma"}));
  Key(VK_END, kCtrl);
  Key('V', kCtrl);
  EXPECT_EQ(DocumentLines(), (Lines{"alpha", "beta", "gammata", "gamma", "alpha", "be"}));
  Key('Z', kCtrl);
  Key('Z', kCtrl);
  EXPECT_EQ(DocumentLines(), (Lines{"alpha", "beta", "gamma", "alpha", "beta", "gamma"}));
}

TEST_F(ProgramTest, AnImeCompositionIsOneUndoStep) {
  Start("[]");
  Key(VK_RIGHT);
  // Three characters, six bytes, arrive as one commit. A single undo must remove them all and a
  // single redo bring them all back.
  scenario->ImeCommit("\x93\xfa\x96\x7b\x8c\xea");  // 日本語
  EXPECT_EQ(DocumentLines(), (Lines{"[\x93\xfa\x96\x7b\x8c\xea]"}));
  Key('Z', kCtrl);
  EXPECT_EQ(DocumentLines(), (Lines{"[]"}));
  Key('Y', kCtrl);
  EXPECT_EQ(DocumentLines(), (Lines{"[\x93\xfa\x96\x7b\x8c\xea]"}));
}

TEST_F(ProgramTest, TheRightButtonOpensTheEditMenuWhoseCommandReachesTheView) {
  Start("one\r\ntwo");
  // The choice is queued first because the menu takes its answer while the click is being handled.
  scenario->Run([] { QueuePopupChoice(IDM_EDIT_SELECT_ALL); });
  scenario->RightClick(view, 20, 20);
  ASSERT_FALSE(TrackedPopups().empty());
  EXPECT_EQ(TrackedPopups().back().popup, editMenu);
  EXPECT_EQ(TrackedPopups().back().owner, mainWindow);
  // Select-all puts the anchor at the document's end and the caret at its start.
  EXPECT_EQ(viewState.anchorLineNo, 1);
  EXPECT_EQ(viewState.anchorCol, 3);
  EXPECT_EQ(viewState.caretLineNo, 0);
}

// Ctrl+W wraps long lines; the View menu shows it checked, and the status bar
// keeps counting document lines and columns.
TEST_F(ProgramTest, CtrlWWrapsLongLinesAndTheStatusBarCountsDocumentColumns) {
  std::string line;
  for (int i = 0; i < 60; ++i) line += "word ";
  // 60 times five characters is a line of 300 columns, long enough to fill more than two rows.
  Start(line + "\r\nnext");
  ASSERT_EQ(settings.wrapLines, 0);
  Key('W', kCtrl);
  EXPECT_EQ(settings.wrapLines, 1);
  // Opening pop-up 2 and closing it again comes before each look at the check mark, so the mark is
  // read as a user would see it.
  scenario->Run([] { OpenMenuBarPopup(mainWindow, 2); CloseMenu(mainWindow); });
  EXPECT_TRUE(GetMenuState(GetMenu(mainWindow), IDM_VIEW_WRAP, MF_BYCOMMAND) & MF_CHECKED);
  Key(VK_DOWN);
  Key(VK_DOWN);
  // Two steps down move by rows: the caret is on the third row but still in the first document
  // line.
  EXPECT_EQ(viewState.caretLineNo, 0);
  EXPECT_EQ(viewState.caretScreenRow, 2);
  char expected[64] = "";
  char shown[64] = "";
  scenario->Run([&] {
    char format[32] = "";
    LoadStringA(appInstance, IDS_CARET_POSITION, format, sizeof format);
    std::snprintf(expected, sizeof expected, format, 1, viewState.caretCol + 1);
    SendMessageA(statusBar, SB_GETTEXTA, 1, reinterpret_cast<LPARAM>(shown));
  });
  // The caret column exceeds a row's width, so a status bar counting within the row would show a
  // different number.
  EXPECT_GT(viewState.caretCol, viewState.pageCols);
  EXPECT_STREQ(shown, expected);
  const int caretCol = viewState.caretCol;
  Key('W', kCtrl);
  EXPECT_EQ(settings.wrapLines, 0);
  EXPECT_EQ(viewState.caretCol, caretCol);
  scenario->Run([] { OpenMenuBarPopup(mainWindow, 2); CloseMenu(mainWindow); });
  EXPECT_FALSE(GetMenuState(GetMenu(mainWindow), IDM_VIEW_WRAP, MF_BYCOMMAND) & MF_CHECKED);
}

TEST_F(ProgramTest, AProgramStartedWithWrappingOnShowsRowsAtOnce) {
  std::string line;
  for (int i = 0; i < 60; ++i) line += "word ";
  // The settings are global and outlive the scenario, so the value is put back at the end.
  const int saved = settings.wrapLines;
  settings.wrapLines = 1;
  Start(line + "\r\nnext");
  Key(VK_DOWN);
  EXPECT_EQ(viewState.caretLineNo, 0);
  EXPECT_EQ(viewState.caretScreenRow, 1);
  const std::string first = PictureRowText(view, 0);
  const std::string second = PictureRowText(view, kHeadlessLineHeight);
  ASSERT_FALSE(first.empty());
  EXPECT_LT(first.size(), line.size());
  // The two drawn rows together must be the start of the line, with nothing lost or repeated at
  // the break.
  EXPECT_EQ(line.compare(0, first.size() + second.size(), first + second), 0);
  // The document column is the length of the row above plus the column on screen: a first row of
  // 75 bytes and screen column 0 would give 75.
  EXPECT_EQ(viewState.caretCol, static_cast<int>(first.size()) + viewState.caretScreenCol);
  settings.wrapLines = saved;
}

}  // namespace
