// Input as the backend reports it, turned into queued messages, and the key
// state the program reads.
#include <algorithm>
#include <bitset>
#include <cstdlib>

#include "platform/core/window_core.h"
#include "platform/core/window_objects.h"

namespace {

// Keys the backend reported down: bit 30 of a key message's lParam.
std::bitset<256>& ReportedDown() {
  static std::bitset<256> down;
  return down;
}

bool IsExtendedKey(int virtualKey) {
  switch (virtualKey) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
    case VK_DIVIDE:
    case VK_NUMLOCK:
    case VK_RCONTROL:
    case VK_RMENU:
      return true;
    default:
      return false;
  }
}

// The US layout's characters of the keys that type one.
char PlainChar(int virtualKey, bool shift) {
  if (virtualKey >= 'A' && virtualKey <= 'Z') {
    return static_cast<char>(shift ? virtualKey : virtualKey - 'A' + 'a');
  }
  if (virtualKey >= '0' && virtualKey <= '9') {
    // The string is indexed by digit, so shift with '2' picks index 2, '@'.
    return shift ? ")!@#$%^&*("[virtualKey - '0'] : static_cast<char>(virtualKey);
  }
  if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9) {
    return static_cast<char>('0' + virtualKey - VK_NUMPAD0);
  }
  switch (virtualKey) {
    case VK_SPACE: return ' ';
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    case VK_OEM_1: return shift ? ':' : ';';
    case VK_OEM_PLUS: return shift ? '+' : '=';
    case VK_OEM_COMMA: return shift ? '<' : ',';
    case VK_OEM_MINUS: return shift ? '_' : '-';
    case VK_OEM_PERIOD: return shift ? '>' : '.';
    case VK_OEM_2: return shift ? '?' : '/';
    case VK_OEM_3: return shift ? '~' : '`';
    case VK_OEM_4: return shift ? '{' : '[';
    case VK_OEM_5: return shift ? '|' : '\\';
    case VK_OEM_6: return shift ? '}' : ']';
    case VK_OEM_7: return shift ? '"' : '\'';
    default: return 0;
  }
}

void QueueIme(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const std::string* text) {
  QueuedMessage queued;
  queued.msg = MSG{window, message, wParam, lParam, 0, {}};
  // A null text and an empty one differ: the flag says that the message carries a string, even one
  // with no characters.
  if (text != nullptr) {
    queued.hasImeText = true;
    queued.imeText = *text;
  }
  Enqueue(queued);
}

// WM_IME_COMPOSITION's wParam: the last character of the string, lead byte high.
WPARAM LastCharacter(const std::string& text) {
  WPARAM last = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // These are the lead byte ranges of code page 932. The bytes 0x82 0xA0 give 0x82A0, while a
    // lead byte that ends the string counts as a character by itself.
    bool lead = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && i + 1 < text.size();
    if (lead) {
      last = (static_cast<WPARAM>(c) << 8) | static_cast<unsigned char>(text[i + 1]);
      ++i;
    } else {
      last = c;
    }
  }
  return last;
}

}  // namespace

void SetSynchronousKey(int virtualKey, bool down) {
  BYTE& state = Core().keyState[virtualKey & 0xFF];
  // The toggle bit flips only when the key goes from up to down, so auto-repeat leaves it alone.
  // From 0x00 a press gives 0x81, a repeat 0x81, the release 0x01 and the next press 0x80.
  if (down && (state & 0x80) == 0) {
    state ^= 0x01;
  }
  state = down ? static_cast<BYTE>(state | 0x80) : static_cast<BYTE>(state & ~0x80);
}

std::string DefaultKeyChars(int virtualKey, bool shift, bool control, bool alt) {
  if (control && alt) {
    return std::string();
  }
  switch (virtualKey) {
    case VK_BACK:
      return std::string(1, control ? '\x7F' : '\b');
    case VK_TAB:
      return control ? std::string() : std::string(1, '\t');
    case VK_RETURN:
      return std::string(1, control ? '\n' : '\r');
    case VK_ESCAPE:
      return std::string(1, '\x1B');
    default:
      break;
  }
  if (control) {
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
      // Ctrl with a letter types its place in the alphabet: 'C' gives 3.
      return std::string(1, static_cast<char>(virtualKey - 'A' + 1));
    }
    if (virtualKey == VK_SPACE) {
      return std::string(1, ' ');
    }
    return std::string();
  }
  char c = PlainChar(virtualKey, shift);
  return c == 0 ? std::string() : std::string(1, c);
}

SHORT GetKeyState(int virtualKey) {
  BYTE state = Core().keyState[virtualKey & 0xFF];
  // 0xFF80 makes the result negative while the key is down, so callers may test the sign or bit
  // 0x80. The low bit is the toggle.
  return static_cast<SHORT>(((state & 0x80) ? 0xFF80 : 0) | (state & 0x01));
}

BOOL GetCursorPos(LPPOINT point) {
  if (point == nullptr) {
    return FALSE;
  }
  *point = TheWindowBackend().CursorPosition();
  return TRUE;
}

UINT GetDoubleClickTime() { return 500; }

// Queues one key message with its modifiers and, for a press, its characters. It does not touch
// the table that GetKeyState reads; SetSynchronousKey changes that one.
void ReportKey(bool down, int virtualKey, KeyModifiers modifiers, const char* chars, int repeat) {
  WindowCore& core = Core();
  virtualKey &= 0xFF;
  // A modifier key's own report decides its flag, whatever the backend passed, so the Alt press
  // itself counts as Alt down and its release as Alt up.
  if (virtualKey == VK_SHIFT || virtualKey == VK_LSHIFT || virtualKey == VK_RSHIFT) {
    modifiers.shift = down;
  } else if (virtualKey == VK_CONTROL || virtualKey == VK_LCONTROL || virtualKey == VK_RCONTROL) {
    modifiers.control = down;
  } else if (virtualKey == VK_MENU || virtualKey == VK_LMENU || virtualKey == VK_RMENU) {
    modifiers.alt = down;
  }
  bool wasDown = ReportedDown()[virtualKey];
  // Recorded before the target is looked for, so a key pressed while no window can take it is
  // still known as down when its next report comes.
  ReportedDown()[virtualKey] = down;
  HWND target = core.focus != nullptr ? core.focus : core.active;
  if (target == nullptr) {
    return;
  }
  bool isAlt = virtualKey == VK_MENU || virtualKey == VK_LMENU || virtualKey == VK_RMENU;
  // Ctrl+Alt together stays an ordinary key. The isAlt term is needed for the release of Alt,
  // where modifiers.alt is already false but the message must still be WM_SYSKEYUP. With no focus
  // the active window gets the system form.
  bool system = (modifiers.alt && !modifiers.control) || virtualKey == VK_F10 || isAlt ||
                core.focus == nullptr;
  UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  DWORD lParam = static_cast<DWORD>(repeat < 1 ? 1 : repeat) & 0xFFFF;
  if (IsExtendedKey(virtualKey)) {
    lParam |= 1u << 24;
  }
  if (modifiers.alt) {
    lParam |= 1u << 29;
  }
  // A release has the previous-state bit set in every case, a press only when it is a repeat. For
  // the left arrow without Alt, a first press gives 0x01000001 and the release 0xC1000001.
  if (!down || wasDown) {
    lParam |= 1u << 30;
  }
  if (!down) {
    lParam |= 1u << 31;
  }
  QueuedMessage queued;
  queued.msg = MSG{target, message, static_cast<WPARAM>(virtualKey), static_cast<LPARAM>(lParam), 0, {}};
  queued.hasModifiers = true;
  queued.modifiers = modifiers;
  if (down) {
    queued.hasChars = true;
    // Null asks for the US layout's characters; an empty string is taken as given and means the
    // key types nothing.
    queued.chars = chars != nullptr
                       ? std::string(chars)
                       : DefaultKeyChars(virtualKey, modifiers.shift, modifiers.control, modifiers.alt);
  }
  Enqueue(queued);
}

void ReportMouse(HWND window, UINT message, WPARAM keyFlags, int x, int y) {
  WindowCore& core = Core();
  if (FindWindowObject(window) == nullptr) {
    return;
  }
  HWND target = window;
  POINT p{x, y};
  if (message == WM_MOUSEWHEEL) {
    // The wheel goes to the focus window with screen coordinates, and passes by both the capture
    // and the enabled check below.
    ClientToScreen(window, &p);
    target = core.focus != nullptr ? core.focus : window;
    QueuedMessage wheel;
    wheel.msg = MSG{target, message, keyFlags, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)), 0, {}};
    Enqueue(wheel);
    return;
  }
  // A capture takes the event even when the window under the pointer is disabled. The point goes
  // through screen coordinates to become relative to the capturing window.
  if (core.capture != nullptr && FindWindowObject(core.capture) != nullptr) {
    if (core.capture != window) {
      ClientToScreen(window, &p);
      ScreenToClient(core.capture, &p);
      target = core.capture;
    }
  } else if (!IsWindowEnabled(window) || !IsWindowEnabled(RootOf(window))) {
    return;
  }
  bool buttonDown = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
  if (buttonDown) {
    DWORD now = GetTickCount();
    LastPress& last = core.lastPress;
    Window* t = FindWindowObject(target);
    WindowBackend& backend = TheWindowBackend();
    // A double click needs a class that asks for it and the same window and button. The unsigned
    // time difference stays right when the tick count wraps. The distance is half the metric to
    // each side, so a width of 4 allows 2 pixels left or right.
    bool doubleClick = (t->windowClass->style & CS_DBLCLKS) && last.valid && last.window == target &&
                       last.message == message && now - last.time <= GetDoubleClickTime() &&
                       std::abs(p.x - last.x) <= backend.SystemMetric(SM_CXDOUBLECLK) / 2 &&
                       std::abs(p.y - last.y) <= backend.SystemMetric(SM_CYDOUBLECLK) / 2;
    if (doubleClick) {
      // The three buttons number their messages alike, so the left button's offset of 2 turns any
      // of the down messages into its double click.
      message += WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
      // Forgetting the press makes a third quick click an ordinary one, which can then begin a new
      // pair.
      last.valid = false;
    } else {
      last = LastPress{target, message, now, p.x, p.y, true};
    }
  }
  QueuedMessage queued;
  queued.msg = MSG{target, message, keyFlags,
                   MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)), 0, {}};
  queued.setCursorFirst = core.capture == nullptr;
  Enqueue(queued);
}

void ForgetLastPress() { Core().lastPress = LastPress{}; }

void ReportScrollBar(HWND window, int bar, int code, int thumbPosition) {
  Window* w = FindWindowObject(window);
  if (w == nullptr || (bar != SB_HORZ && bar != SB_VERT)) {
    return;
  }
  ScrollBarState& state = w->bars[bar];
  // The last position that still shows a full page: a range of 0 to 99 with a page of 10 ends at
  // 90, so a thumb reported at 95 becomes 90. If the page is larger than the range, the clamp
  // below falls back to nMin.
  int maxPos = state.nMax - std::max(static_cast<int>(state.nPage) - 1, 0);
  int thumb = std::max(state.nMin, std::min(thumbPosition, std::max(maxPos, state.nMin)));
  QueuedMessage queued;
  UINT message = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
  bool thumbCode = code == SB_THUMBTRACK || code == SB_THUMBPOSITION;
  queued.msg = MSG{window, message, MAKEWPARAM(code, thumbCode ? thumb : 0), 0, 0, {}};
  if (thumbCode || code == SB_ENDSCROLL) {
    // wParam has only 16 bits for the position, so the full value travels beside the message.
    // SB_ENDSCROLL carries the track position the bar already holds.
    queued.trackBar = bar;
    queued.trackPos = thumbCode ? thumb : state.nTrackPos;
  }
  Enqueue(queued);
}

void ReportImeComposing(const char* cp932, int length) {
  WindowCore& core = Core();
  HWND target = core.focus;
  if (target == nullptr) {
    return;
  }
  std::string text(cp932 == nullptr ? "" : cp932, cp932 == nullptr ? 0 : static_cast<size_t>(length));
  // The flag follows what has been queued, not what the window has handled, so a run of updates
  // gets one start message.
  if (!core.imeComposing) {
    core.imeComposing = true;
    QueueIme(target, WM_IME_STARTCOMPOSITION, 0, 0, nullptr);
  }
  QueueIme(target, WM_IME_COMPOSITION, LastCharacter(text), GCS_COMPSTR | GCS_COMPATTR | GCS_CURSORPOS,
           &text);
}

void ReportImeResult(const char* cp932, int length) {
  WindowCore& core = Core();
  HWND target = core.focus;
  if (target == nullptr) {
    return;
  }
  std::string text(cp932 == nullptr ? "" : cp932, cp932 == nullptr ? 0 : static_cast<size_t>(length));
  // A result can come with no composition before it; the start is queued then, so the window still
  // gets start, result and end in order.
  if (!core.imeComposing) {
    QueueIme(target, WM_IME_STARTCOMPOSITION, 0, 0, nullptr);
  }
  core.imeComposing = false;
  QueueIme(target, WM_IME_COMPOSITION, LastCharacter(text), GCS_RESULTSTR, &text);
  QueueIme(target, WM_IME_ENDCOMPOSITION, 0, 0, nullptr);
}

void ReportImeCancelled() {
  WindowCore& core = Core();
  HWND target = core.focus;
  // With no focus there is no one to tell, but the flag is cleared so that the next composition
  // begins with its own start message.
  if (target == nullptr || !core.imeComposing) {
    core.imeComposing = false;
    return;
  }
  core.imeComposing = false;
  std::string empty;
  // The zero flags and empty text say that the composition string is gone without a result; the
  // end message follows.
  QueueIme(target, WM_IME_COMPOSITION, 0, 0, &empty);
  QueueIme(target, WM_IME_ENDCOMPOSITION, 0, 0, nullptr);
}

void ReportCloseRequest(HWND window) {
  if (FindWindowObject(window) != nullptr && IsWindowEnabled(window)) {
    // Posted, not sent, so the window handles the close from its message queue, in the same form
    // as a choice from the system menu.
    PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  }
}

void ReportWindowRect(HWND window, const RECT& rect) {
  SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void ReportActivate(HWND window) {
  HWND root = RootOf(window);
  if (root != nullptr && IsWindowEnabled(root)) {
    SetActiveWindow(root);
  }
}

void ReportDeactivated() {
  WindowCore& core = Core();
  HWND previous = core.active;
  if (previous == nullptr) return;
  // Cleared before the message goes out, so a handler that looks for the active window no longer
  // finds this one.
  core.active = nullptr;
  if (FindWindowObject(previous) != nullptr) {
    SendMessageA(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
  }
}

bool ReportSessionEnd(bool logoff) {
  LPARAM reason = logoff ? static_cast<LPARAM>(ENDSESSION_LOGOFF) : 0;
  std::vector<HWND> asked;
  bool allowed = true;
  for (HWND h : ChildWindows(nullptr)) {
    if (FindWindowObject(h) == nullptr) {
      continue;
    }
    // Listed before it is asked, so the window that refuses also hears the outcome. If the second
    // of three windows refuses, the first two get WM_ENDSESSION with FALSE and the third gets
    // neither message.
    asked.push_back(h);
    if (SendMessageA(h, WM_QUERYENDSESSION, 0, reason) == 0) {
      allowed = false;
      break;
    }
  }
  for (HWND h : asked) {
    // Handlers run during the first pass and this one may destroy windows, so each handle is
    // looked up again.
    if (FindWindowObject(h) != nullptr) {
      SendMessageA(h, WM_ENDSESSION, allowed ? TRUE : FALSE, reason);
    }
  }
  return allowed;
}
