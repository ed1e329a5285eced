// Menus as data: every menu the program made, by handle.
#pragma once

#include <string>
#include <vector>

#include "platform/win32_types.h"

struct MenuItemRecord {
  UINT flags;   // state and type bits only: MF_GRAYED, MF_CHECKED, MF_POPUP ...
  UINT id;      // command id; 0 for pop-ups and separators
  HMENU popup;  // the pop-up of an MF_POPUP item
  std::string text;
};

struct MenuRecord {
  bool isPopup;
  std::vector<MenuItemRecord> items;
};

HMENU NewMenu(bool isPopup);
// null when menu is not a live menu.
MenuRecord* FindMenu(HMENU menu);
// Frees the menu and, recursively, the pop-ups of its items.
void FreeMenu(HMENU menu);

struct MenuItemPlace {
  HMENU menu;  // the menu that holds the item (a pop-up for a command found inside one)
  int position;
};
// By command (searching pop-ups depth first) or by position. menu null when
// there is no such item.
MenuItemPlace LocateMenuItem(HMENU menu, UINT item, UINT flags);
// The pop-up's parent menu and its position there; menu null when it has none.
MenuItemPlace LocatePopup(HMENU popup);
