// The view with long lines wrapped: what each row shows, the caret by rows,
// clicks, editing at a row break and turning the option on and off.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/sjis_model.h"
#include "tests/view/view_fixture.h"
#include "view/wrap_cache.h"
#include "view/wrap_rows.h"

namespace {

using Pos = std::vector<int>;

// あいうえお、「かき」wordN followed by a space, twelve times: some 300 columns
// of kana, punctuation, brackets and ASCII words.
std::string Paragraph() {
  std::string p;
  for (int i = 0; i < 12; ++i)
    p += std::string("\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8\x81\x41\x81\x75\x82\xa9\x82\xab\x81\x76") + "word" +
         std::to_string(i) + " ";
  return p;
}

// A line of n hiragana あ.
std::string Kana(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "\x82\xa0";
  return s;
}

std::vector<ColumnPlace> RowsOfText(const std::string& text) {
  // The window's columns less the vertical scroll bar's, when it shows.
  return BreakRows(text.data(), static_cast<uint32_t>(text.size()), 4, viewState.pageCols);
}

// The bytes row r of the text shows.
std::string RowBytes(const std::string& text, const std::vector<ColumnPlace>& rows, size_t r) {
  const size_t end = r + 1 < rows.size() ? rows[r + 1].byte : text.size();
  return text.substr(rows[r].byte, end - rows[r].byte);
}

// The character whose cell holds `column` columns into row r (tab-free text),
// or the row's end: the start of the next row, or the end of the text.
int CharInRow(const std::string& text, const std::vector<ColumnPlace>& rows, size_t r, int column) {
  const size_t end = r + 1 < rows.size() ? rows[r + 1].byte : text.size();
  int index = rows[r].charIndex;
  int at = 0;
  for (size_t i = rows[r].byte; i < end; ++index) {
    const size_t size = ModelCharSize(text, i);
    if (at + static_cast<int>(size) > column) return index;
    at += static_cast<int>(size);
    i += size;
  }
  return index;
}

std::string LineText(int lineNo) {
  const LineNode* line = LineAt(lineNo);
  return std::string(line->text, line->byteLength);
}

class WrapTest : public ViewScenario {
 protected:
  void SetUp() override {
    ViewScenario::SetUp();
    settings.tabCount = 4;
    settings.wrapLines = 1;
  }
  void Place(int col, int lineNo) { PlaceCaret(col, lineNo); }
  // Every screen row from the top shows the rows of the document's lines.
  void ExpectRowsShown(int fromLine = 0, size_t fromRow = 0) {
    // The text runs of one fresh repaint, row by row, left to right.
    std::vector<std::vector<std::pair<int, std::string>>> runs(kViewRows + 1);
    for (const DrawOp& op : Repaint())
      if (op.kind == DrawOp::Kind::kText && op.y >= 0 && op.y / kLh <= kViewRows)
        runs[op.y / kLh].push_back({op.x, op.bytes});
    auto rowText = [&](int row) {
      std::sort(runs[row].begin(), runs[row].end());
      std::string text;
      for (const auto& run : runs[row]) text += run.second;
      return text;
    };
    int screenRow = 0;
    for (int n = fromLine; n < document.lineCount && screenRow < kViewRows; ++n) {
      const std::string text = LineText(n);
      const auto rows = RowsOfText(text);
      for (size_t r = n == fromLine ? fromRow : 0; r < rows.size() && screenRow < kViewRows; ++r, ++screenRow)
        EXPECT_EQ(rowText(screenRow), RowBytes(text, rows, r))
            << "line " << n << " row " << r;
    }
  }
  // The caret shows where its character stands on its row.
  void ExpectCaretCell(int screenCol, int screenRow) {
    const CaretView caret = ShownCaret();
    EXPECT_EQ(caret.x, screenCol * kCw);
    EXPECT_EQ(caret.y, screenRow * kLh);
    EXPECT_EQ(viewState.caretScreenCol, screenCol);
    EXPECT_EQ(viewState.caretScreenRow, screenRow);
  }
};

TEST_F(WrapTest, EachRowShowsItsPartOfTheLineAndOnlyTheLineEndHasAMark) {
  const std::string p = Paragraph();
  Load({p, "next"});
  const auto rows = RowsOfText(p);
  ASSERT_GE(rows.size(), 4u);
  ExpectRowsShown();
  EXPECT_EQ(PictureRowText(viewWindow, static_cast<int>(rows.size()) * kLh), "next");
  // Marks are drawn as lines: none on a row that a break ends.
  std::vector<int> marksOnRow(rows.size() + 1);
  for (const DrawOp& op : Repaint())
    if (op.kind == DrawOp::Kind::kLine && op.from.y / kLh < static_cast<int>(marksOnRow.size()))
      ++marksOnRow[op.from.y / kLh];
  for (size_t r = 0; r + 1 < rows.size(); ++r) EXPECT_EQ(marksOnRow[r], 0) << "row " << r;
  EXPECT_GT(marksOnRow[rows.size() - 1], 0);
  const ScrollBarView horizontal = ShownScrollBar(viewWindow, SB_HORZ);
  EXPECT_FALSE(horizontal.shown);
}

TEST_F(WrapTest, UpAndDownGoByRowsKeepingTheColumn) {
  const std::string p = Paragraph();
  Load({"top", p, "end"});
  const auto rows = RowsOfText(p);
  Place(2, 0);
  Run([] { viewState.desiredColumn = 7; });
  for (size_t r = 0; r < rows.size(); ++r) {
    Key(VK_DOWN);
    EXPECT_EQ(Caret(), (Pos{CharInRow(p, rows, r, 7), 1})) << "row " << r;
    EXPECT_EQ(viewState.caretScreenRow, static_cast<int>(r) + 1);
  }
  Key(VK_DOWN);
  EXPECT_EQ(Caret(), (Pos{3, 2}));
  for (size_t r = rows.size(); r-- > 0;) {
    Key(VK_UP);
    EXPECT_EQ(Caret(), (Pos{CharInRow(p, rows, r, 7), 1})) << "row " << r;
  }
  Key(VK_UP);
  EXPECT_EQ(Caret(), (Pos{3, 0}));
}

TEST_F(WrapTest, HomeAndEndGoToTheRowsEndsAndASecondHomeToTheLineStart) {
  const std::string p = Paragraph();
  Load({p});
  const auto rows = RowsOfText(p);
  const int rowWidth = static_cast<int>(rows[3].column - rows[2].column);
  Place(CharInRow(p, rows, 2, 10), 0);
  Key(VK_END);
  EXPECT_EQ(Caret(), (Pos{rows[3].charIndex, 0}));
  ExpectCaretCell(rowWidth, 2);  // at the end of row 2, not the start of row 3
  Key(VK_DOWN);                  // from the remembered column at the row's end
  EXPECT_EQ(Caret(), (Pos{CharInRow(p, rows, 3, rowWidth), 0}));
  Key(VK_UP);
  EXPECT_EQ(viewState.caretScreenRow, 2);
  Key(VK_HOME);
  EXPECT_EQ(Caret(), (Pos{rows[2].charIndex, 0}));
  ExpectCaretCell(0, 2);
  Key(VK_HOME);
  EXPECT_EQ(Caret(), (Pos{0, 0}));
  ExpectCaretCell(0, 0);
  Place(CharInRow(p, rows, rows.size() - 1, 3), 0);
  Key(VK_END);
  EXPECT_EQ(Caret(), (Pos{LineAt(0)->charCount, 0}));
}

TEST_F(WrapTest, PageDownAndUpMoveByScreensOfRows) {
  // Forty lines of three rows each.
  std::vector<std::string> lines(40, Kana(100));
  Load(lines);
  const auto rows = RowsOfText(lines[0]);
  ASSERT_EQ(rows.size(), 3u);
  Place(CharInRow(lines[0], rows, 1, 10), 0);
  Key(VK_NEXT);
  // Row 1 + 30 rows is row 31: line 10, its row 1.
  EXPECT_EQ(Caret(), (Pos{rows[1].charIndex + 5, 10}));
  EXPECT_EQ(PictureRowText(viewWindow, 0), RowBytes(lines[10], RowsOfText(lines[10]), 0));
  EXPECT_EQ(ShownScrollBar(viewWindow, SB_VERT).nPos, 30);
  EXPECT_EQ(ShownScrollBar(viewWindow, SB_VERT).nMax, 119);
  Key(VK_PRIOR);
  EXPECT_EQ(Caret(), (Pos{rows[1].charIndex + 5, 0}));
  EXPECT_EQ(ShownScrollBar(viewWindow, SB_VERT).nPos, 0);
  ExpectRowsShown();
}

TEST_F(WrapTest, AClickOnEveryRowPutsTheCaretOnItsCharacter) {
  const std::string p = Paragraph();
  Load({p, "next"});
  const auto rows = RowsOfText(p);
  for (size_t r = 0; r < rows.size(); ++r) {
    for (int column : {0, 5, 30, 79}) {
      scenario->Click(viewWindow, X(column), Y(static_cast<int>(r)));
      const int expected = CharInRow(p, rows, r, column);
      EXPECT_EQ(Caret(), (Pos{expected, 0})) << "row " << r << " column " << column;
      EXPECT_EQ(viewState.caretScreenRow, static_cast<int>(r)) << "row " << r << " column " << column;
    }
  }
  scenario->Click(viewWindow, X(2), Y(static_cast<int>(rows.size())));
  EXPECT_EQ(Caret(), (Pos{2, 1}));
}

TEST_F(WrapTest, ADoubleClickSelectsAWordAcrossARowBreak) {
  const std::string p = "ab " + Kana(60) + " cd";
  Load({p});
  scenario->DoubleClick(viewWindow, X(4), Y(1));
  EXPECT_EQ(Anchor(), (Pos{3, 0}));
  EXPECT_EQ(Caret(), (Pos{63, 0}));
}

TEST_F(WrapTest, ADragBelowTheWindowScrollsByRows) {
  std::vector<std::string> lines(20, Kana(100));
  Load(lines);
  scenario->MouseDown(viewWindow, X(3), Y(2));
  scenario->MouseMove(viewWindow, X(3), Y(kViewRows + 2));
  Run([] { SendMessageA(viewWindow, WM_TIMER, 1, 0); });
  scenario->MouseUp(viewWindow, X(3), Y(kViewRows + 2));
  const auto rows = RowsOfText(lines[0]);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(Anchor(), (Pos{rows[2].charIndex + 1, 0}));
  // The caret is on the last row shown, on the character under the point's column.
  EXPECT_EQ(viewState.caretScreenRow, viewState.pageLines - 1);
  size_t r = 0;
  while (r + 1 < rows.size() && rows[r + 1].charIndex <= viewState.caretCol) ++r;
  EXPECT_EQ(viewState.caretCol, CharInRow(lines[0], rows, r, 3));
  EXPECT_EQ(ShownScrollBar(viewWindow, SB_VERT).nPos + viewState.pageLines - 1,
            viewState.caretLineNo * 3 + static_cast<int>(r));
  ExpectRowsShown(ShownScrollBar(viewWindow, SB_VERT).nPos / 3, ShownScrollBar(viewWindow, SB_VERT).nPos % 3);
}

// Each edit is made with the caret at the start of row 2 of the paragraph;
// afterwards the rows shown are those of the new text.
TEST_F(WrapTest, EditingAtARowBreakLaysTheRowsOutAgain) {
  const std::string p = Paragraph();
  const auto rows = RowsOfText(p);
  const int at = rows[2].charIndex;
  const size_t atByte = rows[2].byte;
  struct Edit {
    const char* name;
    std::function<void()> act;
    std::vector<std::string> expected;
  };
  const std::string head = p.substr(0, atByte);
  const std::string tail = p.substr(atByte);
  const size_t before = ModelCharSize(p, ModelCharBytes(p, at - 1));
  const Edit edits[] = {
      {"typing", [this] { Char('x'); }, {head + "x" + tail}},
      {"BackSpace", [this] { Key(VK_BACK); }, {head.substr(0, head.size() - before) + tail}},
      {"Delete", [this] { Command(IDM_EDIT_DELETE); }, {head + tail.substr(ModelCharSize(tail, 0))}},
      {"paste across it",
       [this] {
         PutClipboard("12\r\n34");
         Command(IDM_EDIT_PASTE);
       },
       {head + "12", "34" + tail}},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.name);
    Load({p});
    Place(at, 0);
    e.act();
    ASSERT_EQ(document.lineCount, static_cast<int>(e.expected.size()));
    for (size_t n = 0; n < e.expected.size(); ++n) EXPECT_EQ(LineText(static_cast<int>(n)), e.expected[n]);
    ExpectRowsShown();
    const std::string caretText = LineText(viewState.caretLineNo);
    const auto caretRows = RowsOfText(caretText);
    size_t r = 0;
    while (r + 1 < caretRows.size() && caretRows[r + 1].charIndex <= viewState.caretCol) ++r;
    EXPECT_EQ(viewState.caretScreenCol,
              ModelWidth(caretText.substr(0, ModelCharBytes(caretText, viewState.caretCol)), 4) - caretRows[r].column);
  }
}

TEST_F(WrapTest, TurningTheOptionOverKeepsTheCaretAndTheTopInView) {
  settings.wrapLines = 0;
  std::vector<std::string> lines(50, "short");
  lines[40] = Kana(400);  // 800 columns, 21 rows wrapped
  Load(lines);
  Place(300, 40);  // column 600
  ASSERT_GT(viewState.leftColumn, 0);
  Command(IDM_VIEW_WRAP);
  EXPECT_EQ(settings.wrapLines, 1);
  EXPECT_EQ(Caret(), (Pos{300, 40}));
  EXPECT_EQ(viewState.leftColumn, 0);
  EXPECT_GE(viewState.caretScreenRow, 0);
  EXPECT_LT(viewState.caretScreenRow, kViewRows);
  const int perRow = RowsOfText(lines[40])[1].charIndex;
  EXPECT_EQ(viewState.caretScreenCol, (300 % perRow) * 2);
  EXPECT_FALSE(ShownScrollBar(viewWindow, SB_HORZ).shown);
  // The caret's row comes up from below to the last row shown.
  EXPECT_EQ(viewState.caretScreenRow, viewState.pageLines - 1);
  ExpectRowsShown(viewState.topLineNo);
  Command(IDM_VIEW_WRAP);
  EXPECT_EQ(settings.wrapLines, 0);
  EXPECT_EQ(Caret(), (Pos{300, 40}));
  ExpectConsistent();
  EXPECT_GE(viewState.caretScreenCol, 0);
  EXPECT_LT(viewState.caretScreenCol, kViewCols);
  EXPECT_TRUE(ShownScrollBar(viewWindow, SB_HORZ).shown);
}

TEST_F(WrapTest, TheTopsFirstCharacterStaysInViewWhenWrappingStarts) {
  settings.wrapLines = 0;
  std::vector<std::string> lines(40, "b");
  lines[0] = Kana(400);
  Load(lines);
  Place(100, 0);  // column 200: the view shows from column 121 on
  const int firstShown = (viewState.leftColumn + 1) / 2;
  Command(IDM_VIEW_WRAP);
  // The top row holds the first character shown before.
  const int perRow = RowsOfText(LineText(0))[1].charIndex;
  EXPECT_EQ(viewState.caretScreenRow, 100 / perRow - firstShown / perRow);
}

TEST_F(WrapTest, GotoLineCountsDocumentLines) {
  std::vector<std::string> lines(60, Kana(100));
  Load(lines);
  Send(VM_GOTOLINE, 0, 50);
  EXPECT_EQ(Caret(), (Pos{0, 49}));
  EXPECT_EQ(viewState.caretScreenRow, viewState.pageLines - 1);
  const int top = ShownScrollBar(viewWindow, SB_VERT).nPos;
  EXPECT_EQ(top + viewState.pageLines - 1, 49 * 3);
  ExpectRowsShown(top / 3, top % 3);
}

TEST_F(WrapTest, TheScrollBarCountsRowsAsTypingAndEnterAddThem) {
  std::vector<std::string> lines(40, Kana(100));
  Load(lines);
  const int rowsBefore = ShownScrollBar(viewWindow, SB_VERT).nMax;
  Place(LineAt(0)->charCount, 0);
  const size_t rowsOfLine = RowsOfText(LineText(0)).size();
  for (int i = 0; i < 100 && RowsOfText(LineText(0)).size() == rowsOfLine; ++i) Char('x');
  ASSERT_EQ(RowsOfText(LineText(0)).size(), rowsOfLine + 1);
  EXPECT_EQ(ShownScrollBar(viewWindow, SB_VERT).nMax, rowsBefore + 1);
  Char('\r');
  EXPECT_EQ(document.lineCount, 41);
  EXPECT_EQ(ShownScrollBar(viewWindow, SB_VERT).nMax, rowsBefore + 2);
  EXPECT_EQ(viewState.caretScreenRow, static_cast<int>(rowsOfLine) + 1);
}

TEST_F(WrapTest, ANarrowerWindowKeepsTheTopsFirstCharacterOnTheTopRow) {
  std::vector<std::string> lines(40, Kana(100));
  Load(lines);
  for (int i = 0; i < 4; ++i) Send(WM_VSCROLL, SB_LINEDOWN);
  const auto rows = RowsOfText(lines[1]);
  ASSERT_EQ(rows.size(), 3u);
  const int firstShown = rows[1].charIndex;  // line 0 has three rows: the top is line 1, row 1
  ASSERT_EQ(PictureRowText(viewWindow, 0), RowBytes(lines[1], rows, 1));
  Run([] {
    RECT outer{};
    GetWindowRect(viewWindow, &outer);
    MoveWindow(viewWindow, 0, 0, outer.right - outer.left - 25 * kCw, outer.bottom - outer.top, TRUE);
  });
  const auto narrower = RowsOfText(lines[1]);
  size_t r = 0;
  while (r + 1 < narrower.size() && narrower[r + 1].charIndex <= firstShown) ++r;
  EXPECT_EQ(viewState.topLineNo, 1);
  ExpectRowsShown(1, r);
}

// A match found before the caret, across a row break, comes into view whole.
TEST_F(WrapTest, KeepingTheCaretInViewShowsTheCharactersBeforeItOnTheRowAbove) {
  std::vector<std::string> lines(40, Kana(100));
  Load(lines);
  const auto rows = RowsOfText(lines[0]);
  Send(VM_GOTOLINE, 0, 40);
  Run([&] {
    viewState.caretLine = LineAt(5);
    viewState.caretLineNo = viewState.anchorLineNo = 5;
    viewState.caretCol = rows[2].charIndex + 1;
    viewState.anchorCol = rows[2].charIndex - 2;
    SendMessageA(viewWindow, VM_SCROLLCARET, 3, 0);
  });
  EXPECT_EQ(ShownScrollBar(viewWindow, SB_VERT).nPos, 5 * 3 + 1);
  EXPECT_EQ(viewState.caretScreenRow, 1);
  ExpectRowsShown(5, 1);
}

// A long paragraph is broken again only around each edit: its rows must stay
// those of breaking it whole.
TEST_F(WrapTest, EditsOfALongParagraphKeepItsRowsRight) {
  std::string p;
  while (p.size() < 40000) p += Paragraph() + "\t";
  Load({p, "next"});
  const int middle = LineAt(0)->charCount / 2;
  Place(middle, 0);
  auto expectRows = [&](const char* after) {
    const std::string text = LineText(0);
    const auto whole = RowsOfText(text);
    std::vector<ColumnPlace> shown;
    Run([&] { shown = *RowsOf(LineAt(0)); });
    ASSERT_EQ(shown.size(), whole.size()) << after;
    for (size_t r = 0; r < whole.size(); ++r) {
      EXPECT_EQ(shown[r].byte, whole[r].byte) << after << " row " << r;
      EXPECT_EQ(shown[r].column, whole[r].column) << after << " row " << r;
    }
  };
  Char('x');
  expectRows("x");
  Char(0x82);
  Char(0xa0);
  expectRows("a pair");
  Char('\t');
  expectRows("a tab");
  Key(VK_BACK);
  expectRows("BackSpace");
  Command(IDM_EDIT_DELETE);
  expectRows("Delete");
  Key(VK_END, KeyModifiers{false, true, false});
  Key(VK_UP);
  Char('y');
  expectRows("y near the end");
}

}  // namespace
