// A user's moves through the menu bar, for tests.
#include <vector>

#include "platform/core/menu_store.h"
#include "platform/headless/ui_script.h"
#include "platform/win32_menu.h"

bool OpenMenuBarPopup(HWND window, int index) {
  HMENU bar = GetMenu(window);
  HMENU popup = GetSubMenu(bar, index);
  // An item that opens no submenu ends here, before any notification goes out.
  if (popup == nullptr) {
    return false;
  }
  MenuItemHighlighted(window, bar, index);
  MenuPopupOpening(window, popup, index);
  return true;
}

bool HighlightMenuItem(HWND window, HMENU menu, int position) {
  if (position < 0 || position >= GetMenuItemCount(menu)) {
    return false;
  }
  MenuItemHighlighted(window, menu, position);
  // Highlighting an item that has a submenu opens it as well, which ChooseMenuCommand uses to walk
  // down its path.
  if (HMENU popup = GetSubMenu(menu, position)) {
    MenuPopupOpening(window, popup, position);
  }
  return true;
}

void CloseMenu(HWND window) { MenuClosed(window); }

bool ChooseMenuCommand(HWND window, UINT command) {
  HMENU bar = GetMenu(window);
  MenuItemPlace place = LocateMenuItem(bar, command, MF_BYCOMMAND);
  if (place.menu == nullptr) {
    return false;
  }
  // The pop-ups from the bar down to the item open in turn, as the user opens them.
  std::vector<MenuItemPlace> path;
  for (HMENU menu = place.menu; menu != bar;) {
    MenuItemPlace parent = LocatePopup(menu);
    if (parent.menu == nullptr) {
      return false;
    }
    // Found from the inside out, hence the insert at the front: an item in a pop-up at position 3
    // of the bar's pop-up 0 gives the steps 0, then 3.
    path.insert(path.begin(), parent);
    menu = parent.menu;
  }
  for (const MenuItemPlace& step : path) {
    HighlightMenuItem(window, step.menu, step.position);
  }
  // Read only after the pop-ups have opened, since the program may gray or enable items in
  // response to that.
  UINT state = GetMenuState(place.menu, place.position, MF_BYPOSITION);
  if (state & (MF_GRAYED | MF_DISABLED)) {
    // The menu is already open at this point, so a refused item must still close it.
    MenuClosed(window);
    return false;
  }
  MenuItemHighlighted(window, place.menu, place.position);
  MenuClosed(window);
  MenuCommandChosen(window, command);
  return true;
}
