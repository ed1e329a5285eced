/*
 * Default handling for window messages a window procedure leaves alone. DefWindowProcA looks up
 * the window object, answers 0 if there is none, and switches on the message; the longer cases go
 * to the helpers above it. Several cases send a further message instead of acting: Alt+F4 becomes
 * WM_SYSCOMMAND, which becomes WM_CLOSE, which destroys the window, so a window procedure can step
 * in at each stage. Context menu, wheel and cursor messages climb the parent chain. Sent messages
 * can run code that destroys the window, so a window pointer must not be used after one without a
 * fresh lookup.
 */
#include <cstring>

#include "platform/core/window_core.h"

namespace {

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Copies at most maxCount - 1 bytes and a NUL, never half a double-byte character.
LRESULT CopyText(const std::string& text, WPARAM maxCount, LPARAM buffer) {
  // Returns the bytes copied without the NUL. With maxCount 4 the limit is 3, so of two
  // double-byte characters only the first fits (2 + 2 > 3) and the result is 2.
  char* out = reinterpret_cast<char*>(buffer);
  if (out == nullptr || maxCount == 0) {
    return 0;
  }
  size_t limit = static_cast<size_t>(maxCount) - 1;
  size_t n = 0;
  while (n < text.size()) {
    // A lead byte that ends the text has no trail byte and counts as a single byte, which keeps n
    // within the text.
    size_t step = IsLeadByte(static_cast<unsigned char>(text[n])) && n + 1 < text.size() ? 2 : 1;
    if (n + step > limit) {
      break;
    }
    n += step;
  }
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return static_cast<LRESULT>(n);
}

LRESULT SetText(HWND window, LPARAM lParam) {
  Window* w = FindWindowObject(window);
  if (w == nullptr) {
    return FALSE;
  }
  const char* text = reinterpret_cast<const char*>(lParam);
  // A null pointer or a resource number in place of a pointer gives an empty title; reading
  // through such a number would crash.
  w->text = (text == nullptr || IS_INTRESOURCE(text)) ? std::string() : std::string(text);
  TheWindowBackend().WindowTextChanged(window, w->text.c_str());
  return TRUE;
}

// Returns 1 only when the background was painted; 0 tells the sender that erasing is still to be
// done.
LRESULT EraseBackground(HWND window, HDC dc) {
  Window* w = FindWindowObject(window);
  if (w == nullptr || w->windowClass->background == nullptr) {
    return 0;
  }
  RECT client = ClientRectOf(*w);
  FillRect(dc, &client, w->windowClass->background);
  return 1;
}

LRESULT SetCursorDefault(HWND window, WPARAM wParam, LPARAM lParam) {
  Window* w = FindWindowObject(window);
  if (w == nullptr) {
    return FALSE;
  }
  // The parent is asked first, and a nonzero answer means it has dealt with the cursor, so the
  // class cursor is left unset.
  if (w->parent != nullptr && SendMessageA(w->parent, WM_SETCURSOR, wParam, lParam) != 0) {
    return TRUE;
  }
  // The parent's handler may have destroyed this window, so the old pointer is not used again.
  w = FindWindowObject(window);
  if (w != nullptr && static_cast<SHORT>(LOWORD(lParam)) == HTCLIENT && w->windowClass->cursor != nullptr) {
    SetCursor(w->windowClass->cursor);
    return TRUE;
  }
  return FALSE;
}

// Sets the text colours on the control's device context and returns the brush for its background.
// Edit and list boxes get the window colours, the other controls the button face.
LRESULT ControlColour(UINT message, HDC dc) {
  bool field = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
  int background = field ? COLOR_WINDOW : COLOR_BTNFACE;
  SetTextColor(dc, GetSysColor(field ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
  SetBkColor(dc, GetSysColor(background));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

}  // namespace

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = FindWindowObject(window);
  if (w == nullptr) {
    return 0;
  }
  switch (message) {
    case WM_NCCREATE: {
      auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      if (create != nullptr) {
        SetText(window, reinterpret_cast<LPARAM>(create->lpszName));
      }
      // FALSE here would make window creation fail.
      return TRUE;
    }
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_SETTEXT:
      return SetText(window, lParam);
    case WM_GETTEXT:
      return CopyText(w->text, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_ERASEBKGND:
      return EraseBackground(window, reinterpret_cast<HDC>(wParam));
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // The empty BeginPaint and EndPaint pair validates the update region; without it WM_PAINT
      // would keep coming back.
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_SETCURSOR:
      return SetCursorDefault(window, wParam, lParam);
    case WM_ACTIVATE:
      // A nonzero high word means the window is minimized, and then it should not take the focus.
      if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) {
        SetFocus(window);
      }
      return 0;
    case WM_MOUSEACTIVATE:
      return MA_ACTIVATE;
    case WM_NCHITTEST:
      return HTCLIENT;
    case WM_SYSKEYDOWN:
      // Alt+F4 closes the top-level window.
      if (wParam == VK_F4 && (lParam & (1 << 29))) {
        SendMessageA(RootOf(window), WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits are used by the system and must be masked off before comparing: 0xF061
      // becomes 0xF060, which is SC_CLOSE.
      switch (wParam & 0xFFF0) {
        case SC_CLOSE:
          SendMessageA(window, WM_CLOSE, 0, 0);
          break;
        case SC_MINIMIZE:
          ShowWindow(window, SW_MINIMIZE);
          break;
        case SC_MAXIMIZE:
          ShowWindow(window, SW_SHOWMAXIMIZED);
          break;
        case SC_RESTORE:
          ShowWindow(window, SW_RESTORE);
          break;
        default:
          break;
      }
      return 0;
    case WM_RBUTTONUP: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // Button messages carry client coordinates but WM_CONTEXTMENU carries screen coordinates.
      ClientToScreen(window, &p);
      SendMessageA(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), MAKELPARAM(p.x, p.y));
      return 0;
    }
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
      // Children hand these on to their parent.
      if (w->parent != nullptr) {
        return SendMessageA(w->parent, message, wParam, lParam);
      }
      return 0;
    case WM_IME_COMPOSITION:
      // The committed string becomes character messages, lead byte before trail byte.
      if (lParam & GCS_RESULTSTR) {
        InsertCharsAtFront(window, WM_CHAR, w->ime.result.empty() ? Core().currentImeText : w->ime.result, 1);
      }
      return 0;
    case WM_IME_CHAR: {
      std::string bytes;
      // A value above 0xFF is a double-byte character with the lead byte in the high half: 0x82A0
      // is queued as 0x82, then 0xA0.
      if (wParam > 0xFF) {
        bytes.push_back(static_cast<char>((wParam >> 8) & 0xFF));
      }
      bytes.push_back(static_cast<char>(wParam & 0xFF));
      InsertCharsAtFront(window, WM_CHAR, bytes, lParam);
      return 0;
    }
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return ControlColour(message, reinterpret_cast<HDC>(wParam));
    default:
      return 0;
  }
}
