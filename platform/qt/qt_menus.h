// Menus from the core's menu data, shown with Qt's menu bar and pop-up menus.
#pragma once

#include "platform/win32_types.h"

class QMenu;

// Fills menu with the items of the core's menu; pop-ups become sub-menus that ask
// their owner (WM_INITMENUPOPUP) before they open. chooses: whether choosing an item
// posts WM_COMMAND to owner (menu bar) or only closes the menu (tracked pop-ups).
void FillMenu(QMenu* menu, HWND owner, HMENU source, bool postsCommands);
