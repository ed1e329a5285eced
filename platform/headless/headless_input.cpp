/*
 * Plays the user for a test and reads back what the backend recorded. Key, mouse, scroll bar and
 * input method helpers first update the shared headless state where a query could see it, then
 * hand the event to the window core through its Report functions. Larger gestures are built from
 * smaller ones: TypeText from PressKey, and Click from MouseDown and MouseUp. The reading helpers
 * take their answers from the same state that the backend's drawing and notification calls fill.
 */
#include <algorithm>
#include <cstring>

#include "platform/core/window_core.h"
#include "platform/headless/headless_state.h"

namespace {

void PlacePointer(HWND window, int x, int y) {
  POINT p{x, y};
  ClientToScreen(window, &p);
  // The backend answers CursorPosition in screen coordinates, so the client point is converted
  // before it is stored.
  Headless().pointer = p;
}

bool IsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

}  // namespace

// ---- Records -----------------------------------------------------------------------

const std::vector<DrawOp>& DrawingOf(HWND window) { return RecordOf(window).log; }

// Only the log is emptied. The picture stays, so PictureRowText still finds text drawn before the
// clear.
void ClearDrawing(HWND window) { RecordOf(window).log.clear(); }

void ClearAllDrawing() {
  for (auto& [window, record] : Headless().windows) {
    record.log.clear();
  }
}

std::string PictureRowText(HWND window, int y) {
  std::vector<const DrawOp*> row;
  for (const DrawOp& op : RecordOf(window).picture) {
    // The top of the run must equal y exactly; a run that merely crosses that pixel row is not
    // taken.
    if (op.kind == DrawOp::Kind::kText && op.y == y) {
      row.push_back(&op);
    }
  }
  // Runs that start at the same x keep their drawing order. Gaps are not filled: "AB" at x 0 and
  // "CD" at x 32 read as "ABCD".
  std::stable_sort(row.begin(), row.end(), [](const DrawOp* a, const DrawOp* b) { return a->x < b->x; });
  std::string text;
  for (const DrawOp* op : row) {
    text += op->bytes;
  }
  return text;
}

CaretView ShownCaret() { return Headless().caret; }

ScrollBarView ShownScrollBar(HWND window, int bar) { return RecordOf(window).bars[bar == SB_VERT ? 1 : 0]; }

HCURSOR ShownCursor() { return Headless().cursor; }

std::vector<HCURSOR> TakeCursorChanges() {
  std::vector<HCURSOR> changes;
  // The swap hands over the list and leaves an empty one, so each change is returned once.
  changes.swap(Headless().cursorChanges);
  return changes;
}

bool ShownImeOpen(HWND window) { return RecordOf(window).imeOpen; }

POINT ShownCompositionPoint(HWND window) { return RecordOf(window).compositionPoint; }

// ---- Clock and keys ------------------------------------------------------------------

DWORD HeadlessClock() { return Headless().clock; }

void AdvanceHeadlessClock(DWORD ms) { Headless().clock += ms; }

void SetHeadlessClock(DWORD ms) { Headless().clock = ms; }

void SetKeyDown(int virtualKey, bool down) {
  // The high bit is what GetAsyncKeyState sets for a key that is down. The second call keeps the
  // core's synchronous key state in step with it.
  Headless().keys[virtualKey & 0xFF] = down ? static_cast<SHORT>(0x8000) : 0;
  SetSynchronousKey(virtualKey, down);
}

void ReleaseAllKeys() {
  for (int key = 0; key < 256; ++key) {
    Headless().keys[key] = 0;
    SetSynchronousKey(key, false);
  }
}

void PressKey(int virtualKey, KeyModifiers modifiers, const char* chars) {
  // The modifiers go down before the key and come up after it, as on a keyboard.
  KeyModifiers held{};
  if (modifiers.control) {
    held.control = true;
    ReportKey(true, VK_CONTROL, held, nullptr);
  }
  if (modifiers.shift) {
    held.shift = true;
    ReportKey(true, VK_SHIFT, held, nullptr);
  }
  if (modifiers.alt) {
    held.alt = true;
    ReportKey(true, VK_MENU, held, nullptr);
  }
  // Each modifier report carries the state after that change. Ctrl+Shift+A thus gives Ctrl down,
  // Shift down, A down, A up, Shift up, Ctrl up, and only A's down report carries the characters.
  ReportKey(true, virtualKey, modifiers, chars);
  ReportKey(false, virtualKey, modifiers, nullptr);
  if (modifiers.alt) {
    held.alt = false;
    ReportKey(false, VK_MENU, held, nullptr);
  }
  if (modifiers.shift) {
    held.shift = false;
    ReportKey(false, VK_SHIFT, held, nullptr);
  }
  if (modifiers.control) {
    held.control = false;
    ReportKey(false, VK_CONTROL, held, nullptr);
  }
}

void TypeText(const char* cp932) {
  if (cp932 == nullptr) {
    return;
  }
  for (size_t i = 0; cp932[i] != '\0'; ++i) {
    unsigned char c = static_cast<unsigned char>(cp932[i]);
    // A lead byte at the very end of the text has no trail byte and is sent as a single byte
    // below, so the loop never steps past the terminator.
    if (IsLead(c) && cp932[i + 1] != '\0') {
      char pair[3] = {cp932[i], cp932[i + 1], '\0'};
      PressKey(VK_PROCESSKEY, {}, pair);
      ++i;
      continue;
    }
    char one[2] = {cp932[i], '\0'};
    KeyModifiers modifiers{};
    // Characters without a branch below, such as punctuation, keep this key code and are told
    // apart only by the byte passed along.
    int key = VK_PROCESSKEY;
    if (c >= 'a' && c <= 'z') {
      // Virtual key codes of letters equal their capital ASCII codes, so 'a' is sent as 0x41
      // without Shift and 'A' as 0x41 with it.
      key = c - 'a' + 'A';
    } else if (c >= 'A' && c <= 'Z') {
      key = c;
      modifiers.shift = true;
    } else if (c >= '0' && c <= '9') {
      key = c;
    } else if (c == ' ') {
      key = VK_SPACE;
    } else if (c == '\r') {
      key = VK_RETURN;
    } else if (c == '\n') {
      key = VK_RETURN;
      // Ctrl+Enter is the key combination that types a line feed; plain Enter types a carriage
      // return.
      modifiers.control = true;
    } else if (c == '\t') {
      key = VK_TAB;
    } else if (c == '\b') {
      key = VK_BACK;
    } else if (c == 0x1B) {
      key = VK_ESCAPE;
    }
    PressKey(key, modifiers, one);
  }
}

// ---- Mouse ---------------------------------------------------------------------------

void MouseDown(HWND window, int x, int y, WPARAM keyFlags) {
  // Separate presses never make a double click here; DoubleClick asks for one.
  ForgetLastPress();
  PlacePointer(window, x, y);
  ReportMouse(window, WM_LBUTTONDOWN, keyFlags | MK_LBUTTON, x, y);
}

void MouseMove(HWND window, int x, int y, WPARAM keyFlags) {
  PlacePointer(window, x, y);
  ReportMouse(window, WM_MOUSEMOVE, keyFlags, x, y);
}

void MouseUp(HWND window, int x, int y, WPARAM keyFlags) {
  PlacePointer(window, x, y);
  // Button flags describe the state after the event, so a release must not carry the bit of its
  // own button.
  ReportMouse(window, WM_LBUTTONUP, keyFlags & ~static_cast<WPARAM>(MK_LBUTTON), x, y);
}

void Click(HWND window, int x, int y, WPARAM keyFlags) {
  MouseDown(window, x, y, keyFlags);
  MouseUp(window, x, y, keyFlags);
}

void DoubleClick(HWND window, int x, int y, WPARAM keyFlags) {
  Click(window, x, y, keyFlags);
  PlacePointer(window, x, y);
  // The second press is reported directly, because MouseDown would forget the first one and the
  // two could no longer pair up.
  ReportMouse(window, WM_LBUTTONDOWN, keyFlags | MK_LBUTTON, x, y);
  MouseUp(window, x, y, keyFlags);
}

void RightClick(HWND window, int x, int y, WPARAM keyFlags) {
  ForgetLastPress();
  PlacePointer(window, x, y);
  ReportMouse(window, WM_RBUTTONDOWN, keyFlags | MK_RBUTTON, x, y);
  ReportMouse(window, WM_RBUTTONUP, keyFlags & ~static_cast<WPARAM>(MK_RBUTTON), x, y);
}

// ---- Scroll bars, input method, windows ----------------------------------------------

void ScrollBarAction(HWND window, int bar, int code, int thumbPosition) {
  ReportScrollBar(window, bar, code, thumbPosition);
}

void SetInputMethodAvailable(bool available) { Headless().inputMethod = available; }

void ImeCommit(const char* cp932) {
  // A null string is reported with length 0, which avoids calling strlen on null.
  ReportImeResult(cp932, cp932 == nullptr ? 0 : static_cast<int>(std::strlen(cp932)));
}

void CloseBox(HWND window) { ReportCloseRequest(window); }

// ---- Lifetime ----------------------------------------------------------------------------

void SetHeadlessWaitHook(std::function<bool(DWORD timeoutMs)> hook) { Headless().waitHook = std::move(hook); }

void ResetHeadlessWindowBackend() {
  HeadlessWindowState& state = Headless();
  // This destroys the logs too, so references obtained from DrawingOf must not be used afterwards.
  state.windows.clear();
  state.caret = CaretView{};
  state.cursor = nullptr;
  state.cursorChanges.clear();
  state.clock = HeadlessWindowState::kStartClock;
  state.keys.fill(0);
  state.pointer = POINT{};
  state.inputMethod = true;
  state.waitHook = nullptr;
  state.metricsRule = nullptr;
}
