// The small steps every view handler shares: repainting rows, moving the
// picture, reporting the caret and marking the document changed.
#include <algorithm>
#include <cstdint>

#include "view/view_internal.h"
#include "view/wrap_view.h"

namespace {

// Pixel rows far outside the window all behave alike; keeping them near the
// window keeps every product inside 32 bits.
int ClampPixels(int64_t y) {
  int64_t limit = static_cast<int64_t>(viewState.clientHeight) + viewState.lineHeight;
  return static_cast<int>(std::clamp<int64_t>(y, -limit, limit));
}

void InvalidateBand(HWND view, int64_t top, int64_t bottom) {
  RECT area = {0, ClampPixels(top), viewState.clientWidth, ClampPixels(bottom)};
  if (area.top < area.bottom) InvalidateRect(view, &area, TRUE);
}

}  // namespace

void Beep() { MessageBeep(MB_OK); }

int KeyHeld(int virtualKey) { return GetKeyState(virtualKey) < 0; }

void PassScrollInfo(HWND view, int bar, UINT mask) {
  SCROLLINFO& info = bar == SB_VERT ? viewState.vScroll : viewState.hScroll;
  info.cbSize = sizeof(SCROLLINFO);
  info.fMask = mask;
  info.nPos = bar == SB_VERT ? (Wrapping() ? WrapTopRow() : viewState.topLineNo) : viewState.leftColumn;
  SCROLLINFO copy = info;  // the platform may send WM_SIZE, which refits the record
  SetScrollInfo(view, bar, &copy, TRUE);
}

int ScrollRangesStale() {
  if (Wrapping()) return WrapRangesStale();
  return viewState.vScroll.nMax != document.lineCount - 1 ||
         viewState.hScroll.nMax != document.widestLine;
}

int EnsureViewLines(HWND view) {
  if (!document.firstLine) return 0;
  if (!viewState.caretLine || !viewState.topLine) SendMessageA(view, VM_RESETVIEW, 0, 0);
  return 1;
}

ViewHooks viewHooks = {};

void ShowCaretPosition(int column, int lineNo, unsigned short charCode) {
  if (viewHooks.showCaretPosition != nullptr) viewHooks.showCaretPosition(column, lineNo, charCode);
}

void ReportPosition() {
  if (Wrapping()) return WrapReportPosition();
  ShowCaretPosition(viewState.caretScreenCol + viewState.leftColumn,
                    viewState.caretScreenRow + viewState.topLineNo, viewState.codeUnderCaret);
}

void InvalidateRows(HWND view, int a, int b) {
  // Wrapped, a line's rows are not its line number's row: the view is drawn again.
  if (Wrapping()) {
    if (a <= b && a >= 0) InvalidateRect(view, nullptr, TRUE);
    return;
  }
  int64_t first = std::max<int64_t>(static_cast<int64_t>(a) - viewState.topLineNo, 0);
  int64_t last = std::min<int64_t>(static_cast<int64_t>(b) - viewState.topLineNo, viewState.pageLines);
  InvalidateBand(view, first * viewState.lineHeight, (last + 1) * viewState.lineHeight);
}

void InvalidateCaretRow(HWND view) {
  if (Wrapping()) return static_cast<void>(InvalidateRect(view, nullptr, TRUE));
  int64_t row = viewState.caretScreenRow;
  InvalidateBand(view, row * viewState.lineHeight, (row + 1) * viewState.lineHeight);
}

void ScrollRowsFrom(HWND view, int y0, int dy) {
  if (Wrapping()) return static_cast<void>(InvalidateRect(view, nullptr, TRUE));
  RECT area = {0, y0, viewState.clientWidth, viewState.clientHeight};
  if (area.top < 0) area.top = 0;
  if (area.top >= area.bottom || dy == 0) return;
  int height = area.bottom - area.top;
  int move = std::clamp(dy, -height, height);
  ScrollWindow(view, 0, move, &area, &area);
  RECT strip = area;
  if (move > 0)
    strip.bottom = area.top + move;
  else
    strip.top = area.bottom + move;
  InvalidateRect(view, &strip, TRUE);
}
