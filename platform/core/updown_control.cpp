// "msctls_updown32": two arrow buttons that step a number, shown in the buddy
// window beside it. Pressing a button (held: repeatedly) or an arrow key in
// the buddy moves the position one step, within the range or wrapping round.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "platform/core/propsheet_classes.h"
#include "platform/win32_dialog.h"
#include "platform/win32_gdi.h"
#include "platform/win32_propsheet.h"
#include "platform/win32_window.h"

namespace {

// Steps a number by mouse, held button or arrow key and keeps an optional buddy window's text in
// line with it. Each control has an UpDown record in a map, made at WM_CREATE and erased at
// WM_NCDESTROY; a second map holds the procedures of buddies hooked for their arrow keys. Every
// kind of step goes through Step, which reads the buddy, asks the parent with UDN_DELTAPOS, stores
// the position, rewrites the buddy's text and sends a scroll message. Release ends a held button
// and reports SB_ENDSCROLL.
constexpr UINT_PTR kRepeatTimer = 1;
// The first step comes at the press, the next after 400 ms and the rest every 100 ms: a button
// held for one second makes about eight steps.
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 100;

// The range may run backwards, with lower above upper; use Low and High to compare and the raw
// fields only for the direction.
struct UpDown {
  int lower = 100;  // as the platform starts them: 100 down to 0
  int upper = 0;
  int pos = 0;
  HWND buddy = nullptr;
  int pressed = 0;  // +1 the upper button, -1 the lower one, 0 none
  bool repeating = false;
};

struct BuddyHook {
  WNDPROC previous;
  HWND upDown;
};

std::unordered_map<HWND, UpDown>& States() {
  static std::unordered_map<HWND, UpDown> states;
  return states;
}

std::unordered_map<HWND, BuddyHook>& Buddies() {
  static std::unordered_map<HWND, BuddyHook> buddies;
  return buddies;
}

DWORD Style(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }

// The starting range, lower 100 and upper 0, gives Low 0 and High 100.
int Low(const UpDown& s) { return s.lower < s.upper ? s.lower : s.upper; }
int High(const UpDown& s) { return s.lower < s.upper ? s.upper : s.lower; }

// The buddy's text as a number of the range: blanks around it and thousands
// separators are allowed.
bool BuddyNumber(const UpDown& state, int* value) {
  if (state.buddy == nullptr || !IsWindow(state.buddy)) return false;
  // Longer text is cut to 63 characters before it is read.
  char text[64] = {};
  GetWindowTextA(state.buddy, text, sizeof text);
  std::string digits;
  const char* at = text;
  while (*at == ' ') ++at;
  if (*at == '-') digits += *at++;
  for (; *at != '\0' && *at != ' '; ++at) {
    // Commas are dropped wherever they stand, so " -1,234 " reads as -1234.
    if (*at == ',') continue;
    if (*at < '0' || *at > '9') return false;
    digits += *at;
  }
  while (*at == ' ') ++at;
  // Only blanks may follow the number, so "12 3" is refused. Eleven characters are enough for
  // "-2147483648".
  if (*at != '\0' || digits.empty() || digits == "-" || digits.size() > 11) return false;
  long long number = std::atoll(digits.c_str());
  // Compared as long long, so a number too large for int is refused here before the cast. On
  // failure value is left untouched.
  if (number < Low(state) || number > High(state)) return false;
  *value = static_cast<int>(number);
  return true;
}

void ShowInBuddy(HWND window, const UpDown& state) {
  if (!(Style(window) & UDS_SETBUDDYINT) || state.buddy == nullptr || !IsWindow(state.buddy)) return;
  // Widened before negating, since the lowest int has no positive counterpart in int.
  const std::string digits = std::to_string(state.pos < 0 ? -static_cast<long long>(state.pos) : state.pos);
  const bool groups = !(Style(window) & UDS_NOTHOUSANDS);
  std::string text = state.pos < 0 ? "-" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever the digits left are a multiple of three: 1234567 gets one before
    // index 1 (six left) and index 4 (three left), giving 1,234,567.
    if (groups && i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  SetWindowTextA(state.buddy, text.c_str());
}

// For positions set by message. Step treats the ends itself, because there a step past the end may
// wrap.
int Clamp(const UpDown& state, int value) {
  if (value < Low(state)) return Low(state);
  if (value > High(state)) return High(state);
  return value;
}

LRESULT CALLBACK BuddyProc(HWND buddy, UINT message, WPARAM wParam, LPARAM lParam);

// Gives the buddy its former procedure back, if the window still exists, and drops the entry. A
// buddy that was never hooked is left alone.
void Unhook(HWND buddy) {
  auto found = Buddies().find(buddy);
  if (found == Buddies().end()) return;
  if (IsWindow(buddy)) SetWindowLongPtrA(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(found->second.previous));
  Buddies().erase(found);
}

// Beside the buddy on the side the style names; the buddy gives up that width.
void AlignWithBuddy(HWND window, HWND buddy) {
  DWORD style = Style(window);
  if (!(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) return;
  HWND parent = GetParent(window);
  RECT own;
  RECT other;
  GetWindowRect(window, &own);
  GetWindowRect(buddy, &other);
  // GetWindowRect gives screen coordinates, while SetWindowPos places a child in its parent's; the
  // RECT is converted as two points.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&other), 2);
  int width = own.right - own.left;
  int x;
  // For a buddy from 10 to 110 and a control 16 wide, left alignment puts the control at 10 and
  // the buddy at 26 to 110; right alignment leaves the buddy 10 to 94 and puts the control at 94.
  if (style & UDS_ALIGNLEFT) {
    x = other.left;
    other.left += width;
  } else {
    other.right -= width;
    x = other.right;
  }
  SetWindowPos(buddy, nullptr, other.left, other.top, other.right - other.left, other.bottom - other.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(window, nullptr, x, other.top, width, other.bottom - other.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND SetBuddy(HWND window, UpDown& state, HWND buddy) {
  HWND old = state.buddy;
  // Undone before the new hook is made: if the same buddy were set again with its hook in place,
  // BuddyProc would be saved as its own previous procedure and call itself without end.
  if (old != nullptr) Unhook(old);
  state.buddy = buddy != nullptr && IsWindow(buddy) ? buddy : nullptr;
  if (state.buddy == nullptr) return old;
  AlignWithBuddy(window, state.buddy);
  if (Style(window) & UDS_ARROWKEYS) {
    auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(state.buddy, GWLP_WNDPROC));
    // The entry must exist before the procedure is swapped, because BuddyProc looks it up for
    // every message.
    Buddies()[state.buddy] = BuddyHook{previous, window};
    SetWindowLongPtrA(state.buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BuddyProc));
  }
  return old;
}

// One step up (+1) or down (-1) as the user asks for it: the owner may refuse
// or change the step; the owner hears of the new position.
void Step(HWND window, int direction) {
  auto found = States().find(window);
  if (found == States().end() || !IsWindowEnabled(window)) return;
  UpDown& state = found->second;
  // A number typed into the buddy is the starting point of the step; text that is no number of the
  // range leaves the stored position in force.
  if (Style(window) & UDS_SETBUDDYINT) {
    int shown;
    if (BuddyNumber(state, &shown)) state.pos = shown;
  }
  // The upper button moves towards upper, whatever its value: with lower 0 and upper 100 it takes
  // 50 to 51, with lower 100 and upper 0 it takes 50 to 49.
  int delta = state.upper < state.lower ? -direction : direction;
  HWND parent = GetParent(window);
  NMUPDOWN notice{};
  notice.hdr.hwndFrom = window;
  notice.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(window));
  notice.hdr.code = UDN_DELTAPOS;
  notice.iPos = state.pos;
  notice.iDelta = delta;
  // A result other than zero refuses the step.
  if (parent != nullptr &&
      SendMessageA(parent, WM_NOTIFY, notice.hdr.idFrom, reinterpret_cast<LPARAM>(&notice)) != 0) {
    return;
  }
  found = States().find(window);  // the owner may have destroyed us
  if (found == States().end()) return;
  // iDelta is read back after the notification, so a changed step counts. The sum is widened so
  // that a large delta cannot overflow.
  long long wanted = static_cast<long long>(state.pos) + notice.iDelta;
  int next;
  // In a range of 0 to 10, a step from 10 to 11 gives 0 with UDS_WRAP and 10 without. Wrapping
  // lands on the other end however far the step overshoots.
  if (wanted > High(state)) {
    next = (Style(window) & UDS_WRAP) ? Low(state) : High(state);
  } else if (wanted < Low(state)) {
    next = (Style(window) & UDS_WRAP) ? High(state) : Low(state);
  } else {
    next = static_cast<int>(wanted);
  }
  // At an end without wrapping nothing changes, so neither the buddy nor the parent hears of it.
  if (next == state.pos) return;
  state.pos = next;
  ShowInBuddy(window, state);
  if (parent != nullptr) {
    UINT scroll = (Style(window) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
    // Only the low 16 bits of the position fit in the message; the full value is had through
    // UDM_GETPOS32.
    SendMessageA(parent, scroll, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(next)), reinterpret_cast<LPARAM>(window));
  }
}

void EndScroll(HWND window) {
  HWND parent = GetParent(window);
  if (parent == nullptr) return;
  UINT scroll = (Style(window) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
  // Looked up afresh because callers reach this after sending messages that may have removed the
  // record.
  auto found = States().find(window);
  WORD pos = found != States().end() ? static_cast<WORD>(found->second.pos) : 0;
  SendMessageA(parent, scroll, MAKEWPARAM(SB_ENDSCROLL, pos), reinterpret_cast<LPARAM>(window));
}

// Which button a client point falls on: the upper (or right) half steps up.
int ButtonAt(HWND window, int x, int y) {
  RECT client;
  GetClientRect(window, &client);
  // The middle pixel belongs to the right half here but to the lower half below: in 20 pixels, x =
  // 10 steps up and y = 10 steps down.
  if (Style(window) & UDS_HORZ) return x >= (client.right - client.left) / 2 ? 1 : -1;
  return y < (client.bottom - client.top) / 2 ? 1 : -1;
}

// A small triangle whose point is at the top (or left) when pointsToStart.
void DrawArrow(HDC dc, const RECT& box, bool pointsToStart, bool horizontal, bool enabled) {
  HPEN pen = CreatePen(PS_SOLID, 0, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  HGDIOBJ old = SelectObject(dc, pen);
  int cx = (box.left + box.right) / 2;
  int cy = (box.top + box.bottom) / 2;
  // The arrow takes a quarter of the box's shorter side, at least one line: a 16 x 10 box gives
  // two lines, 1 and 3 pixels long.
  int size = ((box.right - box.left) < (box.bottom - box.top) ? box.right - box.left : box.bottom - box.top) / 4;
  if (size < 1) size = 1;
  for (int row = 0; row < size; ++row) {
    int half = row;
    if (horizontal) {
      int x = pointsToStart ? cx - size / 2 + row : cx + size / 2 - row;
      MoveToEx(dc, x, cy - half, nullptr);
      LineTo(dc, x, cy + half + 1);
    } else {
      int y = pointsToStart ? cy - size / 2 + row : cy + size / 2 - row;
      MoveToEx(dc, cx - half, y, nullptr);
      // LineTo leaves out its end point, hence the + 1.
      LineTo(dc, cx + half + 1, y);
    }
  }
  // The pen must be deselected before it can be deleted.
  SelectObject(dc, old);
  DeleteObject(pen);
}

void Paint(HWND window, const UpDown& state) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_BTNFACE + 1)));
  bool horizontal = (Style(window) & UDS_HORZ) != 0;
  RECT first = client;
  RECT second = client;
  if (horizontal) {
    first.right = second.left = (client.left + client.right) / 2;
  } else {
    first.bottom = second.top = (client.top + client.bottom) / 2;
  }
  // Vertical: the upper half steps up; horizontal: the right half does.
  const RECT& upBox = horizontal ? second : first;
  const RECT& downBox = horizontal ? first : second;
  bool enabled = IsWindowEnabled(window) != FALSE;
  DrawRaisedEdge(dc, upBox, state.pressed == 1);
  DrawRaisedEdge(dc, downBox, state.pressed == -1);
  // The step-up arrow points up, or right when horizontal, which is away from the start; the
  // step-down arrow is the opposite in both layouts.
  DrawArrow(dc, upBox, !horizontal, horizontal, enabled);
  DrawArrow(dc, downBox, horizontal, horizontal, enabled);
  EndPaint(window, &paint);
}

void Release(HWND window, UpDown& state) {
  if (state.pressed == 0) return;
  // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED comes back into this function: the test
  // above then returns, and the parent gets a single SB_ENDSCROLL.
  state.pressed = 0;
  state.repeating = false;
  KillTimer(window, kRepeatTimer);
  if (GetCapture() == window) ReleaseCapture();
  InvalidateRect(window, nullptr, FALSE);
  EndScroll(window);
}

LRESULT CALLBACK BuddyProc(HWND buddy, UINT message, WPARAM wParam, LPARAM lParam) {
  auto found = Buddies().find(buddy);
  if (found == Buddies().end()) return DefWindowProcA(buddy, message, wParam, lParam);
  // A copy, because the entry may be erased while messages are handled, and the WM_NCDESTROY
  // branch erases it before the previous procedure is called.
  BuddyHook hook = found->second;
  if (message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN)) {
    // The key is not passed on, so the buddy does not also act on it.
    Step(hook.upDown, wParam == VK_UP ? 1 : -1);
    return 0;
  }
  if (message == WM_KEYUP && (wParam == VK_UP || wParam == VK_DOWN)) {
    EndScroll(hook.upDown);
    return 0;
  }
  if (message == WM_NCDESTROY) {
    Buddies().erase(buddy);
    auto upDown = States().find(hook.upDown);
    // The control outlives its buddy here and goes on without one.
    if (upDown != States().end() && upDown->second.buddy == buddy) upDown->second.buddy = nullptr;
  }
  return CallWindowProcA(hook.previous, buddy, message, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK UpDownProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    States()[window] = UpDown{};
    // The buddy is the sibling just before this window, so it has to be created first.
    if (Style(window) & UDS_AUTOBUDDY) SetBuddy(window, States()[window], GetWindow(window, GW_HWNDPREV));
    return 0;
  }
  auto found = States().find(window);
  if (found == States().end()) return DefWindowProcA(window, message, wParam, lParam);
  UpDown& state = found->second;
  switch (message) {
    case UDM_SETRANGE:
      // The words are signed, upper in the low one: 0xFFFF means -1. The position is not moved
      // into the new range here.
      state.upper = static_cast<short>(LOWORD(lParam));
      state.lower = static_cast<short>(HIWORD(lParam));
      return 0;
    case UDM_GETRANGE:
      return MAKELONG(static_cast<WORD>(state.upper), static_cast<WORD>(state.lower));
    case UDM_SETRANGE32:
      state.lower = static_cast<int>(wParam);
      state.upper = static_cast<int>(lParam);
      return 0;
    case UDM_GETRANGE32:
      if (wParam != 0) *reinterpret_cast<int*>(wParam) = state.lower;
      if (lParam != 0) *reinterpret_cast<int*>(lParam) = state.upper;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      int old = state.pos;
      int wanted = message == UDM_SETPOS ? static_cast<short>(LOWORD(lParam)) : static_cast<int>(lParam);
      state.pos = Clamp(state, wanted);
      ShowInBuddy(window, state);
      return old;
    }
    case UDM_GETPOS:
    case UDM_GETPOS32: {
      // The buddy's text counts when it holds a number of the range.
      bool failed = false;
      if (Style(window) & UDS_SETBUDDYINT) {
        int shown;
        // Asking for the position also stores the number typed; when the text does not count, the
        // last stored position is returned with the failure flag.
        if (BuddyNumber(state, &shown)) {
          state.pos = shown;
        } else {
          failed = true;
        }
      }
      if (message == UDM_GETPOS32) {
        if (lParam != 0) *reinterpret_cast<BOOL*>(lParam) = failed ? TRUE : FALSE;
        return state.pos;
      }
      // The high word is the failure flag, so callers must take the position from the low word
      // alone.
      return MAKELONG(static_cast<WORD>(state.pos), failed ? 1 : 0);
    }
    case UDM_SETBUDDY:
      return reinterpret_cast<LRESULT>(SetBuddy(window, state, reinterpret_cast<HWND>(wParam)));
    case UDM_GETBUDDY:
      return reinterpret_cast<LRESULT>(state.buddy);
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_KEYDOWN:
      if ((Style(window) & UDS_ARROWKEYS) && (wParam == VK_UP || wParam == VK_DOWN)) {
        Step(window, wParam == VK_UP ? 1 : -1);
        return 0;
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (!IsWindowEnabled(window)) return 0;
      // The buddy gets the focus, so typing and arrow keys go on there after a click.
      if (state.buddy != nullptr && IsWindow(state.buddy)) SetFocus(state.buddy);
      state.pressed = ButtonAt(window, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      // With the capture, the button's release arrives even when the pointer has left the control.
      SetCapture(window);
      InvalidateRect(window, nullptr, FALSE);
      Step(window, state.pressed);
      SetTimer(window, kRepeatTimer, kFirstRepeatMs, nullptr);
      return 0;
    }
    case WM_MOUSEMOVE:
      return 0;
    case WM_TIMER:
      if (wParam == kRepeatTimer && state.pressed != 0) {
        if (!state.repeating) {
          state.repeating = true;
          // Setting the same timer id again replaces the first, longer delay with the repeat
          // interval.
          SetTimer(window, kRepeatTimer, kRepeatMs, nullptr);
        }
        Step(window, state.pressed);
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      Release(window, state);
      return 0;
    case WM_ENABLE:
      // A button held while the control is disabled is let go, which also stops its timer.
      if (!wParam) Release(window, state);
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_PAINT:
      Paint(window, state);
      return 0;
    case WM_ERASEBKGND:
      // Paint fills the whole client area, so erasing first would only flicker.
      return 1;
    case WM_NCDESTROY:
      KillTimer(window, kRepeatTimer);
      // The buddy's hook names this window, so it must go before the record does. The state
      // reference is dead after the erase below.
      if (state.buddy != nullptr) Unhook(state.buddy);
      States().erase(window);
      break;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
