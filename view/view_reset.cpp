// VM_RESETVIEW, the view's restart after the document was replaced, and
// VM_GOTOLINE, which puts the caret on a line.
#include <algorithm>
#include <cstdint>

#include "document/line_places.h"
#include "view/view_internal.h"

LRESULT OnResetView(HWND view) {
  if (!document.firstLine) return 0;
  // The old document's lines may be gone, their memory given to the new ones.
  ForgetLinePlaces();
  viewState.topLine = viewState.caretLine = document.firstLine;
  viewState.caretCol = viewState.anchorCol = 0;
  viewState.caretLineNo = viewState.anchorLineNo = 0;
  viewState.desiredColumn = 0;
  viewState.caretScreenCol = viewState.caretScreenRow = 0;
  viewState.topLineNo = viewState.leftColumn = 0;
  // Input half done belongs to the old document.
  viewState.pendingLead[0] = viewState.pendingLead[1] = 0;
  viewState.wordSelecting = 0;

  SCROLLINFO& v = viewState.vScroll;
  v.nMin = 0;
  v.nMax = LastLineNo();
  v.nPage = static_cast<UINT>(std::min<int64_t>(viewState.pageLines, static_cast<int64_t>(v.nMax) + 1));
  PassScrollInfo(view, SB_VERT, SIF_RANGE | SIF_PAGE | SIF_POS);
  SCROLLINFO& h = viewState.hScroll;
  h.nMin = 0;
  h.nMax = document.widestLine;
  h.nPage = static_cast<UINT>(std::min<int64_t>(viewState.pageCols, static_cast<int64_t>(h.nMax) + 1));
  PassScrollInfo(view, SB_HORZ, SIF_RANGE | SIF_PAGE | SIF_POS);

  viewState.codeUnderCaret = CharCodeAt(viewState.caretLine, 0);
  UpdateCaption();
  ShowCaretPosition(0, 0, viewState.codeUnderCaret);
  InvalidateRect(view, nullptr, TRUE);
  RefreshCaret(view);
  return 0;
}

LRESULT OnGotoLine(HWND view, WPARAM column, LPARAM line) {
  if (!EnsureViewLines(view)) return 0;
  // Numbers from outside are taken as signed 64-bit values and clamped to the
  // document before anything is subtracted; 0 and below mean the first.
  int64_t lineNumber = static_cast<int64_t>(line);
  int n = static_cast<int>(std::clamp<int64_t>(lineNumber, 1, std::max(document.lineCount, 1)) - 1);
  TextRange old;
  NormalizeRange(&old, viewState.caretCol, viewState.caretLineNo, viewState.anchorCol,
                 viewState.anchorLineNo);
  viewState.caretLine = LineAt(n);
  viewState.caretLineNo = n;
  int64_t columnNumber = static_cast<int64_t>(static_cast<intptr_t>(column));
  int lastChar = std::max(viewState.caretLine->charCount, 1);
  int k = static_cast<int>(std::clamp<int64_t>(columnNumber, 1, lastChar) - 1);
  viewState.caretCol = viewState.anchorCol = k;
  viewState.anchorLineNo = n;
  SendMessageA(view, VM_SCROLLCARET, 0, 0);
  SetDesiredColumnFromCaret();
  InvalidateRows(view, old.startLineNo, old.endLineNo);
  UpdateWindow(view);
  ReportPosition();
  RefreshCaret(view);
  return 0;
}
