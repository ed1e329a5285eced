/*
 * Stacks tool bar, view and status bar in the client area: a bar that IsBarShown rejects counts as
 * height 0, and PostRelayout queues the WM_SIZE through which MainWindowProc calls LayoutChildren
 * again.
 */
#include "app/main_window_parts.h"
#include "app/shell.h"
#include "app/toolbar_statusbar.h"

bool IsBarShown(HWND bar) {
  return bar != nullptr && (GetWindowLongA(bar, GWL_STYLE) & WS_VISIBLE) != 0;
}

void LayoutChildren(int width, int height) {
  RECT rect;
  int toolHeight = 0;
  if (IsBarShown(toolBar)) {
    // The bar sizes itself first, so the rectangle read next holds its new height.
    SendMessageA(toolBar, TB_AUTOSIZE, 0, 0);
    GetWindowRect(toolBar, &rect);
    toolHeight = rect.bottom - rect.top;
  }
  int statusHeight = 0;
  if (IsBarShown(statusBar)) {
    GetWindowRect(statusBar, &rect);
    statusHeight = rect.bottom - rect.top;
    MoveWindow(statusBar, 0, height - statusHeight, width, statusHeight, TRUE);
    LayoutStatusBar(statusBar, width);
  }
  // With height 600 and bars of 30 and 20, the view gets 550, starting at y = 30.
  int viewHeight = height - toolHeight - statusHeight;
  // A window smaller than its bars leaves the view empty rather than negative.
  MoveWindow(viewWindow, 0, toolHeight, width, viewHeight > 0 ? viewHeight : 0, TRUE);
}

void PostRelayout(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  PostMessageA(window, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
}
