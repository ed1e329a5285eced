// The program's windows are ANSI windows and read texts in CP932. Where the
// system's dialogs and controls report to them in UTF-16, the owner's procedure is
// wrapped (still as an ANSI procedure, so the window stays one) and these reports
// reach the program in its own narrow form.
#pragma once

#include <windows.h>

// Idempotent; undone when the window is destroyed.
void RelayOwnerMessages(HWND owner);

// Asked by the wrapped procedure; true when it took the message, with its
// result. next is the program's own procedure.
bool RelayToolBarNotice(HWND owner, UINT message, WPARAM wParam, LPARAM lParam, WNDPROC next, LRESULT* result);
