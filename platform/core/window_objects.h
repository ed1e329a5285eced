// Read access to the window objects for the rest of the platform layer (dialog
// manager, menus, backends, the scenario harness). The program itself uses the
// Windows calls only.
#pragma once

#include <string>
#include <vector>

#include "platform/win32_types.h"

// The child of parent with that child id (the first in creation order), or null.
HWND FindChildWindow(HWND parent, int id);
// The children of parent in creation order (null parent: the top-level windows).
std::vector<HWND> ChildWindows(HWND parent);
// Every window in creation order.
std::vector<HWND> AllWindows();
// The class name the window was created with, as registered.
std::string WindowClassName(HWND window);
// The window's text as stored by the default handling of WM_SETTEXT.
std::string StoredWindowText(HWND window);
// How many window procedures are running now, one inside another. A message loop
// that waits while this is above 0 is a modal loop.
int MessageHandlerDepth();
// Destroys every window, forgets every class, timer, queued message, caret and
// capture, and frees every drawing object but the stock ones: a clean start.
void ResetWindowCore();
