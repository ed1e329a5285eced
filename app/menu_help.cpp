// The help text of the highlighted menu item, shown in the status bar while a
// menu is open.
#include "app/shell.h"
#include "app/toolbar_statusbar.h"
#include "resources/resource.h"
#include "tools/tool_config.h"

UINT menuHelpIds[10];

LRESULT ShowMenuHelp(WPARAM wParam, LPARAM lParam) {
  UINT item = LOWORD(wParam);
  UINT flags = HIWORD(wParam);
  HMENU menu = reinterpret_cast<HMENU>(lParam);
  if (flags != 0xFFFF && !(flags & MF_POPUP) && item >= IDM_TOOL_FIRST && item <= IDM_TOOL_LAST) {
    const char* description = ToolDescription(item);
    SendMessageA(statusBar, SB_SETTEXT, SB_SIMPLEID | SBT_NOBORDERS,
                 reinterpret_cast<LPARAM>(description != nullptr ? description : ""));
    return 0;
  }
  UINT* ids = &menuHelpIds[0];
  HMENU mainMenu = nullptr;
  if ((flags & MF_POPUP) && !(flags & MF_SYSMENU) && flags != 0xFFFF) {
    // Only the handles of the list are searched, so the list given stays
    // inside it; a menu not among them shows the empty text of word 1.
    for (int word = 2; word <= 8; word += 2) {
      if (menuHelpIds[word] != 0 && menuHelpIds[word] == static_cast<UINT>(reinterpret_cast<UINT_PTR>(menu))) {
        ids = &menuHelpIds[word];
        mainMenu = menu;
        break;
      }
    }
  }
  MenuHelp(WM_MENUSELECT, wParam, lParam, mainMenu, appInstance, statusBar, ids);
  return 0;
}
