// WM_PAINT: the invalidated rows of the document on the column grid, with the
// selection in the highlight colours and the special marks.
#include "view/view_paint.h"

#include <algorithm>
#include <climits>

#include "document/line_places.h"
#include "view/view_internal.h"

namespace {

void SelectionColours(HDC dc, bool on) {
  if (on) {
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    SetBkMode(dc, OPAQUE);
  } else {
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkMode(dc, TRANSPARENT);
  }
}

// One line drawn in runs. Characters wholly left of the window are passed over
// and drawing stops at clipRight: what falls outside is clipped anyway, and a
// very long line then costs only what lies up to the right edge.
class LineDrawer {
 public:
  LineDrawer(HDC dc, int x, int y, int cw, int lh, int extra, int clipRight)
      : dc_(dc), x_(x), y_(y), cw_(cw), lh_(lh), extra_(extra), clipRight_(clipRight) {}

  void Draw(const LineNode* line, int selected, int selStart, int selEnd) {
    bool edges = selStart != selEnd;
    // The characters wholly left of the window are passed over in one walk to
    // the first one that shows, taking the selection edges among them in turn.
    ColumnPlace start = kLineStart;
    if (x_ < 0 && clipRight_ > 0) start = PlaceAtColumn(line, -static_cast<int64_t>(x_) / cw_);
    if (edges) {
      for (int edge : {std::min(selStart, selEnd), std::max(selStart, selEnd)}) {
        if (edge < 0 || edge >= start.charIndex) continue;
        selected = edge == selStart;
        SelectionColours(dc_, selected);
      }
    }
    x_ = static_cast<int>(x_ + start.column * cw_);
    const char* p = line->text + start.byte;
    runStart_ = p;
    int col = static_cast<int>(start.column);
    int i = start.charIndex;
    for (; i < line->charCount; ++i) {
      if (edges && (i == selStart || i == selEnd)) {
        Flush(p);
        selected = i == selStart;
        SelectionColours(dc_, selected);
      }
      if (*p == '\0') break;
      if (RunEnd() >= clipRight_) {
        // Nothing more is visible: leave the colours as the end of the line would.
        Flush(p);
        if (edges && selStart > i) selected = 1;
        if (edges && selEnd > i) selected = 0;
        if (edges && (selStart > i || selEnd > i)) SelectionColours(dc_, selected);
        return;
      }
      if (IsDoubleByteAt(p)) {
        if (settings.showDbsp && static_cast<unsigned char>(p[0]) == 0x81 &&
            static_cast<unsigned char>(p[1]) == 0x40) {
          Cell(p, 2, 2, MARK_WIDE_SPACE, selected);
        } else if (SkippedLeft(2)) {
          runStart_ = p + 2;
        } else {
          if (extra_ != 0 && !doubleRun_ && run_ > 0) Flush(p);
          run_ += 2;
          doubleRun_ = true;
        }
        col += 2;
        p += 2;
      } else if (*p == '\t') {
        int t = settings.tabCount - col % settings.tabCount;
        Cell(p, 1, t, MARK_TAB, selected);
        col += t;
        p += 1;
      } else {
        if (SkippedLeft(1)) {
          runStart_ = p + 1;
        } else {
          if (extra_ != 0 && doubleRun_ && run_ > 0) Flush(p);
          run_ += 1;
          doubleRun_ = false;
        }
        col += 1;
        p += 1;
      }
    }
    Flush(p);
    if (edges) {
      if (i == selStart) {
        selected = 1;
        SelectionColours(dc_, true);
      } else if (i == selEnd) {
        selected = 0;
        SelectionColours(dc_, false);
      }
    }
    DrawMark(dc_, x_, y_, cw_, lh_, line->next ? MARK_LINE_END : MARK_EOF, selected);
  }

 private:
  int RunEnd() const { return x_ + run_ * cw_; }

  // A character of `columns` columns that ends left of the window, with no run
  // pending, is stepped over.
  bool SkippedLeft(int columns) {
    if (run_ != 0 || x_ + columns * cw_ > 0) return false;
    x_ += columns * cw_;
    return true;
  }

  void Output() {
    if (run_ > 0) {
      SetTextCharacterExtra(dc_, doubleRun_ ? extra_ : 0);
      TextOutA(dc_, x_, y_, runStart_, run_);
    }
  }

  // Outputs the pending run (double-byte runs with the extra spacing) and starts
  // the next one at p.
  void Flush(const char* p) {
    Output();
    x_ += run_ * cw_;
    runStart_ = p;
    run_ = 0;
  }

  // A mark cell of `columns` columns for a character of `bytes` bytes at p that
  // is drawn as a mark instead of text.
  void Cell(const char* p, int bytes, int columns, int kind, int selected) {
    Output();
    int cellX = x_ + run_ * cw_;
    if (cellX + columns * cw_ > 0) DrawMark(dc_, cellX, y_, columns * cw_, lh_, kind, selected);
    x_ += (run_ + columns) * cw_;
    runStart_ = p + bytes;
    run_ = 0;
  }

  HDC dc_;
  int x_, y_, cw_, lh_, extra_, clipRight_;
  const char* runStart_ = nullptr;
  int run_ = 0;
  bool doubleRun_ = false;
};

}  // namespace

void DrawLineClipped(HDC dc, int x, int y, const LineNode* line, int charWidth, int lineHeight,
                     int selected, int selStart, int selEnd, int charExtra, int clipRight) {
  if (!line || !line->text) return;
  LineDrawer(dc, x, y, charWidth, lineHeight, charExtra, clipRight)
      .Draw(line, selected, selStart, selEnd);
}

COLORREF InvertColor(COLORREF c) {
  return (255 - GetRValue(c)) + 256 * (255 - GetGValue(c)) + 65536 * (255 - GetBValue(c));
}

void DrawLine(HDC dc, int x, int y, const LineNode* line, int charWidth, int lineHeight,
              int selected, int selStart, int selEnd, int charExtra) {
  DrawLineClipped(dc, x, y, line, charWidth, lineHeight, selected, selStart, selEnd, charExtra,
                  INT_MAX);
}

void DrawMark(HDC dc, int x, int y, int w, int h, int kind, int selected) {
  if (selected) {
    RECT cell = {x, y, x + w, y + h};
    FillRect(dc, &cell, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_HIGHLIGHT + 1)));
  }
  HPEN pen = CreatePen(PS_SOLID, 0, selected ? InvertColor(settings.markColor) : settings.markColor);
  HGDIOBJ oldPen = SelectObject(dc, reinterpret_cast<HGDIOBJ>(pen));
  int m = h / 2;
  int q = h / 4;
  switch (kind) {
    case MARK_TAB:
      if (settings.showTab) {
        MoveToEx(dc, x + 1, y + m, nullptr);
        LineTo(dc, x + w - 2, y + m);
        LineTo(dc, x + w - 2 - q, y + m - q);
        MoveToEx(dc, x + w - 2, y + m, nullptr);
        LineTo(dc, x + w - 2 - q, y + m + q);
      }
      break;
    case MARK_LINE_END:
      if (settings.showCrlf) {
        int k = w / 2;
        MoveToEx(dc, x + k, y + 1, nullptr);
        LineTo(dc, x + k, y + h - 2);
        LineTo(dc, x + k - q, y + h - 2 - q);
        MoveToEx(dc, x + k, y + h - 2, nullptr);
        LineTo(dc, x + k + q, y + h - 2 - q);
      }
      break;
    case MARK_EOF:
      if (settings.showEof) {
        MoveToEx(dc, x + w - 1, y + m, nullptr);
        LineTo(dc, x + 1, y + m);
        LineTo(dc, x + 1 + q, y + m - q);
        MoveToEx(dc, x + 1, y + m, nullptr);
        LineTo(dc, x + 1 + q, y + m + q);
      }
      break;
    case MARK_WIDE_SPACE:
      MoveToEx(dc, x + 1, y + 1, nullptr);
      LineTo(dc, x + w - 2, y + 1);
      LineTo(dc, x + w - 2, y + h - 2);
      LineTo(dc, x + 1, y + h - 2);
      LineTo(dc, x + 1, y + 1);
      break;
    default:
      break;
  }
  SelectObject(dc, oldPen);
  DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
}

LRESULT OnPaint(HWND view) {
  // Lines freed since the last paint are never drawn: the view starts over first.
  if (document.firstLine && !viewState.topLine) EnsureViewLines(view);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(view, &paint);
  const int lh = viewState.lineHeight;
  int firstRow = std::max(static_cast<int>(paint.rcPaint.top) / lh, 0);
  // The last row that reaches into the repaint rectangle, at most the partly
  // visible row below the last whole one.
  int lastRow = std::min(viewState.pageLines, static_cast<int>(paint.rcPaint.bottom - 1) / lh);
  int x0 = -(viewState.leftColumn * viewState.charWidth);
  HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(viewState.viewFont));
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkMode(dc, TRANSPARENT);
  SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));

  TextRange range;
  NormalizeRange(&range, viewState.caretCol, viewState.caretLineNo, viewState.anchorCol,
                 viewState.anchorLineNo);
  int f = viewState.topLineNo + firstRow;
  if (range.startLineNo < f && range.endLineNo >= f) {
    range.startLineNo = f;
    range.startCol = 0;
  }
  int clipRight = std::min(static_cast<int>(paint.rcPaint.right), viewState.clientWidth);
  LineNode* line = viewState.topLine;
  // Rows above the repaint area are stepped over without drawing.
  if (line && firstRow > 0) {
    int moved = 0;
    line = StepLines(line, firstRow, &moved);
    if (moved < firstRow) line = nullptr;
  }
  for (int row = firstRow; line && row <= lastRow; ++row, line = line->next) {
    int n = viewState.topLineNo + row;
    int selStart = n == range.startLineNo ? range.startCol : -1;
    int selEnd = n == range.endLineNo ? range.endCol : -1;
    int selected = n > range.startLineNo && n <= range.endLineNo;
    DrawLineClipped(dc, x0, row * lh, line, viewState.charWidth, lh, selected, selStart, selEnd,
                    viewState.charExtra, clipRight);
  }
  SelectObject(dc, oldFont);
  EndPaint(view, &paint);
  return 0;
}
