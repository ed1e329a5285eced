// What the view tells a screen reader, in the whole program: the text with one line
// end per line, caret and selection as character offsets, where characters are
// shown, the caret put from outside; and the names of the view and the bars.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/shell.h"
#include "document/fast_tab_width.h"
#include "platform/accessible.h"
#include "platform/headless/headless_window.h"
#include "platform/headless/scenario.h"
#include "platform/win32.h"
#include "settings/settings.h"
#include "view/view_state.h"
#include "view/wrap_rows.h"

namespace {

namespace fs = std::filesystem;
constexpr KeyModifiers kShift{true, false, false};

class ViewAccessible : public testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("ruvo-access-" + std::to_string(getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override {
    scenario.reset();
    fs::remove_all(folder);
  }
  void Start(const std::string& fileBytes) {
    std::string path = (folder / "a.txt").string();
    std::ofstream(path, std::ios::binary) << fileBytes;
    scenario = std::make_unique<Scenario>("\"" + path + "\"");
    view = scenario->FindWindowOfClass("ruvo client");
    ASSERT_NE(view, nullptr);
    scenario->Focus(view);
    answers = AccessibleTextOf(view);
    ASSERT_NE(answers, nullptr);
  }
  std::pair<int, int> Selection() {
    int anchor = -1, caret = -1;
    answers->selection(view, &anchor, &caret);
    return {anchor, caret};
  }

  fs::path folder;
  std::unique_ptr<Scenario> scenario;
  HWND view = nullptr;
  const AccessibleTextAnswers* answers = nullptr;
};

// "あい" / "x" + a lone lead byte / "" / "tab\there"
const std::string kFile = "\x82\xA0\x82\xA2\r\nx\x82\r\n\r\ntab\there";

TEST_F(ViewAccessible, TextHasOneLineEndPerLineAndOffsetsCountCharacters) {
  Start(kFile);
  EXPECT_EQ(answers->text(view), "\x82\xA0\x82\xA2\nx\x82\n\ntab\there");
  EXPECT_EQ(Selection(), (std::pair<int, int>{0, 0}));
  scenario->PressKey(VK_DOWN);
  scenario->PressKey(VK_END);  // after the lone lead byte: "あい\n" is 3 characters, "x?" 2
  EXPECT_EQ(Selection(), (std::pair<int, int>{5, 5}));
  scenario->PressKey(VK_LEFT, kShift);
  EXPECT_EQ(Selection(), (std::pair<int, int>{5, 4}));
  scenario->PressKey(VK_DOWN, kShift);
  scenario->PressKey(VK_DOWN, kShift);
  EXPECT_EQ(Selection(), (std::pair<int, int>{5, 8}));
}

TEST_F(ViewAccessible, CellsAreWhereTheCharactersAreDrawn) {
  Start(kFile);
  int w = viewState.charWidth, h = viewState.lineHeight;
  int tab = CurrentTabWidth();
  struct Case {
    int offset;
    RECT cell;
  } cases[] = {
      {0, {0, 0, 2 * w, h}},              // a double-byte character takes two columns
      {1, {2 * w, 0, 4 * w, h}},
      {2, {4 * w, 0, 5 * w, h}},          // the line's end
      {3, {0, h, w, 2 * h}},
      {10, {3 * w, 3 * h, 4 * w, 4 * h}},  // the tab starts at column 3
      {11, {tab * w, 3 * h, (tab + 1) * w, 4 * h}},  // and the next character is at the tab stop
  };
  for (const Case& c : cases) {
    // The point in the middle of the cell finds the character again.
    EXPECT_EQ(answers->offsetAt(view, POINT{(c.cell.left + c.cell.right) / 2, (c.cell.top + c.cell.bottom) / 2}),
              c.offset)
        << "offset " << c.offset;
    RECT cell = answers->characterCell(view, c.offset);
    EXPECT_EQ((std::vector<LONG>{cell.left, cell.top, cell.right, cell.bottom}),
              (std::vector<LONG>{c.cell.left, c.cell.top, c.cell.right, c.cell.bottom}))
        << "offset " << c.offset;
  }
}

TEST_F(ViewAccessible, WrappedCellsAreOnTheRowsTheCharactersAreDrawnOn) {
  std::string kana;
  for (int i = 0; i < 200; ++i) kana += "\x82\xA0";
  const int saved = settings.wrapLines;
  settings.wrapLines = 1;
  Start(kana + "\r\nnext");
  const int w = viewState.charWidth, h = viewState.lineHeight;
  const auto rows = BreakRows(kana.data(), static_cast<uint32_t>(kana.size()), CurrentTabWidth(), viewState.pageCols);
  ASSERT_GE(rows.size(), 3u);
  const int r1 = rows[1].charIndex, r2 = rows[2].charIndex;
  const int rowsShown = static_cast<int>(rows.size());
  struct Case {
    int offset;
    RECT cell;
  } cases[] = {
      {0, {0, 0, 2 * w, h}},
      {r1, {0, h, 2 * w, 2 * h}},
      {r1 + 3, {6 * w, h, 8 * w, 2 * h}},
      {r2, {0, 2 * h, 2 * w, 3 * h}},
      {201, {0, rowsShown * h, w, (rowsShown + 1) * h}},  // "next" on the row below the paragraph
  };
  for (const Case& c : cases) {
    EXPECT_EQ(answers->offsetAt(view, POINT{(c.cell.left + c.cell.right) / 2, (c.cell.top + c.cell.bottom) / 2}),
              c.offset)
        << "offset " << c.offset;
    RECT cell = answers->characterCell(view, c.offset);
    EXPECT_EQ((std::vector<LONG>{cell.left, cell.top, cell.right, cell.bottom}),
              (std::vector<LONG>{c.cell.left, c.cell.top, c.cell.right, c.cell.bottom}))
        << "offset " << c.offset;
  }
  settings.wrapLines = saved;
}

TEST_F(ViewAccessible, NoCharacterIsFoundBelowTheLastLineOrOutsideTheView) {
  Start(kFile);
  EXPECT_EQ(answers->offsetAt(view, POINT{1, 10 * viewState.lineHeight}), -1);
  EXPECT_EQ(answers->offsetAt(view, POINT{-1, 1}), -1);
  // Beyond a line's end: the line's end.
  EXPECT_EQ(answers->offsetAt(view, POINT{20 * viewState.charWidth, 1}), 2);
}

TEST_F(ViewAccessible, SelectingFromOutsideMovesTheCaretAndClampsToTheDocument) {
  Start(kFile);
  scenario->Run([&] { answers->select(view, 1, 4); });
  EXPECT_EQ(Selection(), (std::pair<int, int>{1, 4}));
  EXPECT_EQ(viewState.caretLineNo, 1);
  EXPECT_EQ(viewState.caretCol, 1);
  EXPECT_EQ(viewState.anchorLineNo, 0);
  EXPECT_EQ(viewState.anchorCol, 1);
  // Past the end and before the start: the document's ends.
  scenario->Run([&] { answers->select(view, -5, 1000); });
  EXPECT_EQ(Selection(), (std::pair<int, int>{0, 15}));
  // The caret shown follows: the next typing goes there.
  scenario->Run([&] { answers->select(view, 3, 3); });
  scenario->Type("z");
  EXPECT_EQ(answers->text(view), "\x82\xA0\x82\xA2\nzx\x82\n\ntab\there");
}

TEST_F(ViewAccessible, TheViewAndTheBarsHaveNamesAndTheButtonsTheirTips) {
  Start("a");
  EXPECT_EQ(AccessibleNameOf(view), "\x96{\x95\xB6");  // 本文
  EXPECT_EQ(AccessibleBarOf(toolBar), AccessibleBar::kToolBar);
  EXPECT_EQ(AccessibleBarOf(statusBar), AccessibleBar::kStatusBar);
  EXPECT_EQ(AccessibleBarOf(view), AccessibleBar::kNone);
  EXPECT_FALSE(AccessibleNameOf(toolBar).empty());
  EXPECT_FALSE(AccessibleNameOf(statusBar).empty());
  std::vector<AccessiblePart> buttons = AccessiblePartsOf(toolBar);
  ASSERT_GE(buttons.size(), 2u);
  EXPECT_EQ(buttons[1].name, "\x8AJ\x82\xAD");  // 開く
  EXPECT_TRUE(buttons[1].button);
  EXPECT_GT(buttons[1].rect.right, buttons[1].rect.left);
  std::vector<AccessiblePart> parts = AccessiblePartsOf(statusBar);
  ASSERT_GE(parts.size(), 2u);
  EXPECT_NE(parts[1].name.find("1\x8Ds"), std::string::npos);  // "1行"
  EXPECT_FALSE(parts[1].button);
}

}  // namespace
