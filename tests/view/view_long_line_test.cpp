// Typing and selecting at the far end of a long line: what the view paints and
// where it puts the caret must not depend on the places it remembers on the line.
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/view/view_fixture.h"
#include "document/line_places.h"

namespace {

// The parts of a drawing that show: text runs with their colour state, mark
// lines and highlight fills, each as one comparable line.
std::vector<std::string> Shown(const std::vector<DrawOp>& ops, int rowY) {
  std::vector<std::string> out;
  for (const DrawOp& op : ops) {
    std::string at = std::to_string(op.x) + "," + std::to_string(op.y);
    switch (op.kind) {
      case DrawOp::Kind::kText:
        if (op.y != rowY) break;
        out.push_back("text " + at + " " + op.bytes + " " + std::to_string(op.textColor) + " " +
                      std::to_string(op.bkMode) + " " + std::to_string(op.charExtra));
        break;
      case DrawOp::Kind::kLine:
        if (op.from.y < rowY || op.from.y >= rowY + kLh) break;
        out.push_back("line " + std::to_string(op.from.x) + "," + std::to_string(op.from.y) + "-" +
                      std::to_string(op.to.x) + "," + std::to_string(op.to.y) + " " + std::to_string(op.colour));
        break;
      case DrawOp::Kind::kFill:
        if (op.colour == GetSysColor(COLOR_WINDOW) || op.rect.top != rowY) break;  // erased background
        out.push_back("fill " + std::to_string(op.rect.left) + "-" + std::to_string(op.rect.right));
        break;
      case DrawOp::Kind::kScroll:
        break;
    }
  }
  return out;
}

// About 100 KB of text, pairs, tabs, full-width spaces and a tab that is the
// second byte of a pair.
std::string LongLine() {
  static const char* const pieces[] = {"abc", "\t", "\x8a\xbf\x8e\x9a", "\x81\x40", "x\t\t", "\x81\t", "\x88\x9f"};
  std::string text;
  for (size_t i = 0; text.size() < 100 * 1024; ++i) text += pieces[(i * 7 + i / 5) % 7];
  return text;
}

// Characters shown as text in the window on one row: start column -> bytes,
// with a mark for the highlight.
using Cells = std::map<int64_t, std::string>;

bool InWindow(int64_t col, int width) {
  return col + width > viewState.leftColumn && col < static_cast<int64_t>(viewState.leftColumn) + viewState.pageCols;
}

void PutCell(Cells& cells, int64_t col, const char* p, int width, bool highlighted) {
  if (InWindow(col, width)) cells[col] = std::string(p, static_cast<size_t>(width)) + (highlighted ? " hi" : "");
}

// What the text runs drawn on the row show.
Cells CellsDrawn(const std::vector<DrawOp>& ops, int rowY) {
  Cells cells;
  for (const DrawOp& op : ops) {
    if (op.kind != DrawOp::Kind::kText || op.y != rowY) continue;
    const int64_t first = viewState.leftColumn + op.x / kCw;
    for (size_t at = 0; at < op.bytes.size();) {
      const char* p = op.bytes.data() + at;
      const int width = IsDBCSLeadByte(static_cast<BYTE>(*p)) && at + 1 < op.bytes.size() ? 2 : 1;
      PutCell(cells, first + static_cast<int64_t>(at), p, width, op.bkMode == OPAQUE);
      at += static_cast<size_t>(width);
    }
  }
  return cells;
}

// What the caret line should show, character by character from its start:
// the text outside tabs and marked full-width spaces, highlighted between
// anchor and caret.
Cells CellsExpected() {
  Cells cells;
  const char* p = viewState.caretLine->text;
  const int selFrom = std::min(viewState.caretCol, viewState.anchorCol);
  const int selTo = std::max(viewState.caretCol, viewState.anchorCol);
  int64_t col = 0;
  for (int i = 0; i < viewState.caretLine->charCount; ++i) {
    const bool pair = IsDoubleByteAt(p);
    const bool wideSpace = pair && static_cast<BYTE>(p[0]) == 0x81 && static_cast<BYTE>(p[1]) == 0x40;
    int width = pair ? 2 : 1;
    if (*p == '\t') width = settings.tabCount - static_cast<int>(col % settings.tabCount);
    if (*p != '\t' && !(wideSpace && settings.showDbsp)) PutCell(cells, col, p, width, i >= selFrom && i < selTo);
    col += width;
    p += pair ? 2 : 1;
  }
  return cells;
}

class LongLineTest : public ViewScenario {
 protected:
  void SetUp() override {
    ViewScenario::SetUp();
    settings.tabCount = 4;
    settings.showTab = settings.showDbsp = settings.showCrlf = settings.showEof = 1;
  }

  // The caret row as painted again with the places remembered, and as painted
  // afresh without them.
  void ExpectCaretRowAsFresh(const std::string& what) {
    const int rowY = viewState.caretScreenRow * kLh;
    auto paintRow = [&] {
      scenario->ClearDrawing(viewWindow);
      Run([rowY] {
        RECT row = {0, rowY, viewState.clientWidth, rowY + kLh};
        InvalidateRect(viewWindow, &row, TRUE);
        UpdateWindow(viewWindow);
      });
      return Shown(scenario->Drawing(viewWindow), rowY);
    };
    std::vector<std::string> remembered = paintRow();
    Run([] { ForgetLinePlaces(); });
    std::vector<std::string> fresh = Shown(Repaint(), rowY);
    EXPECT_FALSE(fresh.empty()) << what;
    EXPECT_EQ(remembered, fresh) << what;
  }
};

TEST_F(LongLineTest, TypingAtTheEndPaintsAndPlacesTheCaretAsAFreshRepaint) {
  const std::string text = LongLine();
  Load({"top", text, "bottom"});
  Key(VK_DOWN);
  struct Step {
    const char* what;
    std::function<void()> act;
  } steps[] = {
      {"End", [&] { Key(VK_END); }},
      {"a letter", [&] { Char('x'); }},
      {"a kanji", [&] { Char(0x8a), Char(0xbf); }},
      {"a tab", [&] { Char('\t'); }},
      {"a full-width space", [&] { Char(0x81), Char(0x40); }},
      {"BackSpace", [&] { Char(8); }},
      {"Left", [&] { Key(VK_LEFT); }},
      {"a letter before the last character", [&] { Char('y'); }},
      {"End again", [&] { Key(VK_END); }},
      {"Shift+Left", [&] { Key(VK_LEFT, {true, false, false}); }},
      {"a selection from the line's middle", [&] {
         Run([] {
           viewState.anchorCol = viewState.caretLine->charCount / 2;
           viewState.anchorLineNo = viewState.caretLineNo;
           SendMessageA(viewWindow, VM_SCROLLCARET, 0, 0);
         });
       }},
      {"a letter over the selection", [&] { Char('z'); }},
      {"another tab width", [&] {
         settings.tabCount = 8;
         Run([] {
           SendMessageA(viewWindow, VM_SCROLLCARET, 0, 0);
           RefreshCaret(viewWindow);
         });
       }},
      {"a letter at tab width 8", [&] { Char('w'); }},
      {"a click in the middle of the row", [&] { scenario->Click(viewWindow, X(37), Y(viewState.caretScreenRow)); }},
      {"Up and Down back to the wanted column", [&] {
         Key(VK_UP);
         Key(VK_DOWN);
         EXPECT_EQ(viewState.caretCol, CharAtDisplayColumn(viewState.caretLine->text, viewState.desiredColumn));
       }},
  };
  for (const Step& step : steps) {
    scenario->ClearDrawing(viewWindow);
    step.act();
    const int rowY = viewState.caretScreenRow * kLh;
    std::vector<std::string> painted = Shown(scenario->Drawing(viewWindow), rowY);
    // The caret stands in view where the plain column count puts it.
    ExpectConsistent();
    EXPECT_GE(viewState.caretScreenCol, 0) << step.what;
    EXPECT_LT(viewState.caretScreenCol, viewState.pageCols) << step.what;
    EXPECT_GT(viewState.leftColumn, 0) << step.what;
    CaretView caret = ShownCaret();
    EXPECT_EQ(caret.x, viewState.caretScreenCol * kCw) << step.what;
    EXPECT_EQ(caret.y, viewState.caretScreenRow * kLh) << step.what;
    EXPECT_EQ(viewState.codeUnderCaret, CharCodeAt(viewState.caretLine, viewState.caretCol)) << step.what;
    // The row's last paint of the step, if it painted the row, is what a
    // fresh repaint draws.
    Run([] { ForgetLinePlaces(); });
    std::vector<DrawOp> repainted = Repaint();
    std::vector<std::string> fresh = Shown(repainted, rowY);
    EXPECT_EQ(CellsDrawn(repainted, rowY), CellsExpected()) << step.what;
    if (!painted.empty()) {
      ASSERT_GE(painted.size(), fresh.size()) << step.what;
      EXPECT_EQ(std::vector<std::string>(painted.end() - static_cast<long>(fresh.size()), painted.end()), fresh)
          << step.what;
    }
    ExpectCaretRowAsFresh(step.what);
  }
  EXPECT_EQ(DocumentLines()[1].substr(0, 10), text.substr(0, 10));
}

// Enter deep in a long line scrolls the view back to the new line's start; its
// undo and redo scroll to the middle again. After each, every row's last paint
// is what a fresh repaint draws, and the caret stands where the text puts it.
TEST_F(LongLineTest, EnterDeepInTheLineAndItsUndoPaintAsAFreshRepaint) {
  const std::string text = LongLine();
  Load({"top", text, "bottom"});
  PlaceCaret(document.firstLine->next->charCount / 2, 1);
  ASSERT_GT(viewState.leftColumn, 0);
  struct Step {
    const char* what;
    std::function<void()> act;
    int caretLineNo;
    bool scrolled;
  } steps[] = {
      {"Enter", [&] { Char('\r'); }, 2, false},
      {"undo", [&] { Command(IDM_EDIT_UNDO); }, 1, true},
      {"redo", [&] { Command(IDM_EDIT_REDO); }, 1, true},
      {"undo again", [&] { Command(IDM_EDIT_UNDO); }, 1, true},
  };
  for (const Step& step : steps) {
    scenario->ClearDrawing(viewWindow);
    const int leftBefore = viewState.leftColumn;
    step.act();
    const std::vector<DrawOp> painted = scenario->Drawing(viewWindow);
    ExpectConsistent();
    EXPECT_EQ(viewState.caretLineNo, step.caretLineNo) << step.what;
    EXPECT_EQ(viewState.leftColumn > 0, step.scrolled) << step.what;
    CaretView caret = ShownCaret();
    EXPECT_EQ(caret.x, viewState.caretScreenCol * kCw) << step.what;
    Run([] { ForgetLinePlaces(); });
    const std::vector<DrawOp> repainted = Repaint();
    for (int row = 0; row < 4; ++row) {
      const std::vector<std::string> last = Shown(painted, row * kLh);
      const std::vector<std::string> fresh = Shown(repainted, row * kLh);
      // A row the step did not paint keeps its picture, which is right only
      // when the view did not scroll sideways.
      if (last.empty()) {
        EXPECT_TRUE(fresh.empty() || viewState.leftColumn == leftBefore) << step.what << ", row " << row;
        continue;
      }
      ASSERT_GE(last.size(), fresh.size()) << step.what << ", row " << row;
      EXPECT_EQ(std::vector<std::string>(last.end() - static_cast<long>(fresh.size()), last.end()), fresh)
          << step.what << ", row " << row;
    }
  }
  EXPECT_EQ(DocumentLines()[1], text);
}

}  // namespace
