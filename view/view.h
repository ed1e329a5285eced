// The text view: the "ruvo client" window procedure and the helpers every
// view handler shares.
#pragma once

#include "platform/win32_types.h"
#include "shared/view_messages.h"
#include "view/view_state.h"

// What the view hands on to the layers above it, filled in by the main window
// before it makes its children. A hook left null does nothing.
struct ViewHooks {
  // Shows the caret's 0-based display column and line and the code under it.
  void (*showCaretPosition)(int column, int lineNo, unsigned short charCode);
  // IDM_SEARCH_FIND_NEXT, IDM_SEARCH_FIND_PREV and IDM_SEARCH_REPLACE_NEXT.
  LRESULT (*findNext)(HWND view);
  LRESULT (*findPrev)(HWND view);
  LRESULT (*replaceNext)(HWND view);
};

extern ViewHooks viewHooks;

// Hands the caret's position to the status bar through viewHooks.
void ShowCaretPosition(int column, int lineNo, unsigned short charCode);

// The window procedure of the "ruvo client" class.
LRESULT ViewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Gives screen readers the view's text, caret and selection for windows of the class.
void RegisterViewAccessibility(const char* className);

// Reads the font's metrics through a device context of window; returns the
// extra pixels to draw after each double-byte character (may be negative).
int MeasureFont(HWND window, HFONT font, int* charWidth, int* lineHeight);

// Runs the font chooser on Settings.logFont; non-zero when a font was chosen.
int ChooseViewFont(HWND owner);

// Re-creates the caret when its size must change and places it on the grid.
void UpdateCaret(HWND window, int charWidth, int lineHeight, int screenCol, int screenRow,
                 int hasSelection);

// Conventions of the view handlers. view is the text view's window.
void RefreshCaret(HWND view);
void ReportPosition();
// Invalidates the visible rows of lines a to b (nothing for a > b or -1 fields).
void InvalidateRows(HWND view, int a, int b);
void InvalidateCaretRow(HWND view);
// Moves the picture below y0 by dy pixels and invalidates the uncovered strip.
void ScrollRowsFrom(HWND view, int y0, int dy);
