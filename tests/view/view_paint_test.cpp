/*
 * Checks what the view draws by turning recorded drawing operations into short strings and
 * comparing them, in order, with hand-built lists. Describe() makes the strings from a drawing,
 * while L(), Fill() and the mark helpers build the expected ones in the same format, so a change
 * on one side needs the same change on the other. Cases() feeds combinations of marks and
 * selection to the parameterized test; the other tests cover a partial repaint and a very long
 * line. Selections are written straight into viewState and followed by VM_SCROLLCARET.
 */
#include <string>
#include <vector>

#include "tests/view/view_fixture.h"
#include "view/view_paint.h"
#include "tests/support/case_name.h"

namespace {

using Ops = std::vector<std::string>;

std::string Pt(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

// A compact, ordered description of a drawing: text runs with their colour
// state, highlight fills and mark lines with their colour.
Ops Describe(const std::vector<DrawOp>& ops) {
  Ops out;
  for (const DrawOp& op : ops) {
    switch (op.kind) {
      case DrawOp::Kind::kText: {
        bool hi = op.bkMode == OPAQUE && op.textColor == GetSysColor(COLOR_HIGHLIGHTTEXT) &&
                  op.bkColor == GetSysColor(COLOR_HIGHLIGHT);
        bool lo = op.bkMode == TRANSPARENT && op.textColor == GetSysColor(COLOR_WINDOWTEXT);
        out.push_back("text " + Pt(op.x, op.y) + " " + op.bytes + (hi ? " hi" : lo ? " lo" : " ??"));
        break;
      }
      case DrawOp::Kind::kFill:
        if (op.colour == GetSysColor(COLOR_WINDOW)) break;  // the erased background
        out.push_back("fill " + Pt(op.rect.left, op.rect.top) + "-" + Pt(op.rect.right, op.rect.bottom));
        break;
      case DrawOp::Kind::kLine:
        out.push_back("line " + Pt(op.from.x, op.from.y) + "-" + Pt(op.to.x, op.to.y) +
                      (op.colour == settings.markColor ? " mark" : op.colour == InvertColor(settings.markColor) ? " inv" : " ??"));
        break;
      case DrawOp::Kind::kScroll:
        break;
    }
  }
  return out;
}

void Add(Ops& ops, std::initializer_list<std::string> more) { ops.insert(ops.end(), more); }
std::string L(int x1, int y1, int x2, int y2, const char* c) {
  return "line " + Pt(x1, y1) + "-" + Pt(x2, y2) + " " + c;
}
// w is in pixels and the height is a full row: Fill(56, 0, 16) gives "fill 56,0-72,16".
std::string Fill(int x, int y, int w) { return "fill " + Pt(x, y) + "-" + Pt(x + w, y + kLh); }

// The mark shapes on a cell of width w at (x, y), 16 pixels high.
void Tab(Ops& ops, int x, int y, int w, const char* c) {
  // An arrow pointing right, shaft first. A tab at x 8, 24 wide, gives 9,8 to 30,8 and then two
  // strokes from the tip back to 26,4 and 26,12.
  Add(ops, {L(x + 1, y + 8, x + w - 2, y + 8, c), L(x + w - 2, y + 8, x + w - 6, y + 4, c),
            L(x + w - 2, y + 8, x + w - 6, y + 12, c)});
}
void LineEnd(Ops& ops, int x, int y, const char* c) {
  // An arrow pointing down, stem first, then the two strokes from its tip. The order counts
  // because the lists are compared element by element.
  Add(ops, {L(x + 4, y + 1, x + 4, y + 14, c), L(x + 4, y + 14, x, y + 10, c),
            L(x + 4, y + 14, x + 8, y + 10, c)});
}
void Eof(Ops& ops, int x, int y, const char* c) {
  Add(ops, {L(x + 7, y + 8, x + 1, y + 8, c), L(x + 1, y + 8, x + 5, y + 4, c),
            L(x + 1, y + 8, x + 5, y + 12, c)});
}
void Box(Ops& ops, int x, int y, int w, const char* c) {
  // Runs clockwise from the top left, one pixel inside the cell: at x 56 and width 16 the sides
  // stand at 57 and 70.
  Add(ops, {L(x + 1, y + 1, x + w - 2, y + 1, c), L(x + w - 2, y + 1, x + w - 2, y + 14, c),
            L(x + w - 2, y + 14, x + 1, y + 14, c), L(x + 1, y + 14, x + 1, y + 1, c)});
}

// a TAB b あ (82 A0) full-width space (81 40) c / empty line / xyz
const std::vector<std::string> kDocument = {"a\tb\x82\xa0\x81\x40" "c", "", "xyz"};

struct PaintCase {
  const char* name;
  bool tab, crlf, eof, dbsp, selection;
  Ops expected;
};
// googletest finds this overload through the parameter's type and uses it when it prints a case.
inline void PrintTo(const PaintCase& c, std::ostream* out) { PrintCaseName(c, out); }

std::vector<PaintCase> Cases() {
  std::vector<PaintCase> cases;
  {
    // Positions are columns times eight pixels: tab at 8, b at 32, full-width space at 56, c at
    // 72, line end at 80. The marked space breaks the text run between あ and c. The last line ends
    // with Eof() instead of LineEnd().
    Ops o = {"text 0,0 a lo"};
    Tab(o, 8, 0, 24, "mark");
    o.push_back("text 32,0 b\x82\xa0 lo");
    Box(o, 56, 0, 16, "mark");
    o.push_back("text 72,0 c lo");
    LineEnd(o, 80, 0, "mark");
    LineEnd(o, 0, 16, "mark");
    o.push_back("text 0,32 xyz lo");
    Eof(o, 24, 32, "mark");
    cases.push_back({"all marks", true, true, true, true, false, o});
  }
  {
    // Without its mark the full-width space is drawn as text, so b to c is one run. The tab draws
    // nothing but still pushes b to 32, and the empty line leaves no entry.
    Ops o = {"text 0,0 a lo", "text 32,0 b\x82\xa0\x81\x40" "c lo", "text 0,32 xyz lo"};
    cases.push_back({"no marks", false, false, false, false, false, o});
  }
  {
    // Selection from (2, 0), the b, to (1, 2), after the x.
    Ops o = {"text 0,0 a lo"};
    Tab(o, 8, 0, 24, "mark");
    o.push_back("text 32,0 b\x82\xa0 hi");
    // The marked space is not part of a text run, so its highlight is a separate fill. It must
    // come before the box, or it would paint over it.
    o.push_back(Fill(56, 0, 16));
    Box(o, 56, 0, 16, "inv");
    o.push_back("text 72,0 c hi");
    // A selected line break shows as one highlighted column, 8 pixels wide, on the empty line too.
    o.push_back(Fill(80, 0, 8));
    LineEnd(o, 80, 0, "inv");
    o.push_back(Fill(0, 16, 8));
    LineEnd(o, 0, 16, "inv");
    o.push_back("text 0,32 x hi");
    o.push_back("text 8,32 yz lo");
    Eof(o, 24, 32, "mark");
    cases.push_back({"selection with marks", true, true, true, true, true, o});
  }
  {
    // The line breaks keep their fills though their marks are off; the space lies inside the
    // highlighted run and needs none.
    Ops o = {"text 0,0 a lo", "text 32,0 b\x82\xa0\x81\x40" "c hi", Fill(80, 0, 8), Fill(0, 16, 8),
             "text 0,32 x hi", "text 8,32 yz lo"};
    cases.push_back({"selection without marks", false, false, false, false, true, o});
  }
  return cases;
}

// GetParam() may be called only in the TEST_P body; the TEST_F cases borrow the fixture without a
// parameter.
class PaintTest : public ViewScenario, public testing::WithParamInterface<PaintCase> {};

TEST_P(PaintTest, DrawsRunsMarksAndSelectionOnTheGrid) {
  const PaintCase& c = GetParam();
  settings.tabCount = 4;
  settings.showTab = c.tab;
  settings.showCrlf = c.crlf;
  settings.showEof = c.eof;
  settings.showDbsp = c.dbsp;
  Load(kDocument);
  if (c.selection) {
    Run([] {
      // Character 2 is the b, because the tab counts as one character whatever its width.
      viewState.anchorCol = 2;
      viewState.anchorLineNo = 0;
      viewState.caretLine = document.lastLine;
      viewState.caretCol = 1;
      viewState.caretLineNo = 2;
      SendMessageA(viewWindow, VM_SCROLLCARET, 0, 0);
    });
  }
  EXPECT_EQ(Describe(Repaint()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Marks, PaintTest, testing::ValuesIn(Cases()), CaseName());

TEST_F(PaintTest, SelectionScrolledPartlyOutStaysHighlightedOnTheRowsRepainted) {
  settings.showCrlf = settings.showEof = settings.showTab = settings.showDbsp = 0;
  std::vector<std::string> lines;
  for (int i = 0; i < 60; ++i) lines.push_back("line" + std::to_string(i));
  Load(lines);
  // Select from line 2 to line 40, then scroll the start out at the top.
  Run([] {
    viewState.anchorCol = 1;
    viewState.anchorLineNo = 2;
    viewState.caretLine = LineAt(40);
    viewState.caretLineNo = 40;
    viewState.caretCol = 2;
    SendMessageA(viewWindow, VM_SCROLLCARET, 0, 0);
  });
  ASSERT_EQ(viewState.topLineNo, 11);
  scenario->ClearDrawing(viewWindow);
  Run([] {
    RECT lower = {0, 20 * kLh, kViewCols * kCw, 22 * kLh - 1};
    InvalidateRect(viewWindow, &lower, TRUE);
    UpdateWindow(viewWindow);
  });
  Ops drawn = Describe(scenario->Drawing(viewWindow));
  EXPECT_EQ(drawn, (Ops{"text 0,320 line31 hi", Fill(48, 320, 8), "text 0,336 line32 hi", Fill(48, 336, 8)}));
}

TEST_F(PaintTest, ALongLineDrawsOnlyWhatTheWindowShows) {
  settings.showCrlf = settings.showEof = settings.showTab = settings.showDbsp = 0;
  Load({std::string(5000, 'x') + "END"});
  Ops drawn = Describe(Repaint());
  // One run, cut to the window's columns, although the line holds 5003 characters.
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0], "text 0,0 " + std::string(kViewCols, 'x') + " lo");
  // Scrolled to the end, the text starts where the window does.
  Run([] {
    viewState.caretCol = viewState.caretLine->charCount;
    SendMessageA(viewWindow, VM_SCROLLCARET, 0, 0);
  });
  EXPECT_EQ(PictureRowText(viewWindow, 0).substr(PictureRowText(viewWindow, 0).size() - 3), "END");
  // The three colour bytes are complemented, FF - C0 = 3F, and the top byte stays zero.
  EXPECT_EQ(InvertColor(0x00C0C0C0), 0x003F3F3Fu);
}

}  // namespace
