/*
 * Keeps the list of timers in the shared window core, each with its interval and next due tick.
 * SetTimer adds or resets an entry and the other calls remove them; nothing here fires a timer.
 */
#include <algorithm>

#include "platform/core/window_core.h"

namespace {
// As on Windows, no timer ticks faster than every 10 ms.
constexpr UINT kShortestInterval = 10;
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC routine) {
  WindowCore& core = Core();
  if (window != nullptr && FindWindowObject(window) == nullptr) {
    return 0;
  }
  UINT interval = std::max(elapseMs, kShortestInterval);
  if (window == nullptr) {
    // Without a window the caller's id is ignored; KillTimer needs the number returned.
    id = core.nextThreadTimerId++;
  }
  DWORD due = GetTickCount() + interval;
  for (Timer& t : core.timers) {
    if (t.window == window && t.id == id) {
      t.interval = interval;
      t.due = due;
      t.routine = routine;
      // 0 would mean failure, so a window's timer 0 answers 1. It is still stored, and killed, as
      // 0.
      return id != 0 ? id : 1;
    }
  }
  core.timers.push_back(Timer{window, id, interval, due, routine});
  return id != 0 ? id : 1;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  auto& timers = Core().timers;
  auto it = std::find_if(timers.begin(), timers.end(),
                         [&](const Timer& t) { return t.window == window && t.id == id; });
  if (it == timers.end()) {
    return FALSE;
  }
  timers.erase(it);
  return TRUE;
}

void ForgetWindowTimers(HWND window) {
  auto& timers = Core().timers;
  timers.erase(std::remove_if(timers.begin(), timers.end(),
                              [window](const Timer& t) { return t.window == window; }),
               timers.end());
}

DWORD GetTickCount() { return TheWindowBackend().Milliseconds(); }
