// The busy cursor for work that keeps the window from answering: shown when the
// work starts, the cursor before it put back however the work ends.
#pragma once

#include "platform/win32_window.h"

class WaitCursor {
 public:
  WaitCursor() : previous_(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}
  ~WaitCursor() { SetCursor(previous_); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  HCURSOR previous_;
};
