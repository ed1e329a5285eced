// The mouse: clicks and drags place the caret and stretch the selection, a
// double click selects a word, the timer scrolls while a drag is outside the
// window, and the right button opens the edit menu.
#include <algorithm>
#include <cstdint>

#include "document/line_places.h"
#include "view/view_internal.h"
#include "view/word_class.h"
#include "view/wrap_view.h"

namespace {

// Mouse input is turned into caret and anchor changes, with OnCaretFromPoint doing the placing for
// presses, drags and timer ticks alike. A press places the caret, captures the mouse and starts
// the timer; moves then send points with the extend flag set, and the timer scrolls and resends
// the pointer's place while it is outside the window. A double click also sets wordSelecting,
// which keeps the chosen word inside the selection as the drag goes on. Releasing the button stops
// the timer and clears both states.
void StartDrag(HWND view) {
  SetCapture(view);
  SetTimer(view, AUTOSCROLL_TIMER_ID, AUTOSCROLL_INTERVAL_MS, nullptr);
  viewState.dragging = 1;
}

LPARAM PointParam(POINT p) {
  // Far points keep their side of the window within the 16-bit halves.
  int x = std::clamp<int>(p.x, -32768, 32767);
  // Without the clamp, y = 40000 would be read back from its 16-bit half as -25536, turning a
  // point below the window into one above it.
  int y = std::clamp<int>(p.y, -32768, 32767);
  return MAKELPARAM(x, y);
}

// The character index on the anchor's line nearest to col that the line holds.
int AnchorColOnItsLine(int col) {
  LineNode* anchorLine = LineAt(viewState.anchorLineNo);
  int count = anchorLine ? anchorLine->charCount : 0;
  // A missing anchor line counts as empty, so the result is then 0.
  return std::clamp(col, 0, count);
}

}  // namespace

LRESULT OnLButtonDown(HWND view, WPARAM keyFlags, LPARAM point) {
  // Shift held at the press becomes the extend flag: the anchor stays and the selection stretches
  // to the click.
  SendMessageA(view, VM_CARETFROMPOINT, keyFlags & MK_SHIFT, point);
  StartDrag(view);
  return 0;
}

LRESULT OnMouseMove(HWND view, WPARAM, LPARAM point) {
  if (viewState.dragging) SendMessageA(view, VM_CARETFROMPOINT, 1, point);
  return 0;
}

LRESULT OnLButtonUp(HWND view) {
  if (viewState.dragging) {
    ReleaseCapture();
    KillTimer(view, AUTOSCROLL_TIMER_ID);
    viewState.dragging = 0;
  }
  viewState.wordSelecting = 0;
  return 0;
}

LRESULT OnLButtonDblClk(HWND view) {
  if (!EnsureViewLines(view)) return 0;
  int start = 0;
  int end = 0;
  int wordClass = WordAt(viewState.caretLine, viewState.caretCol, &start, &end);
  // The word is looked up into locals, so when WordAt gives a negative class the shared wordStart
  // and wordEnd keep their values and only a plain drag begins.
  if (wordClass >= 0) {
    viewState.wordStart = start;
    viewState.wordEnd = end;
    viewState.caretCol = end;
    viewState.anchorCol = start;
    // The count asks for the whole word to be in view, not just the caret at its end: for a word
    // from 4 to 9 it is 5, reaching back to character 4.
    SendMessageA(view, VM_SCROLLCARET, end - start, 0);
    SetDesiredColumnFromCaret();
    InvalidateCaretRow(view);
    ReportPosition();
    RefreshCaret(view);
    viewState.wordSelecting = 1;
  }
  StartDrag(view);
  return 0;
}

LRESULT OnRButtonDown(HWND) {
  if (viewState.wordSelecting) return 0;
  POINT p{};
  // TrackPopupMenu takes screen coordinates, which GetCursorPos delivers without conversion.
  GetCursorPos(&p);
  TrackPopupMenu(editMenu, TPM_RIGHTBUTTON, p.x, p.y, 0, mainWindow, nullptr);
  return 0;
}

LRESULT OnTimer(HWND view, WPARAM id) {
  if (id != AUTOSCROLL_TIMER_ID || !viewState.dragging) return 0;
  if (!EnsureViewLines(view)) return 0;
  POINT p{};
  GetCursorPos(&p);
  ScreenToClient(view, &p);
  // The top position must be in the same unit as the scroll record, which is display rows while
  // wrapping and lines otherwise.
  int t = Wrapping() ? WrapTopRow() : viewState.topLineNo;
  const SCROLLINFO& v = viewState.vScroll;
  const SCROLLINFO& h = viewState.hScroll;
  // With nMax 99 and nPage 20 the last position is 80, so scrolling goes on while t is below 80.
  // The casts keep the unsigned nPage from making the subtraction unsigned.
  if (p.y > viewState.clientHeight &&
      t < static_cast<int64_t>(v.nMax) - static_cast<int64_t>(v.nPage) + 1) {
    SendMessageA(view, WM_VSCROLL, SB_LINEDOWN, 0);
    // The text has moved under a still pointer, so the same point now means another character and
    // is sent again.
    SendMessageA(view, VM_CARETFROMPOINT, 1, PointParam(p));
  } else if (p.y < 0 && t > 0) {
    SendMessageA(view, WM_VSCROLL, SB_LINEUP, 0);
    SendMessageA(view, WM_VSCROLL, SB_LINEUP, 0);
    SendMessageA(view, VM_CARETFROMPOINT, 1, PointParam(p));
  }
  // The caretCol test ends rightward scrolling once the caret is at its line's end, even if wider
  // lines leave room in the range.
  if (p.x > viewState.clientWidth &&
      viewState.leftColumn < static_cast<int64_t>(h.nMax) - static_cast<int64_t>(h.nPage) + 1 &&
      viewState.caretCol < viewState.caretLine->charCount) {
    SendMessageA(view, WM_HSCROLL, SB_LINERIGHT, 0);
    SendMessageA(view, VM_CARETFROMPOINT, 1, PointParam(p));
    return 0;
  }
  if (p.x < 0 && viewState.leftColumn > 0) {
    SendMessageA(view, WM_HSCROLL, SB_LINELEFT, 0);
    SendMessageA(view, VM_CARETFROMPOINT, 1, PointParam(p));
  }
  return 0;
}

LRESULT OnCaretFromPoint(HWND view, WPARAM extend, LPARAM point) {
  if (!EnsureViewLines(view)) return 0;
  int x = GET_X_LPARAM(point);
  int y = GET_Y_LPARAM(point);
  // Points left of or above the window fall on the first visible cell, as the timer does the
  // scrolling there.
  viewState.caretScreenCol = std::max(x / viewState.charWidth, 0);
  viewState.caretScreenRow = std::max(y / viewState.lineHeight, 0);

  int oldCol = viewState.caretCol;
  int oldLineNo = viewState.caretLineNo;
  bool wasEmpty = SelectionEmpty();
  int lo = std::min(viewState.caretLineNo, viewState.anchorLineNo);
  int hi = std::max(viewState.caretLineNo, viewState.anchorLineNo);

  if (Wrapping()) {
    WrapCaretFromPoint(x, y);
  } else {
    viewState.caretLine = StepLines(viewState.topLine, viewState.caretScreenRow, nullptr);
    viewState.caretLineNo = static_cast<int>(std::min<int64_t>(
        static_cast<int64_t>(viewState.topLineNo) + viewState.caretScreenRow, LastLineNo()));
    int64_t column = static_cast<int64_t>(viewState.caretScreenCol) + viewState.leftColumn;
    viewState.caretCol = PlaceAtColumn(viewState.caretLine, std::min<int64_t>(column, INT32_MAX)).charIndex;
  }
  // If the document has shrunk since the anchor was set, its line may no longer exist, so it moves
  // to the last line with its column fitted there.
  if (viewState.anchorLineNo > LastLineNo()) {
    viewState.anchorLineNo = LastLineNo();
    viewState.anchorCol = AnchorColOnItsLine(viewState.anchorCol);
  }

  if (!extend) {
    AnchorAtCaret();
  } else if (viewState.wordSelecting) {
    // The word may be gone since the double click (a change from outside during
    // the drag): the anchor stays on a character of its line.
    int wordStart = AnchorColOnItsLine(viewState.wordStart);
    int wordEnd = AnchorColOnItsLine(viewState.wordEnd);
    // The anchor goes to the word's edge away from the caret. For a word from 4 to 9, a caret at 2
    // selects 2 to 9 and one at 12 selects 4 to 12, while one at 6 is pushed to 9 so the word
    // stays whole.
    if (viewState.caretLineNo < viewState.anchorLineNo) {
      viewState.anchorCol = wordEnd;
    } else if (viewState.caretLineNo > viewState.anchorLineNo) {
      viewState.anchorCol = wordStart;
    } else if (viewState.caretCol < wordStart) {
      viewState.anchorCol = wordEnd;
    } else {
      viewState.anchorCol = wordStart;
      if (viewState.caretCol <= wordEnd) viewState.caretCol = wordEnd;
    }
  }

  SendMessageA(view, VM_SCROLLCARET, 0, 0);
  SetDesiredColumnFromCaret();

  bool moved = viewState.caretCol != oldCol || viewState.caretLineNo != oldLineNo;
  if (!wasEmpty && extend) {
    if (moved)
      InvalidateRows(view, std::min(oldLineNo, viewState.caretLineNo),
                     std::max(oldLineNo, viewState.caretLineNo));
  } else if (!wasEmpty) {
    // A plain click clears the old selection, so its rows are repainted even if the caret did not
    // move.
    InvalidateRows(view, lo, hi);
  } else if (extend && moved) {
    InvalidateRows(view, std::min(viewState.caretLineNo, viewState.anchorLineNo),
                   std::max(viewState.caretLineNo, viewState.anchorLineNo));
  }
  UpdateWindow(view);
  if (moved) ReportPosition();
  RefreshCaret(view);
  return 0;
}
