// Shared by the view's own source files: the handlers of ViewWindowProc and the
// small helpers they have in common.
#pragma once

#include "shared/shell_handles.h"
#include "document/document.h"
#include "files/document_state.h"
#include "platform/win32.h"
#include "resources/resource.h"
#include "shared/options.h"
#include "view/view.h"

// The auto-scroll timer of a drag.
#define AUTOSCROLL_TIMER_ID 1
#define AUTOSCROLL_INTERVAL_MS 100

inline int SelectionEmpty() {
  return viewState.anchorCol == viewState.caretCol && viewState.anchorLineNo == viewState.caretLineNo;
}
inline void AnchorAtCaret() {
  viewState.anchorCol = viewState.caretCol;
  viewState.anchorLineNo = viewState.caretLineNo;
}
inline int LastLineNo() { return document.lineCount > 1 ? document.lineCount - 1 : 0; }
inline void SetDesiredColumnFromCaret() {
  viewState.desiredColumn = viewState.caretScreenCol + viewState.leftColumn;
}

// The default beep of a refused key or command.
void Beep();
// The key is held down as of the message being handled.
int KeyHeld(int virtualKey);
// Hands a scroll record to the platform after setting its mask; nPos follows
// topLineNo or leftColumn.
void PassScrollInfo(HWND view, int bar, UINT mask);
// The ranges no longer match the document's size.
int ScrollRangesStale();
// Makes sure caretLine and topLine point into the document: when the view has
// none yet (or they were dropped with the old lines), it starts over at the top.
// 0 when there is no document at all, and the caller then does nothing.
int EnsureViewLines(HWND view);
// Moves the view by d rows (SB_VERT) or columns (SB_HORZ) after the caller
// clamped d: moves the picture, the scroll bar and the caret's screen cell.
void ScrollViewBy(HWND view, int bar, int d);
// Copies the selection to the clipboard; 1 when it is there.
int CopySelection();

LRESULT OnCreate(HWND view);
LRESULT OnDestroy(HWND view);
LRESULT OnSize(HWND view, LPARAM lParam);
LRESULT OnSetFocus(HWND view);
LRESULT OnKillFocus(HWND view);
LRESULT OnPaint(HWND view);
LRESULT OnKeyDown(HWND view, WPARAM key);
LRESULT OnChar(HWND view, WPARAM wParam, LPARAM lParam);
LRESULT OnImeStartComposition(HWND view, WPARAM wParam, LPARAM lParam);
LRESULT OnImeComposition(HWND view, WPARAM wParam, LPARAM lParam);
LRESULT OnCommand(HWND view, WPARAM wParam, LPARAM lParam);
LRESULT OnTimer(HWND view, WPARAM id);
LRESULT OnScroll(HWND view, int bar, WPARAM wParam);
LRESULT OnLButtonDown(HWND view, WPARAM keyFlags, LPARAM point);
LRESULT OnMouseMove(HWND view, WPARAM keyFlags, LPARAM point);
LRESULT OnLButtonUp(HWND view);
LRESULT OnLButtonDblClk(HWND view);
LRESULT OnRButtonDown(HWND view);
LRESULT OnCaretFromPoint(HWND view, WPARAM extend, LPARAM point);
LRESULT OnScrollCaret(HWND view, WPARAM before, LPARAM after);
LRESULT OnFitScroll(HWND view);
LRESULT OnResetView(HWND view);
LRESULT OnGotoLine(HWND view, WPARAM column, LPARAM line);

// Commands.
LRESULT UndoCommand(HWND view);
LRESULT RedoCommand(HWND view);
LRESULT CutCommand(HWND view);
LRESULT CopyCommand(HWND view);
LRESULT PasteCommand(HWND view);
LRESULT DeleteCommand(HWND view);
LRESULT SelectAllCommand(HWND view);
LRESULT FontCommand(HWND view);
