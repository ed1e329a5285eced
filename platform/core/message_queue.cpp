/*
 * Moves messages from their sources to window procedures. Posted messages wait in the queue of
 * Core(), while quit, paint and timer messages are made on demand when no queued message matches.
 * Removing a queued message also brings key, input-method, scroll and activation state up to that
 * message. TranslateMessage relies on the record of the last removed message to find its
 * characters and puts them at the queue's front, so it belongs between fetching and dispatching.
 */
#include <algorithm>
#include <cstring>

#include "platform/core/window_core.h"
#include "platform/core/window_objects.h"

namespace {

bool Matches(const MSG& m, HWND filter, UINT filterMin, UINT filterMax) {
  // A filter of -1 accepts only messages without a window, null accepts all, and a window accepts
  // its own and its children's.
  if (filter == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1))) {
    if (m.hwnd != nullptr) {
      return false;
    }
  } else if (filter != nullptr && m.hwnd != filter && !IsChild(filter, m.hwnd)) {
    return false;
  }
  // Both limits at 0 mean no range; otherwise both ends are included.
  if (filterMin == 0 && filterMax == 0) {
    return true;
  }
  return m.message >= filterMin && m.message <= filterMax;
}

bool IsKeyMessage(UINT message) {
  return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
         message == WM_SYSKEYUP;
}

bool IsButtonDown(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
         message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
}

// What a fetched message brings along: the key state it was made in, its
// characters, the committed input-method string, the thumb position.
void TakeOn(const QueuedMessage& queued) {
  WindowCore& core = Core();
  const MSG& m = queued.msg;
  if (queued.hasModifiers) {
    SetSynchronousKey(VK_SHIFT, queued.modifiers.shift);
    SetSynchronousKey(VK_CONTROL, queued.modifiers.control);
    SetSynchronousKey(VK_MENU, queued.modifiers.alt);
  }
  // This comes after the modifiers so that a modifier key's own message decides its state: Shift
  // going down ends as down even if the recorded modifiers say otherwise.
  if (IsKeyMessage(m.message)) {
    bool down = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
    SetSynchronousKey(static_cast<int>(m.wParam & 0xFF), down);
  }
  if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) {
    SetSynchronousKey(VK_LBUTTON, (m.wParam & MK_LBUTTON) != 0);
    SetSynchronousKey(VK_RBUTTON, (m.wParam & MK_RBUTTON) != 0);
    SetSynchronousKey(VK_MBUTTON, (m.wParam & MK_MBUTTON) != 0);
  }
  core.lastFetched = m;
  core.lastFetchedHasChars = queued.hasChars;
  core.lastFetchedChars = queued.chars;
  if (queued.hasImeText) {
    core.currentImeText = queued.imeText;
    if (Window* w = FindWindowObject(m.hwnd)) {
      // A result string ends the composition; other text replaces the one in progress.
      if (m.lParam & GCS_RESULTSTR) {
        w->ime.result = queued.imeText;
        w->ime.composition.clear();
      } else {
        w->ime.composition = queued.imeText;
      }
    }
  }
  // A negative trackBar means the message carries no thumb position. Any scroll code but
  // SB_THUMBTRACK ends the tracking state.
  if (queued.trackBar >= 0) {
    if (Window* w = FindWindowObject(m.hwnd)) {
      ScrollBarState& bar = w->bars[queued.trackBar];
      bar.nTrackPos = queued.trackPos;
      bar.tracking = LOWORD(m.wParam) == SB_THUMBTRACK;
    }
  }
  if (queued.setCursorFirst && FindWindowObject(m.hwnd) != nullptr) {
    SendMessageA(m.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(m.hwnd), MAKELPARAM(HTCLIENT, m.message));
  }
  // A button press activates its top-level window before the program sees the message, unless the
  // mouse is captured or that window is disabled or already active.
  if (IsButtonDown(m.message) && core.capture == nullptr) {
    HWND root = RootOf(m.hwnd);
    if (root != nullptr && root != core.active && IsWindowEnabled(root)) {
      SetActiveWindow(root);
    }
  }
}

// The signed difference stays right when the tick count wraps: due 0xFFFFFFF0 and now 0x10 differ
// by 32, so the timer is due. It holds for spans below 2^31 ms.
bool IsTimerDue(const Timer& t, DWORD now) { return static_cast<int32_t>(now - t.due) >= 0; }

bool Fetch(MSG* out, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
  WindowCore& core = Core();
  for (auto it = core.queue.begin(); it != core.queue.end(); ++it) {
    if (!Matches(it->msg, filter, filterMin, filterMax)) {
      continue;
    }
    *out = it->msg;
    if (remove) {
      // The message is moved out and erased before TakeOn, which can send messages whose handlers
      // change the queue and would leave the iterator invalid.
      QueuedMessage queued = std::move(*it);
      core.queue.erase(it);
      TakeOn(queued);
    }
    return true;
  }
  DWORD now = GetTickCount();
  POINT pointer = TheWindowBackend().CursorPosition();
  // Quit comes after matching queued messages, and a range that excludes WM_QUIT leaves it
  // pending.
  if (core.quitPosted && Matches(MSG{nullptr, WM_QUIT, 0, 0, 0, {}}, filter, filterMin, filterMax)) {
    *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(core.quitCode), 0, now, pointer};
    if (remove) {
      core.quitPosted = false;
    }
    return true;
  }
  for (HWND h : AllWindows()) {
    Window* w = FindWindowObject(h);
    // Nothing is cleared here even when remove is set: the paint message returns on each fetch
    // until the window's invalid area is gone.
    if (w->hasInvalid && IsWindowVisible(h)) {
      MSG paint{h, WM_PAINT, 0, 0, now, pointer};
      if (Matches(paint, filter, filterMin, filterMax)) {
        *out = paint;
        return true;
      }
    }
  }
  Timer* due = nullptr;
  for (Timer& t : core.timers) {
    MSG tick{t.window, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.routine), now, pointer};
    // Of several due timers the one overdue longest wins; on a tie the earlier in the list stays.
    if (IsTimerDue(t, now) && Matches(tick, filter, filterMin, filterMax) &&
        (due == nullptr || static_cast<int32_t>(t.due - due->due) < 0)) {
      due = &t;
    }
  }
  if (due != nullptr) {
    *out = MSG{due->window, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->routine), now, pointer};
    if (remove) {
      // The next tick counts from now, so missed ticks merge into one: due at 1000 with interval
      // 100 and fetched at 1350, it is next due at 1450.
      due->due = now + due->interval;
      core.lastFetched = *out;
    }
    return true;
  }
  return false;
}

DWORD NextTimerTimeout(HWND filter) {
  DWORD now = GetTickCount();
  DWORD best = INFINITE_WAIT;
  for (const Timer& t : Core().timers) {
    if (filter != nullptr && t.window != filter && !IsChild(filter, t.window)) {
      continue;
    }
    // A due timer gives 0 and so no waiting; one due at 1500 gives 300 when now is 1200. Without a
    // matching timer the result stays INFINITE_WAIT.
    DWORD wait = IsTimerDue(t, now) ? 0 : t.due - now;
    best = std::min(best, wait);
  }
  return best;
}

char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameTextIgnoringCase(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) {
    return false;
  }
  for (size_t i = 0; i < n; ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

void Enqueue(const QueuedMessage& message, bool front) {
  QueuedMessage queued = message;
  // A time of 0 means not yet stamped; a time set by the caller is kept. The pointer position is
  // always replaced by the current one.
  if (queued.msg.time == 0) {
    queued.msg.time = GetTickCount();
  }
  queued.msg.pt = TheWindowBackend().CursorPosition();
  if (front) {
    Core().queue.push_front(std::move(queued));
  } else {
    Core().queue.push_back(std::move(queued));
  }
}

void InsertCharsAtFront(HWND window, UINT message, const std::string& bytes, LPARAM lParam) {
  // Each byte is pushed to the front, so they go in last to first: for "AB", B and then A, and A
  // is fetched first. The unsigned cast keeps a byte such as 0x82 from being sign-extended in
  // wParam.
  for (size_t i = bytes.size(); i-- > 0;) {
    QueuedMessage queued;
    queued.msg = MSG{window, message, static_cast<unsigned char>(bytes[i]), lParam, 0, {}};
    Enqueue(queued, true);
  }
}

void ForgetWindowMessages(HWND window) {
  auto& queue = Core().queue;
  queue.erase(std::remove_if(queue.begin(), queue.end(),
                             [window](const QueuedMessage& q) { return q.msg.hwnd == window; }),
              queue.end());
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == HWND_BROADCAST) {
    for (HWND h : ChildWindows(nullptr)) {
      CallProcedure(h, message, wParam, lParam);
    }
    return 0;
  }
  return CallProcedure(window, message, wParam, lParam);
}

LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (procedure == nullptr) {
    return 0;
  }
  WindowCore& core = Core();
  // The depth counts nested handlers: a procedure that calls another through here raises it once
  // more, and each return lowers it again.
  ++core.handlerDepth;
  LRESULT result = procedure(window, message, wParam, lParam);
  --core.handlerDepth;
  return result;
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == HWND_BROADCAST) {
    for (HWND h : ChildWindows(nullptr)) {
      PostMessageA(h, message, wParam, lParam);
    }
    return TRUE;
  }
  // A null window is allowed and queues a message that belongs to no window.
  if (window != nullptr && FindWindowObject(window) == nullptr) {
    return FALSE;
  }
  QueuedMessage queued;
  queued.msg = MSG{window, message, wParam, lParam, 0, {}};
  Enqueue(queued);
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  // Only a flag is set, so messages already queued can still be fetched first. A second call
  // before the quit is fetched replaces the exit code.
  Core().quitPosted = true;
  Core().quitCode = exitCode;
}

BOOL GetMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax) {
  if (message == nullptr) {
    return -1;
  }
  for (;;) {
    if (Fetch(message, window, filterMin, filterMax, true)) {
      return message->message == WM_QUIT ? FALSE : TRUE;
    }
    // The wait lasts at most until the next timer is due, then everything is looked at again. If
    // the backend reports failure, the message is cleared and the result is -1, distinct from the
    // FALSE of WM_QUIT.
    if (!TheWindowBackend().WaitForInput(NextTimerTimeout(window))) {
      *message = MSG{};
      return -1;
    }
  }
}

BOOL PeekMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (message == nullptr) {
    return FALSE;
  }
  bool remove = (removeFlags & PM_REMOVE) != 0;
  if (Fetch(message, window, filterMin, filterMax, remove)) {
    return TRUE;
  }
  // A zero wait lets the backend take in input without blocking, and one more look follows.
  TheWindowBackend().WaitForInput(0);
  return Fetch(message, window, filterMin, filterMax, remove) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG* message) {
  if (message == nullptr || !IsKeyMessage(message->message)) {
    return FALSE;
  }
  if (message->message == WM_KEYUP || message->message == WM_SYSKEYUP) {
    return TRUE;
  }
  WindowCore& core = Core();
  const MSG& last = core.lastFetched;
  // The stored characters belong to the last removed message, so they are used only when the
  // fields compared here agree. For another key message they are worked out from the key and the
  // current modifiers.
  bool fetched = last.hwnd == message->hwnd && last.message == message->message &&
                 last.wParam == message->wParam && last.lParam == message->lParam &&
                 last.time == message->time;
  std::string chars;
  if (fetched && core.lastFetchedHasChars) {
    chars = core.lastFetchedChars;
  } else {
    chars = DefaultKeyChars(static_cast<int>(message->wParam & 0xFF), GetKeyState(VK_SHIFT) < 0,
                            GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0);
  }
  if (!chars.empty()) {
    UINT charMessage = message->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    // At the front, the characters are fetched before messages that were already waiting.
    InsertCharsAtFront(message->hwnd, charMessage, chars, message->lParam);
  }
  return TRUE;
}

LRESULT DispatchMessageA(const MSG* message) {
  if (message == nullptr) {
    return 0;
  }
  // A timer with a routine bypasses the window procedure and gets the current tick count, not the
  // time in the message.
  if (message->message == WM_TIMER && message->lParam != 0) {
    auto routine = reinterpret_cast<TIMERPROC>(message->lParam);
    WindowCore& core = Core();
    ++core.handlerDepth;
    routine(message->hwnd, WM_TIMER, message->wParam, GetTickCount());
    --core.handlerDepth;
    return 0;
  }
  Window* w = FindWindowObject(message->hwnd);
  if (w == nullptr) {
    return 0;
  }
  if (message->message != WM_PAINT) {
    return CallProcedure(message->hwnd, message->message, message->wParam, message->lParam);
  }
  // A paint handler that never begins painting would be asked again and again.
  w->beganPaint = false;
  LRESULT result = CallProcedure(message->hwnd, WM_PAINT, message->wParam, message->lParam);
  // The handler may have destroyed the window, so the earlier pointer must not be used again.
  w = FindWindowObject(message->hwnd);
  if (w != nullptr && !w->beganPaint) {
    ValidateRect(message->hwnd, nullptr);
  }
  return result;
}

UINT RegisterWindowMessageA(LPCSTR text) {
  if (text == nullptr || text[0] == '\0') {
    return 0;
  }
  auto& registered = Core().registeredMessages;
  for (auto& [name, number] : registered) {
    if (SameTextIgnoringCase(name, text)) {
      return number;
    }
  }
  // Numbers follow the order of registration: the third distinct name gets 0xC002. Entries must
  // stay in the list, since its size gives the next number.
  UINT number = 0xC000 + static_cast<UINT>(registered.size());
  registered.emplace_back(text, number);
  return number;
}
