// Both scroll bars, keeping the caret in view (VM_SCROLLCARET) and refitting
// the scroll ranges (VM_FITSCROLL).
#include <algorithm>
#include <cstdint>

#include "document/line_places.h"
#include "view/view_internal.h"

namespace {

// Scrolling keeps three things in agreement: the first visible line and column, the two scroll
// records, and the caret's screen cell. OnScroll turns a bar request into a distance limited by
// LargestPosition, which for nMax 99 and nPage 20 is 80, and ScrollViewBy carries it out.
// OnScrollCaret works the other way, shifting the view just enough to show the caret. OnFitScroll
// pulls the view back over blank space and then refills both records through FitRecord. Wherever
// topLine changes, topLineNo must change with it, since painting numbers its rows from that pair.
int64_t LargestPosition(const SCROLLINFO& info) {
  int64_t pageLess = static_cast<int64_t>(info.nPage) - 1;
  return static_cast<int64_t>(info.nMax) - std::max<int64_t>(pageLess, 0);
}

// Scroll distances of the picture beyond the window's size all look the same.
int ClampShift(int64_t pixels, int size) {
  // One pixel more than the window already moves all of the old picture out. In a window 600 high,
  // a shift of 16000000 becomes 601, which also keeps the 64-bit product within int.
  int64_t limit = static_cast<int64_t>(size) + 1;
  return static_cast<int>(std::clamp<int64_t>(pixels, -limit, limit));
}

// Refills one scroll record from the document's size and hands it over.
void FitRecord(HWND view, int bar) {
  bool vertical = bar == SB_VERT;
  SCROLLINFO& info = vertical ? viewState.vScroll : viewState.hScroll;
  int maximum = vertical ? (document.lineCount > 1 ? document.lineCount - 1 : 0)
                         : document.widestLine;
  int page = vertical ? viewState.pageLines : viewState.pageCols;
  info.nMin = 0;
  info.nMax = maximum;
  // The page is held to the number of positions: 10 lines in a 30-row window give nMax 9 and nPage
  // 10, so the largest position is 0.
  info.nPage = static_cast<UINT>(std::min<int64_t>(page, static_cast<int64_t>(maximum) + 1));
  int64_t largest = LargestPosition(info);
  int position = vertical ? viewState.topLineNo : viewState.leftColumn;
  if (position > largest) ScrollViewBy(view, bar, static_cast<int>(largest - position));
  PassScrollInfo(view, bar, SIF_RANGE | SIF_PAGE | SIF_POS);
}

// Display columns as DisplayWidth gives them, at most INT32_MAX.
int ColumnsOf(const ColumnPlace& place) {
  return static_cast<int>(std::min<int64_t>(place.column, INT32_MAX));
}


}  // namespace

void ScrollViewBy(HWND view, int bar, int d) {
  if (d == 0) return;
  if (bar == SB_VERT) {
    // The distance must already be limited to the document: topLineNo takes d unchecked, while the
    // node cannot move past either end, and the two would part.
    viewState.topLine = StepLines(viewState.topLine, d, nullptr);
    // Moving the view down by d lines moves the picture up, hence the minus sign.
    ScrollWindow(view, 0, ClampShift(-static_cast<int64_t>(d) * viewState.lineHeight,
                                     viewState.clientHeight),
                 nullptr, nullptr);
    viewState.topLineNo += d;
    PassScrollInfo(view, SB_VERT, SIF_POS);
    // The caret stays on its character while the view moves, so its screen row shifts the opposite
    // way and may lie outside the window.
    viewState.caretScreenRow -= d;
  } else {
    ScrollWindow(view, ClampShift(-static_cast<int64_t>(d) * viewState.charWidth,
                                  viewState.clientWidth),
                 0, nullptr, nullptr);
    viewState.leftColumn += d;
    PassScrollInfo(view, SB_HORZ, SIF_POS);
    viewState.caretScreenCol -= d;
  }
  // This paints at once from topLine, topLineNo and leftColumn, so it has to follow their update.
  UpdateWindow(view);
}

LRESULT OnScroll(HWND view, int bar, WPARAM wParam) {
  if (!EnsureViewLines(view)) return 0;
  bool vertical = bar == SB_VERT;
  const SCROLLINFO& info = vertical ? viewState.vScroll : viewState.hScroll;
  int64_t pos = vertical ? viewState.topLineNo : viewState.leftColumn;
  int64_t page = info.nPage;
  int64_t d = 0;
  switch (LOWORD(wParam)) {
    case SB_LINEUP: d = -1; break;
    case SB_LINEDOWN: d = 1; break;
    case SB_PAGEUP: d = -page; break;
    case SB_PAGEDOWN: d = page; break;
    case SB_THUMBTRACK: {
      // The scroll message carries the thumb position in 16 bits, so the full 32-bit value is
      // fetched for long documents.
      SCROLLINFO track{};
      track.cbSize = sizeof(SCROLLINFO);
      track.fMask = SIF_TRACKPOS;
      GetScrollInfo(view, bar, &track);
      d = track.nTrackPos - pos;
      break;
    }
    case SB_TOP: d = vertical ? -pos : 0; break;
    // This is the bottom position itself, not the distance to it; the clamp below cuts it. From 30
    // with nMax 99 and page 20, 80 becomes 50.
    case SB_BOTTOM: d = vertical ? info.nMax - page + 1 : 0; break;
    default: d = 0; break;
  }
  int64_t maxPos = LargestPosition(info);
  // The lower bound is tested first, so the result never goes below 0 even if the largest position
  // is negative. At position 3, a page up of 20 becomes -3.
  if (-pos > std::min(d, maxPos - pos))
    d = -pos;
  else if (d >= maxPos - pos)
    d = maxPos - pos;
  if (d == 0) return 0;
  ScrollViewBy(view, bar, static_cast<int>(d));
  return 0;
}

LRESULT OnScrollCaret(HWND view, WPARAM beforeParam, LPARAM afterParam) {
  if (!EnsureViewLines(view)) return 0;
  LineNode* caretLine = viewState.caretLine;
  const int caretCol = viewState.caretCol;
  // Counts from outside are clamped to the line before any arithmetic.
  int64_t before = std::clamp<int64_t>(static_cast<intptr_t>(beforeParam), 0, caretCol);
  // The count includes the caret's own character, so 1 means the caret alone, and the extra 1
  // admits the position after the last character.
  int64_t after = std::clamp<int64_t>(static_cast<intptr_t>(afterParam), 0,
                                      static_cast<int64_t>(caretLine->charCount) - caretCol + 1);
  int oldLeft = viewState.leftColumn;
  int oldTop = viewState.topLineNo;

  // One walk to the caret, from the places already known on its line; the
  // other positions are the caret's own or near it.
  const ColumnPlace caret = PlaceOfChar(caretLine, caretCol);
  int x = ColumnsOf(caret);
  // This is the leftmost column that must show. The right edge is handled afterwards and so wins
  // when both do not fit.
  int need = before == 0 ? x : ColumnsOf(PlaceOfChar(caretLine, static_cast<int>(caretCol - before)));
  if (viewState.leftColumn > need) {
    viewState.leftColumn = need;
    PassScrollInfo(view, SB_HORZ, SIF_POS);
  }
  int lastIndex = static_cast<int>(after > 0 ? caretCol + after - 1 : caretCol);
  const ColumnPlace last = after <= 1 ? caret : PlaceOfChar(caretLine, lastIndex);
  int right = ColumnsOf(last);
  viewState.codeUnderCaret = CharCodeAtByte(caretLine, caret.byte);
  // A code above 255 is a double-byte character two columns wide. With 80 columns and leftColumn
  // 0, one at column 79 exceeds 78, so leftColumn becomes 1 and both halves show.
  int w = (CharCodeAtByte(caretLine, last.byte) >> 8) ? 2 : 1;
  if (right > static_cast<int64_t>(viewState.leftColumn) + viewState.pageCols - w) {
    viewState.leftColumn = right + w - viewState.pageCols;
    PassScrollInfo(view, SB_HORZ, SIF_POS);
  }
  viewState.caretScreenCol = x - viewState.leftColumn;

  if (viewState.caretLineNo < viewState.topLineNo) {
    viewState.topLine = caretLine;
    viewState.topLineNo = viewState.caretLineNo;
    PassScrollInfo(view, SB_VERT, SIF_POS);
  }
  if (viewState.caretLineNo >= static_cast<int64_t>(viewState.topLineNo) + viewState.pageLines) {
    viewState.topLine = StepLines(caretLine, 1 - viewState.pageLines, nullptr);
    viewState.topLineNo = viewState.caretLineNo - viewState.pageLines + 1;
    PassScrollInfo(view, SB_VERT, SIF_POS);
  }
  viewState.caretScreenRow = viewState.caretLineNo - viewState.topLineNo;

  if (viewState.leftColumn != oldLeft || viewState.topLineNo != oldTop) {
    int dx = ClampShift((static_cast<int64_t>(oldLeft) - viewState.leftColumn) * viewState.charWidth,
                        viewState.clientWidth);
    int dy = ClampShift((static_cast<int64_t>(oldTop) - viewState.topLineNo) * viewState.lineHeight,
                        viewState.clientHeight);
    // Both directions go in one call, made after all adjustments, so the picture moves once by the
    // total change.
    ScrollWindow(view, dx, dy, nullptr, nullptr);
  }
  return 0;
}

LRESULT OnFitScroll(HWND view) {
  // Empty rows below the last line and empty columns right of the widest line
  // are filled by scrolling back, in one move rather than one row at a time.
  int64_t firstFull = static_cast<int64_t>(document.lineCount) - viewState.pageLines;
  // With 50 lines, 20 rows and the top at 40, ten rows would be blank; the first full top is 30,
  // so the view goes back by 10.
  if (viewState.topLineNo > 0 && document.lineCount < static_cast<int64_t>(viewState.topLineNo) + viewState.pageLines)
    ScrollViewBy(view, SB_VERT, static_cast<int>(std::max<int64_t>(firstFull, 0) - viewState.topLineNo));
  FitRecord(view, SB_VERT);
  // Columns run from 0 to widestLine inclusive, hence the 1 added to get their count.
  int64_t firstCol = static_cast<int64_t>(document.widestLine) + 1 - viewState.pageCols;
  if (viewState.leftColumn > 0 &&
      static_cast<int64_t>(document.widestLine) + 1 < static_cast<int64_t>(viewState.leftColumn) + viewState.pageCols)
    ScrollViewBy(view, SB_HORZ, static_cast<int>(std::max<int64_t>(firstCol, 0) - viewState.leftColumn));
  FitRecord(view, SB_HORZ);
  return 0;
}
