// The view while long lines are wrapped: the handlers and hooks that take the
// place of the unwrapped ones. Rows are counted from the top row, whose line is
// topLine (topLineNo); caretScreenCol is the caret's column within its row.
#pragma once

#include "document/line_list.h"
#include "platform/win32.h"
#include "shared/options.h"

// 1 while the option to wrap long lines is on.
inline int Wrapping() { return settings.wrapLines != 0; }

LRESULT WrapPaint(HWND view);
// VM_SCROLLCARET by rows: before and after are the characters before and from
// the caret that should show with it.
LRESULT WrapScrollCaret(HWND view, WPARAM before, LPARAM after);
LRESULT WrapFitScroll(HWND view);
// WM_VSCROLL by rows.
LRESULT WrapScroll(HWND view, WPARAM wParam);
// After the unwrapped handlers of WM_SIZE and VM_RESETVIEW ran.
void WrapAfterSize(HWND view);
void WrapAfterReset(HWND view);
// IDM_VIEW_WRAP: turns the option over and lays the view out again at once,
// keeping the caret's character and the top's first visible character in view.
LRESULT WrapCommand(HWND view);

// Moves the caret by rows for Up, Down, Page Up, Page Down, and Home and End
// without Ctrl; 1 when the key was one of them. Called for every caret key.
int WrapMoveCaret(HWND view, WPARAM key, bool control);
// Puts the caret on the character under a point of the client area.
void WrapCaretFromPoint(int x, int y);

// Where the character col of the line numbered lineNo shows on the screen,
// or an empty cell when it does not (for screen readers).
RECT WrapCellOfChar(LineNode* line, int lineNo, int col);
// The line and character under a point of the client area; 0 below the last row.
int WrapCharAtPoint(POINT client, int* lineNo, int* col);

// The top row's number among all rows: the vertical scroll position.
int WrapTopRow();
int WrapRangesStale();
// The status bar shows document lines and columns, as without wrapping.
void WrapReportPosition();
