// Creation, destruction, resizing and focus of the view.
#include <algorithm>
#include <cstdint>

#include "document/line_places.h"
#include "view/view_internal.h"

// These handlers set up the measurements and the system caret that the view works with. Creation
// obtains a font and measures its cell, and resizing divides the client area by that cell to get
// the page size, so charWidth and lineHeight must be nonzero by then. Resizing then has the scroll
// ranges refitted and, with focus, puts the caret back on its character. The focus handlers create
// and destroy the caret from the stored size and screen cell.
LRESULT OnCreate(HWND view) {
  if (!viewState.viewFont) {
    // The stock font serves as a description from which a separate font is created, so the handle
    // OnDestroy deletes is the view's own.
    GetObjectA(GetStockObject(SYSTEM_FIXED_FONT), sizeof(LOGFONTA), &settings.logFont);
    viewState.viewFont = CreateFontIndirectA(&settings.logFont);
  }
  viewState.charExtra =
      MeasureFont(view, viewState.viewFont, &viewState.charWidth, &viewState.lineHeight);
  viewState.vScroll = SCROLLINFO{};
  viewState.hScroll = SCROLLINFO{};
  viewState.vScroll.cbSize = sizeof(SCROLLINFO);
  viewState.hScroll.cbSize = sizeof(SCROLLINFO);
  viewState.caretHeight = viewState.lineHeight;
  viewState.caretWidth = 2;
  if (settings.autoImOpen) {
    HIMC context = ImmGetContext(view);
    if (context) {
      if (!ImmGetOpenStatus(context)) ImmSetOpenStatus(context, TRUE);
      ImmReleaseContext(view, context);
    }
  }
  return 0;
}

LRESULT OnDestroy(HWND) {
  if (viewState.viewFont) DeleteObject(reinterpret_cast<HGDIOBJ>(viewState.viewFont));
  // Clearing the handle lets a later OnCreate build a new font instead of using a deleted one.
  viewState.viewFont = nullptr;
  return 0;
}

LRESULT OnSize(HWND view, LPARAM lParam) {
  viewState.clientWidth = LOWORD(lParam);
  viewState.clientHeight = HIWORD(lParam);
  int cols = viewState.clientWidth / viewState.charWidth;
  int rows = viewState.clientHeight / viewState.lineHeight;
  // A window lower than one row still counts as a page of 1: 10 pixels at a line height of 16
  // divide to 0.
  viewState.pageCols = cols > 1 ? cols : 1;
  viewState.pageLines = rows > 1 ? rows : 1;
  // Refitting may scroll the view, so it comes before the caret's cell is worked out from
  // leftColumn and topLineNo.
  SendMessageA(view, VM_FITSCROLL, 0, 0);
  if (GetFocus() == view) {
    if (viewState.caretLine) {
      const int64_t column = PlaceOfChar(viewState.caretLine, viewState.caretCol).column;
      viewState.caretScreenCol = static_cast<int>(std::min<int64_t>(column, INT32_MAX)) - viewState.leftColumn;
      viewState.caretScreenRow = viewState.caretLineNo - viewState.topLineNo;
    } else {
      viewState.caretScreenCol = 0;
      viewState.caretScreenRow = 0;
    }
    SetCaretPos(viewState.caretScreenCol * viewState.charWidth,
                viewState.caretScreenRow * viewState.lineHeight);
  }
  return 0;
}

LRESULT OnSetFocus(HWND view) {
  // The system caret is shared among windows, so it exists here just while the view has focus. A
  // new caret is hidden until ShowCaret.
  CreateCaret(view, nullptr, viewState.caretWidth, viewState.caretHeight);
  SetCaretPos(viewState.caretScreenCol * viewState.charWidth,
              viewState.caretScreenRow * viewState.lineHeight);
  ShowCaret(view);
  return 0;
}

LRESULT OnKillFocus(HWND view) {
  HideCaret(view);
  DestroyCaret();
  return 0;
}
