#include "view/wrap_view.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "document/line_places.h"
#include "view/view_internal.h"
#include "view/view_paint.h"
#include "view/wrap_cache.h"

namespace {

struct WrapViewState {
  int topChar;       // the first character of the top row, in topLine
  int64_t topRow;    // the top row's number among all rows
  int64_t totalRows;
  int fitLineCount;  // lineCount when the rows were last fitted (0: count them again)
  int countedCols;   // the window's width and the tab width they were counted at
  int countedTab;
  // The caret stands after the last character of a row rather than before the
  // first of the next (End, or a move beyond a row's end) while these match it.
  const LineNode* endLine;
  const char* endText;
  int endCol;
  // The caret line's rows as last seen, to keep totalRows current while typing.
  int seenLineNo;
  int seenLineCount;
  int64_t seenRows;
};
WrapViewState wrap;

struct RowPos {
  LineNode* line;
  int lineNo;
  int row;
};

int RowIndex(const std::vector<ColumnPlace>& rows, int charIndex) {
  auto after = std::upper_bound(rows.begin(), rows.end(), charIndex,
                                [](int c, const ColumnPlace& p) { return c < p.charIndex; });
  return after == rows.begin() ? 0 : static_cast<int>(after - rows.begin()) - 1;
}

bool CaretAtRowEnd() {
  return wrap.endLine == viewState.caretLine && viewState.caretLine &&
         wrap.endText == viewState.caretLine->text && wrap.endCol == viewState.caretCol;
}

void ClearRowEnd() { wrap.endLine = nullptr; }

void SetRowEnd() {
  wrap.endLine = viewState.caretLine;
  wrap.endText = viewState.caretLine->text;
  wrap.endCol = viewState.caretCol;
}

int CaretRowIndex(const std::vector<ColumnPlace>& rows) {
  int r = RowIndex(rows, viewState.caretCol);
  if (r > 0 && rows[r].charIndex == viewState.caretCol && CaretAtRowEnd()) --r;
  return r;
}

RowPos TopPos() {
  const int top = std::clamp(wrap.topChar, 0, viewState.topLine->charCount);
  return {viewState.topLine, viewState.topLineNo, RowIndex(*RowsOf(viewState.topLine), top)};
}

RowPos CaretPos() {
  return {viewState.caretLine, viewState.caretLineNo, CaretRowIndex(*RowsOf(viewState.caretLine))};
}

bool Before(const RowPos& a, const RowPos& b) {
  return a.lineNo < b.lineNo || (a.lineNo == b.lineNo && a.row < b.row);
}

// Moves pos by d rows, stopping at the document's ends; the rows moved.
int64_t StepRows(RowPos& pos, int64_t d) {
  int64_t moved = 0;
  while (d > 0) {
    const int64_t left = static_cast<int64_t>(RowsOf(pos.line)->size()) - 1 - pos.row;
    if (left >= d || !pos.line->next) {
      const int64_t step = std::min(left, d);
      pos.row += static_cast<int>(step);
      return moved + step;
    }
    moved += left + 1;
    d -= left + 1;
    pos = {pos.line->next, pos.lineNo + 1, 0};
  }
  while (d < 0) {
    if (pos.row >= -d || !pos.line->prev) {
      const int64_t step = std::min<int64_t>(pos.row, -d);
      pos.row -= static_cast<int>(step);
      return moved - step;
    }
    moved -= pos.row + 1;
    d += pos.row + 1;
    pos.line = pos.line->prev;
    pos.lineNo -= 1;
    pos.row = static_cast<int>(RowsOf(pos.line)->size()) - 1;
  }
  return moved;
}

// Rows from a to b when b is at most `limit` rows after a, else -1.
int64_t RowsBetween(RowPos a, const RowPos& b, int64_t limit) {
  if (Before(b, a)) return -1;
  for (int64_t d = 0; d <= limit; ++d) {
    if (a.lineNo == b.lineNo && a.row == b.row) return d;
    if (StepRows(a, 1) == 0) return -1;
  }
  return -1;
}

// Rows of every line before the one numbered lineNo, walked from the nearer
// end of the document with the guessed counts of the scroll bar.
int64_t RowsBeforeLine(const LineNode* line, int lineNo) {
  int64_t sum = 0;
  if (lineNo <= document.lineCount / 2) {
    for (const LineNode* l = document.firstLine; l && l != line; l = l->next) sum += RowCountGuess(l);
    return sum;
  }
  for (const LineNode* l = line; l; l = l->next) sum += RowCountGuess(l);
  return std::max<int64_t>(wrap.totalRows - sum, 0);
}

void SetTop(const RowPos& p) {
  viewState.topLine = p.line;
  viewState.topLineNo = p.lineNo;
  wrap.topChar = (*RowsOf(p.line))[p.row].charIndex;
  wrap.topRow = RowsBeforeLine(p.line, p.lineNo) + p.row;
}

// The top moved by a known number of rows: its number follows without a walk.
void SetTopBy(const RowPos& p, int64_t rows) {
  viewState.topLine = p.line;
  viewState.topLineNo = p.lineNo;
  wrap.topChar = (*RowsOf(p.line))[p.row].charIndex;
  wrap.topRow = std::max<int64_t>(wrap.topRow + rows, 0);
}

// How far the caret may be from the top for the top's number to follow it by
// counting rows rather than walking the document.
int64_t NearRows() { return 4 * static_cast<int64_t>(viewState.pageLines) + 4; }

// The caret's row on the screen, from the top; a row just outside the window
// when the caret is farther away.
int CaretScreenRowFromTop() {
  const RowPos top = TopPos();
  const RowPos caret = CaretPos();
  if (Before(caret, top)) return -1;
  const int64_t d = RowsBetween(top, caret, viewState.pageLines + 1);
  return d < 0 ? viewState.pageLines + 1 : static_cast<int>(d);
}

int CaretColumnInLine() { return LineDisplayWidth(viewState.caretLine, viewState.caretCol); }

// The caret on row p at `column` columns into it, at the row's end when the
// row is shorter.
void PlaceInRow(const RowPos& p, int64_t column) {
  const WrapRowList rows = RowsOf(p.line);
  const ColumnPlace& start = (*rows)[p.row];
  const int index = PlaceAtColumn(p.line, start.column + std::max<int64_t>(column, 0)).charIndex;
  viewState.caretLine = p.line;
  viewState.caretLineNo = p.lineNo;
  const bool lastRow = p.row + 1 == static_cast<int>(rows->size());
  if (!lastRow && index >= (*rows)[p.row + 1].charIndex) {
    viewState.caretCol = (*rows)[p.row + 1].charIndex;
    SetRowEnd();
  } else {
    viewState.caretCol = index;
  }
}

void MoveCaretOnScreen(HWND view) {
  if (GetFocus() == view)
    SetCaretPos(viewState.caretScreenCol * viewState.charWidth, viewState.caretScreenRow * viewState.lineHeight);
}

// Moves the top to p, `rows` rows from the old top when that is known (else
// the top's number is walked for): the whole view is drawn again, as rows of
// different lines do not move as one picture.
void ScrollTopTo(HWND view, const RowPos& p, const int64_t* rows) {
  if (rows)
    SetTopBy(p, *rows);
  else
    SetTop(p);
  viewState.caretScreenRow = CaretScreenRowFromTop();
  PassScrollInfo(view, SB_VERT, SIF_POS);
  InvalidateRect(view, nullptr, TRUE);
  MoveCaretOnScreen(view);
  UpdateWindow(view);
}

// Keeps the last row at the bottom of the window at most: no empty rows below
// it while there are rows above the top. The rows moved go to *moved.
RowPos FitTop(RowPos top, int64_t* moved) {
  RowPos probe = top;
  const int64_t below = StepRows(probe, viewState.pageLines - 1);
  *moved = below < viewState.pageLines - 1 ? StepRows(top, below - (viewState.pageLines - 1)) : 0;
  return top;
}

// The row numbered `target` among all rows, found with the guessed counts.
RowPos RowNumbered(int64_t target) {
  int64_t before = 0;
  LineNode* line = document.firstLine;
  int lineNo = 0;
  while (line->next) {
    const int64_t n = RowCountGuess(line);
    if (before + n > target) break;
    before += n;
    line = line->next;
    ++lineNo;
  }
  const int rows = static_cast<int>(RowsOf(line)->size());
  return {line, lineNo, static_cast<int>(std::clamp<int64_t>(target - before, 0, rows - 1))};
}

}  // namespace

int WrapTopRow() { return static_cast<int>(std::clamp<int64_t>(wrap.topRow, 0, INT32_MAX)); }

int WrapRangesStale() { return wrap.fitLineCount != document.lineCount || viewState.hScroll.nMax != 0; }

void WrapReportPosition() {
  if (!viewState.caretLine) return;
  ShowCaretPosition(CaretColumnInLine(), viewState.caretLineNo, viewState.codeUnderCaret);
}

LRESULT WrapPaint(HWND view) {
  if (document.firstLine && !viewState.topLine) EnsureViewLines(view);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(view, &paint);
  const int lh = viewState.lineHeight;
  const int cw = viewState.charWidth;
  const int firstRow = std::max(static_cast<int>(paint.rcPaint.top) / lh, 0);
  const int lastRow = std::min(viewState.pageLines, static_cast<int>(paint.rcPaint.bottom - 1) / lh);
  HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(viewState.viewFont));
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkMode(dc, TRANSPARENT);
  SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
  TextRange range;
  NormalizeRange(&range, viewState.caretCol, viewState.caretLineNo, viewState.anchorCol, viewState.anchorLineNo);
  const int right = std::min(static_cast<int>(paint.rcPaint.right), viewState.clientWidth);
  if (viewState.topLine) {
    RowPos pos = TopPos();
    bool more = StepRows(pos, firstRow) == firstRow;
    for (int row = firstRow; more && row <= lastRow; ++row) {
      const WrapRowList rows = RowsOf(pos.line);
      const ColumnPlace& start = (*rows)[pos.row];
      const bool lastOfLine = pos.row + 1 == static_cast<int>(rows->size());
      // A row's drawing stops where the next row begins: no line-end mark there.
      int clip = right;
      if (!lastOfLine)
        clip = static_cast<int>(std::min<int64_t>(((*rows)[pos.row + 1].column - start.column) * cw, right));
      const int n = pos.lineNo;
      const int selStart = n == range.startLineNo ? range.startCol : -1;
      const int selEnd = n == range.endLineNo ? range.endCol : -1;
      const int selected = n > range.startLineNo && n <= range.endLineNo;
      const int64_t x = -start.column * cw;
      DrawLineClipped(dc, static_cast<int>(std::max<int64_t>(x, INT_MIN)), row * lh, pos.line, cw, lh, selected,
                      selStart, selEnd, viewState.charExtra, clip);
      if (!lastOfLine) {
        pos.row += 1;
      } else if (pos.line->next) {
        pos = {pos.line->next, pos.lineNo + 1, 0};
      } else {
        more = false;
      }
    }
  }
  SelectObject(dc, oldFont);
  EndPaint(view, &paint);
  return 0;
}

LRESULT WrapScrollCaret(HWND view, WPARAM beforeParam, LPARAM afterParam) {
  if (!EnsureViewLines(view)) return 0;
  LineNode* line = viewState.caretLine;
  const WrapRowList rows = RowsOf(line);
  // Typing may change the caret line's rows without changing the line count.
  if (wrap.seenLineNo == viewState.caretLineNo && wrap.seenLineCount == document.lineCount &&
      wrap.seenRows != static_cast<int64_t>(rows->size()) && wrap.fitLineCount == document.lineCount) {
    wrap.totalRows += static_cast<int64_t>(rows->size()) - wrap.seenRows;
    viewState.vScroll.nMax = static_cast<int>(std::clamp<int64_t>(wrap.totalRows - 1, 0, INT32_MAX));
    viewState.vScroll.nPage = static_cast<UINT>(std::min<int64_t>(viewState.pageLines, viewState.vScroll.nMax + 1LL));
    PassScrollInfo(view, SB_VERT, SIF_RANGE | SIF_PAGE | SIF_POS);
  }
  wrap.seenLineNo = viewState.caretLineNo;
  wrap.seenLineCount = document.lineCount;
  wrap.seenRows = static_cast<int64_t>(rows->size());

  const ColumnPlace caret = PlaceOfChar(line, viewState.caretCol);
  const RowPos at = CaretPos();
  const int before = static_cast<int>(std::clamp<int64_t>(static_cast<intptr_t>(beforeParam), 0, viewState.caretCol));
  const int after = static_cast<int>(std::clamp<int64_t>(static_cast<intptr_t>(afterParam), 0, line->charCount + 1));
  viewState.codeUnderCaret = CharCodeAtByte(line, caret.byte);
  viewState.caretScreenCol = static_cast<int>(std::min<int64_t>(caret.column - (*rows)[at.row].column, INT32_MAX));
  bool moved = false;
  if (viewState.leftColumn != 0) {
    viewState.leftColumn = 0;
    PassScrollInfo(view, SB_HORZ, SIF_POS);
    moved = true;
  }
  // The rows of the characters that must show with the caret (a match found
  // before or after it), when they lie on its line and one screen holds them.
  RowPos first = at;
  RowPos last = at;
  const int charCount = line->charCount;
  if (before > 0) first.row = std::min(first.row, RowIndex(*rows, std::max(viewState.caretCol - before, 0)));
  if (after > 1)
    last.row = std::max(last.row, RowIndex(*rows, std::min(viewState.caretCol + after - 1, charCount)));
  if (last.row - first.row >= viewState.pageLines) first = last = at;
  const RowPos top = TopPos();
  if (Before(first, top)) {
    const int64_t up = RowsBetween(first, top, NearRows());
    if (up >= 0)
      SetTopBy(first, -up);
    else
      SetTop(first);
    moved = true;
  } else if (RowsBetween(top, last, viewState.pageLines - 1) < 0) {
    RowPos t = last;
    const int64_t back = -StepRows(t, 1 - viewState.pageLines);
    const int64_t down = RowsBetween(top, last, NearRows());
    if (down >= 0)
      SetTopBy(t, down - back);
    else
      SetTop(t);
    moved = true;
  }
  viewState.caretScreenRow = static_cast<int>(RowsBetween(TopPos(), at, viewState.pageLines));
  if (moved) {
    PassScrollInfo(view, SB_VERT, SIF_POS);
    InvalidateRect(view, nullptr, TRUE);
  }
  return 0;
}

LRESULT WrapFitScroll(HWND view) {
  if (!document.firstLine) return 0;
  if (!viewState.topLine || !viewState.caretLine) return 0;
  if (viewState.leftColumn != 0) {
    viewState.leftColumn = 0;
    InvalidateRect(view, nullptr, TRUE);
  }
  const RowPos top = TopPos();
  int64_t moved = 0;
  const RowPos fitted = FitTop(top, &moved);
  // All rows are counted (with guesses for lines never shown) for a new layout
  // and after a change of many lines; a line more or less, as from Enter or a
  // join, is taken as one row more or less rather than a walk of the document.
  const int64_t lineDelta = static_cast<int64_t>(document.lineCount) - wrap.fitLineCount;
  const bool recount = wrap.fitLineCount == 0 || lineDelta > 1 || lineDelta < -1 ||
                       wrap.countedCols != viewState.pageCols || wrap.countedTab != settings.tabCount;
  if (recount) {
    int64_t total = 0;
    for (const LineNode* l = document.firstLine; l; l = l->next) total += RowCountGuess(l);
    wrap.totalRows = std::max<int64_t>(total, 1);
  } else {
    wrap.totalRows = std::max<int64_t>(wrap.totalRows + lineDelta, 1);
  }
  wrap.fitLineCount = document.lineCount;
  wrap.countedCols = viewState.pageCols;
  wrap.countedTab = settings.tabCount;
  if (fitted.lineNo != top.lineNo || fitted.row != top.row) {
    if (recount)
      SetTop(fitted);
    else
      SetTopBy(fitted, moved);
    InvalidateRect(view, nullptr, TRUE);
  } else if (recount) {
    SetTop(top);
  }
  viewState.caretScreenRow = CaretScreenRowFromTop();
  SCROLLINFO& v = viewState.vScroll;
  v.nMin = 0;
  v.nMax = static_cast<int>(std::min<int64_t>(wrap.totalRows - 1, INT32_MAX));
  v.nPage = static_cast<UINT>(std::min<int64_t>(viewState.pageLines, static_cast<int64_t>(v.nMax) + 1));
  PassScrollInfo(view, SB_VERT, SIF_RANGE | SIF_PAGE | SIF_POS);
  // One column in a page of one: the horizontal bar goes while wrapping.
  SCROLLINFO& h = viewState.hScroll;
  h.nMin = 0;
  h.nMax = 0;
  h.nPage = 1;
  PassScrollInfo(view, SB_HORZ, SIF_RANGE | SIF_PAGE | SIF_POS);
  return 0;
}

LRESULT WrapScroll(HWND view, WPARAM wParam) {
  if (!EnsureViewLines(view)) return 0;
  const RowPos top = TopPos();
  RowPos to = top;
  const int64_t page = std::max<int64_t>(viewState.vScroll.nPage, 1);
  int64_t rows = 0;
  bool counted = true;
  switch (LOWORD(wParam)) {
    case SB_LINEUP: rows = StepRows(to, -1); break;
    case SB_LINEDOWN: rows = StepRows(to, 1); break;
    case SB_PAGEUP: rows = StepRows(to, -page); break;
    case SB_PAGEDOWN: rows = StepRows(to, page); break;
    case SB_THUMBTRACK: {
      SCROLLINFO track{};
      track.cbSize = sizeof(SCROLLINFO);
      track.fMask = SIF_TRACKPOS;
      GetScrollInfo(view, SB_VERT, &track);
      to = RowNumbered(track.nTrackPos);
      counted = false;
      break;
    }
    case SB_TOP: to = {document.firstLine, 0, 0}; counted = false; break;
    case SB_BOTTOM:
      to = {document.lastLine, LastLineNo(), static_cast<int>(RowsOf(document.lastLine)->size()) - 1};
      counted = false;
      break;
    default: return 0;
  }
  {
    // No empty rows below the last one: step back as far as needed.
    RowPos probe = to;
    const int64_t below = StepRows(probe, viewState.pageLines - 1);
    if (below < viewState.pageLines - 1) rows += StepRows(to, below - (viewState.pageLines - 1));
  }
  if (to.lineNo == top.lineNo && to.row == top.row) return 0;
  ScrollTopTo(view, to, counted ? &rows : nullptr);
  return 0;
}

void WrapAfterSize(HWND view) {
  if (!viewState.caretLine || !viewState.topLine) return;
  // The rows change with the width; the caret's cell follows them.
  const RowPos at = CaretPos();
  viewState.caretScreenCol = static_cast<int>(
      std::min<int64_t>(CaretColumnInLine() - (*RowsOf(viewState.caretLine))[at.row].column, INT32_MAX));
  viewState.caretScreenRow = CaretScreenRowFromTop();
  MoveCaretOnScreen(view);
  InvalidateRect(view, nullptr, TRUE);
}

void WrapAfterReset(HWND view) {
  ForgetWrapRows();
  wrap = WrapViewState{};
  wrap.seenLineNo = -1;
  if (!document.firstLine) return;
  WrapFitScroll(view);
  InvalidateRect(view, nullptr, TRUE);
}

LRESULT WrapCommand(HWND view) {
  settings.wrapLines = !settings.wrapLines;
  if (!document.firstLine || !viewState.topLine || !viewState.caretLine) {
    InvalidateRect(view, nullptr, TRUE);
    return 0;
  }
  ClearRowEnd();
  if (settings.wrapLines) {
    // The top's first visible character begins, or lies in, the new top row.
    wrap.topChar = PlaceAtColumn(viewState.topLine, viewState.leftColumn).charIndex;
    wrap.seenLineNo = -1;
    wrap.fitLineCount = 0;
    viewState.leftColumn = 0;
    WrapFitScroll(view);
  } else {
    const int64_t column = PlaceOfChar(viewState.topLine, std::clamp(wrap.topChar, 0, viewState.topLine->charCount)).column;
    viewState.leftColumn = column < viewState.pageCols ? 0 : static_cast<int>(std::min<int64_t>(column, INT32_MAX));
    SendMessageA(view, VM_FITSCROLL, 0, 0);
  }
  SendMessageA(view, VM_SCROLLCARET, 0, 0);
  SetDesiredColumnFromCaret();
  InvalidateRect(view, nullptr, TRUE);
  UpdateWindow(view);
  ReportPosition();
  RefreshCaret(view);
  return 0;
}

int WrapMoveCaret(HWND view, WPARAM key, bool control) {
  const RowPos at = CaretPos();
  ClearRowEnd();
  switch (key) {
    case VK_UP:
    case VK_DOWN: {
      RowPos to = at;
      StepRows(to, key == VK_UP ? -1 : 1);
      PlaceInRow(to, viewState.desiredColumn);
      return 1;
    }
    case VK_PRIOR:
    case VK_NEXT: {
      const int column = viewState.caretScreenCol;
      SendMessageA(view, WM_VSCROLL, key == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN, 0);
      RowPos to = at;
      StepRows(to, key == VK_PRIOR ? -viewState.pageLines : viewState.pageLines);
      PlaceInRow(to, column);
      return 1;
    }
    case VK_HOME: {
      if (control) return 0;
      const int start = (*RowsOf(at.line))[at.row].charIndex;
      // The row's start, then the line's start, then past the leading blanks.
      if (viewState.caretCol != start)
        viewState.caretCol = start;
      else if (at.row > 0)
        viewState.caretCol = 0;
      else
        viewState.caretCol = LeadingBlanks(at.line->text, nullptr);
      return 1;
    }
    case VK_END: {
      if (control) return 0;
      const WrapRowList rows = RowsOf(at.line);
      if (at.row + 1 == static_cast<int>(rows->size())) {
        viewState.caretCol = at.line->charCount;
      } else {
        viewState.caretCol = (*rows)[at.row + 1].charIndex;
        SetRowEnd();
      }
      return 1;
    }
    default:
      return 0;
  }
}

RECT WrapCellOfChar(LineNode* line, int lineNo, int col) {
  RECT cell{};
  if (!line || !viewState.topLine || viewState.charWidth <= 0) return cell;
  const WrapRowList rows = RowsOf(line);
  const RowPos at{line, lineNo, RowIndex(*rows, col)};
  const RowPos top = TopPos();
  if (Before(at, top)) return cell;
  const int64_t d = RowsBetween(top, at, viewState.pageLines);
  if (d < 0) return cell;
  const ColumnPlace place = PlaceOfChar(line, col);
  const bool wide = col < line->charCount && IsDoubleByteAt(line->text + place.byte);
  const int64_t x = (place.column - (*rows)[at.row].column) * viewState.charWidth;
  cell.left = static_cast<LONG>(std::min<int64_t>(x, INT32_MAX));
  cell.top = static_cast<LONG>(d * viewState.lineHeight);
  cell.right = cell.left + viewState.charWidth * (wide ? 2 : 1);
  cell.bottom = cell.top + viewState.lineHeight;
  return cell;
}

int WrapCharAtPoint(POINT client, int* lineNo, int* col) {
  if (!viewState.topLine || viewState.lineHeight <= 0 || viewState.charWidth <= 0) return 0;
  RowPos p = TopPos();
  const int row = client.y / viewState.lineHeight;
  if (StepRows(p, row) < row) return 0;
  const WrapRowList rows = RowsOf(p.line);
  const int index = PlaceAtColumn(p.line, (*rows)[p.row].column + client.x / viewState.charWidth).charIndex;
  const bool lastRow = p.row + 1 == static_cast<int>(rows->size());
  *lineNo = p.lineNo;
  *col = lastRow ? index : std::min(index, (*rows)[p.row + 1].charIndex);
  return 1;
}

void WrapCaretFromPoint(int x, int y) {
  ClearRowEnd();
  RowPos p = TopPos();
  StepRows(p, std::max(y / viewState.lineHeight, 0));
  PlaceInRow(p, std::max(x / viewState.charWidth, 0));
}
