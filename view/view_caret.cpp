// The caret: a thin bar, or a block over the character that overwrite mode
// replaces next.
#include "view/view_internal.h"

void UpdateCaret(HWND window, int charWidth, int lineHeight, int screenCol, int screenRow,
                 int hasSelection) {
  int width = 2;
  if (viewState.overwrite && !hasSelection)
    width = (viewState.codeUnderCaret >> 8) ? 2 * charWidth : charWidth;
  // The program has one caret: while another window has the focus it holds it,
  // so only the size is remembered for the next WM_SETFOCUS.
  if (GetFocus() != window) {
    viewState.caretWidth = width;
    viewState.caretHeight = lineHeight;
    return;
  }
  HideCaret(window);
  if (width != viewState.caretWidth || lineHeight != viewState.caretHeight) {
    DestroyCaret();
    CreateCaret(window, nullptr, width, lineHeight);
    viewState.caretWidth = width;
    viewState.caretHeight = lineHeight;
  }
  SetCaretPos(screenCol * charWidth, screenRow * lineHeight);
  ShowCaret(window);
}

void RefreshCaret(HWND view) {
  UpdateCaret(view, viewState.charWidth, viewState.lineHeight, viewState.caretScreenCol,
              viewState.caretScreenRow, !SelectionEmpty());
}
