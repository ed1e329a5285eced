// The Windows test programs' form of the headless backend's menu view: the
// items of a real menu as the tests compare them.
#pragma once

#include "platform/win32.h"

#include <string>
#include <vector>

struct MenuItemView {
  UINT flags;  // MF_SEPARATOR, MF_POPUP, MF_GRAYED, MF_DISABLED, MF_CHECKED, MFT_RADIOCHECK
  UINT id;     // command id; 0 for separators and pop-ups
  HMENU popup;  // the pop-up of an MF_POPUP item
  std::string text;  // CP932, "&" mnemonics, "\t" before a shortcut text
};
std::vector<MenuItemView> MenuItems(HMENU menu);
