/*
 * Keeps menus as records in one map keyed by numeric handles, so a stale handle fails a lookup
 * instead of being dereferenced. A pop-up is a record of its own, and its parent's item refers to
 * it by handle; searches and freeing follow those items downwards. Finding a parent takes a scan
 * of the whole map, because records hold no link upwards.
 */
#include "platform/core/menu_store.h"

#include <unordered_map>

#include "platform/win32_menu.h"

namespace {

std::unordered_map<uintptr_t, MenuRecord>& Menus() {
  static std::unordered_map<uintptr_t, MenuRecord> menus;
  return menus;
}

// Handles only count up, so a freed one is not given to the next menu.
uintptr_t nextMenuHandle = 0x5100;

bool FindCommand(HMENU menu, UINT id, int depth, MenuItemPlace* place) {
  MenuRecord* record = FindMenu(menu);
  if (record == nullptr || depth > 32) {  // a menu put inside itself must not loop
    return false;
  }
  for (size_t i = 0; i < record->items.size(); ++i) {
    const MenuItemRecord& item = record->items[i];
    // A pop-up's contents are searched before the items after it, and the first match wins. The
    // pop-up item itself never matches an id.
    if (item.flags & MF_POPUP) {
      if (FindCommand(item.popup, id, depth + 1, place)) {
        return true;
      }
    } else if (!(item.flags & MF_SEPARATOR) && item.id == id) {
      *place = {menu, static_cast<int>(i)};
      return true;
    }
  }
  return false;
}

}  // namespace

HMENU NewMenu(bool isPopup) {
  uintptr_t handle = nextMenuHandle++;
  Menus()[handle] = MenuRecord{isPopup, {}};
  return reinterpret_cast<HMENU>(handle);
}

MenuRecord* FindMenu(HMENU menu) {
  auto found = Menus().find(reinterpret_cast<uintptr_t>(menu));
  return found == Menus().end() ? nullptr : &found->second;
}

void FreeMenu(HMENU menu) {
  auto found = Menus().find(reinterpret_cast<uintptr_t>(menu));
  if (found == Menus().end()) {
    return;
  }
  // The items are moved out and the record erased before recursing, because the recursive calls
  // erase from the same map. A menu reached again through its own items is then no longer found,
  // which ends the recursion.
  std::vector<MenuItemRecord> items = std::move(found->second.items);
  Menus().erase(found);
  for (const MenuItemRecord& item : items) {
    if (item.flags & MF_POPUP) {
      FreeMenu(item.popup);
    }
  }
}

MenuItemPlace LocateMenuItem(HMENU menu, UINT item, UINT flags) {
  MenuRecord* record = FindMenu(menu);
  if (record == nullptr) {
    return {nullptr, -1};
  }
  if (flags & MF_BYPOSITION) {
    if (item < record->items.size()) {
      return {menu, static_cast<int>(item)};
    }
    return {nullptr, -1};
  }
  MenuItemPlace place{nullptr, -1};
  FindCommand(menu, item, 0, &place);
  return place;
}

MenuItemPlace LocatePopup(HMENU popup) {
  for (auto& [handle, record] : Menus()) {
    for (size_t i = 0; i < record.items.size(); ++i) {
      if ((record.items[i].flags & MF_POPUP) && record.items[i].popup == popup) {
        return {reinterpret_cast<HMENU>(handle), static_cast<int>(i)};
      }
    }
  }
  return {nullptr, -1};
}
