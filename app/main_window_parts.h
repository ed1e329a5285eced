// The pieces of the main window procedure, one file each.
#pragma once

#include "platform/win32.h"

// WM_COMMAND: carries out or forwards the command; the result is the message's.
LRESULT RouteCommand(HWND window, WPARAM wParam, LPARAM lParam);
// WM_INITMENUPOPUP: enabled and checked states of the pop-up about to open.
void InitMenuStates(HMENU popup, int position);
// WM_SIZE: tool bar on top, status bar at the bottom, the view in between.
void LayoutChildren(int width, int height);
// Posts WM_SIZE with the current client size, so the children are laid out anew.
void PostRelayout(HWND window);
// A child bar is shown when its own style says so, whether or not the main
// window is on screen yet.
bool IsBarShown(HWND bar);
