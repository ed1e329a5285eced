// The "ruvo client" window procedure: every message goes to its handler.
#include "view/view_internal.h"
#include "view/wrap_view.h"

// Routes the view's messages, choosing at each one between the ordinary layout and the wrapped one
// by asking Wrapping() afresh. While wrapping, painting, vertical scrolling, caret scrolling and
// range fitting go to the Wrap functions instead; sizing and resetting run the ordinary handler
// first and a wrap step after it. Messages without a case fall through to DefWindowProcA.
LRESULT ViewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: return OnCreate(window);
    case WM_DESTROY: return OnDestroy(window);
    case WM_SIZE: {
      // WrapAfterSize must come second: it overwrites the caret's screen column and row with its
      // place among the wrapped rows.
      LRESULT result = OnSize(window, lParam);
      if (Wrapping()) WrapAfterSize(window);
      return result;
    }
    case WM_SETFOCUS: return OnSetFocus(window);
    case WM_KILLFOCUS: return OnKillFocus(window);
    case WM_PAINT: return Wrapping() ? WrapPaint(window) : OnPaint(window);
    case WM_KEYDOWN: return OnKeyDown(window, wParam);
    case WM_CHAR: return OnChar(window, wParam, lParam);
    case WM_IME_STARTCOMPOSITION: return OnImeStartComposition(window, wParam, lParam);
    case WM_IME_COMPOSITION: return OnImeComposition(window, wParam, lParam);
    case WM_COMMAND: return OnCommand(window, wParam, lParam);
    case WM_TIMER: return OnTimer(window, wParam);
    // WrapFitScroll leaves a horizontal range of one column, so there is nowhere to scroll.
    case WM_HSCROLL: return Wrapping() ? 0 : OnScroll(window, SB_HORZ, wParam);
    case WM_VSCROLL: return Wrapping() ? WrapScroll(window, wParam) : OnScroll(window, SB_VERT, wParam);
    case WM_MOUSEMOVE:
      OnMouseMove(window, wParam, lParam);
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_LBUTTONDOWN: return OnLButtonDown(window, wParam, lParam);
    case WM_LBUTTONUP: return OnLButtonUp(window);
    case WM_LBUTTONDBLCLK: return OnLButtonDblClk(window);
    case WM_RBUTTONDOWN: return OnRButtonDown(window);
    // Sent on as menu commands, so these edits share OnCommand's path and finish before the sender
    // continues.
    case WM_CUT: return SendMessageA(window, WM_COMMAND, IDM_EDIT_CUT, 0);
    case WM_COPY: return SendMessageA(window, WM_COMMAND, IDM_EDIT_COPY, 0);
    case WM_PASTE: return SendMessageA(window, WM_COMMAND, IDM_EDIT_PASTE, 0);
    case WM_CLEAR: return SendMessageA(window, WM_COMMAND, IDM_EDIT_DELETE, 0);
    case WM_UNDO: return SendMessageA(window, WM_COMMAND, IDM_EDIT_UNDO, 0);
    case VM_RESETVIEW: {
      LRESULT result = OnResetView(window);
      // Zeroes the wrap state, so the fit that follows counts all rows anew.
      if (Wrapping()) WrapAfterReset(window);
      return result;
    }
    // The parameters are character counts before and after the caret: wrapped, at column 10 with 3
    // and 4, the rows of characters 7 to 13 are brought into view if one screen holds them.
    case VM_SCROLLCARET: return Wrapping() ? WrapScrollCaret(window, wParam, lParam) : OnScrollCaret(window, wParam, lParam);
    case VM_CARETFROMPOINT: return OnCaretFromPoint(window, wParam, lParam);
    case VM_FITSCROLL: return Wrapping() ? WrapFitScroll(window) : OnFitScroll(window);
    case VM_GOTOLINE: return OnGotoLine(window, wParam, lParam);
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}
