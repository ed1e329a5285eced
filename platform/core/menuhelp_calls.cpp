/*
 * Answers WM_MENUSELECT by showing the highlighted item's help string in the status bar, and
 * leaves simple mode when the menu closes.
 */
#include "platform/win32_menu.h"
#include "platform/win32_toolbar.h"
#include "platform/win32_window.h"

void MenuHelp(UINT message, WPARAM wParam, LPARAM lParam, HMENU, HINSTANCE instance, HWND statusBar, UINT* ids) {
  if (message != WM_MENUSELECT || statusBar == nullptr) return;
  UINT flags = HIWORD(wParam);
  if (flags == 0xFFFF && lParam == 0) {  // the menu closed
    SendMessageA(statusBar, SB_SIMPLE, FALSE, 0);
    return;
  }
  UINT string = 0;
  // With ids[0] at 1000, command 40 uses string 1040; pop-ups share ids[1].
  if (ids != nullptr) string = (flags & MF_POPUP) ? ids[1] : ids[0] + LOWORD(wParam);
  char text[256] = "";
  if (string != 0 && string <= 0xFFFF) LoadStringA(instance, string, text, sizeof text);
  SendMessageA(statusBar, SB_SIMPLE, TRUE, 0);
  SendMessageA(statusBar, SB_SETTEXTA, SB_SIMPLEID | SBT_NOBORDERS, reinterpret_cast<LPARAM>(text));
}
