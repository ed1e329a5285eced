// The seam between windows and their menu bars. The window core calls these
// while it creates and destroys top-level windows.
#pragma once

#include "platform/win32_types.h"

// At CreateWindowExA of a top-level window: gives it the menu passed to the
// call, or else the class menu (a MAKEINTRESOURCEA number or a name).
void AttachWindowMenu(HWND window, HMENU menuArgument, HINSTANCE instance, LPCSTR classMenuName);
// At DestroyWindow: the window's menu bar is destroyed with it.
void ReleaseWindowMenu(HWND window);
