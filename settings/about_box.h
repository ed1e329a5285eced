// The About box (dialog 105).
#pragma once

#include "platform/win32.h"

INT_PTR AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
