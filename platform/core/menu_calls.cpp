// The menu calls over the menu store.
#include <string_view>

#include "platform/core/backend_ui.h"
#include "platform/core/control_text.h"
#include "platform/core/menu_store.h"
#include "platform/win32_menu.h"

namespace {

// The bits an item keeps; the others only say how to find or change it.
constexpr UINT kItemBits = MF_GRAYED | MF_DISABLED | MF_BITMAP | MF_CHECKED | MF_POPUP | MF_MENUBARBREAK |
                           MF_MENUBREAK | MF_SEPARATOR | MF_HELP;
// As an unsigned value this is 0xFFFFFFFF: the failure result of several queries, and in
// AppendMenuA a position past the end of the menu.
constexpr UINT kNotFound = static_cast<UINT>(-1);

// The flags decide what newItem means: a menu handle with MF_POPUP, otherwise a command id. Lookup
// bits such as MF_BYPOSITION are masked off and never stored.
MenuItemRecord MakeItem(UINT flags, UINT_PTR newItem, LPCSTR text) {
  MenuItemRecord item{flags & kItemBits, 0, nullptr, {}};
  if (flags & MF_SEPARATOR) {
    // Searching and freeing follow the popup field whenever MF_POPUP is set, so a separator must
    // not carry that bit.
    item.flags &= ~(MF_POPUP | MF_BITMAP);
    return item;
  }
  if (flags & MF_POPUP) {
    item.popup = reinterpret_cast<HMENU>(newItem);
  } else {
    // WM_COMMAND has only 16 bits for the id, so ids are cut to that here: 0x12345 is stored as
    // 0x2345.
    item.id = static_cast<UINT>(newItem & 0xFFFF);
  }
  // With MF_BITMAP the text argument is a bitmap handle, not a string, and must not be read as
  // one.
  if (text != nullptr && !(flags & MF_BITMAP)) {
    item.text = text;
  }
  return item;
}

// A pop-up item must name a live menu. A separator passes whatever newItem holds, because MakeItem
// drops its pop-up.
bool AcceptsPopup(UINT flags, UINT_PTR newItem) {
  return !(flags & MF_POPUP) || (flags & MF_SEPARATOR) || FindMenu(reinterpret_cast<HMENU>(newItem)) != nullptr;
}

// Expects a place straight from LocateMenuItem, since the position is not checked again. The
// pointer leads into the menu's item vector, so inserting or erasing items there invalidates it.
MenuItemRecord* ItemAt(MenuItemPlace place) {
  MenuRecord* record = FindMenu(place.menu);
  return record == nullptr ? nullptr : &record->items[place.position];
}

BOOL TakeOut(HMENU menu, UINT item, UINT flags, bool destroyPopup) {
  MenuItemPlace place = LocateMenuItem(menu, item, flags);
  MenuRecord* record = FindMenu(place.menu);
  if (record == nullptr) {
    return FALSE;
  }
  // The copy keeps the pop-up handle readable after the erase. Erasing first means no item in this
  // menu still names the pop-up when it is freed.
  MenuItemRecord removed = record->items[place.position];
  record->items.erase(record->items.begin() + place.position);
  if (destroyPopup && (removed.flags & MF_POPUP)) {
    FreeMenu(removed.popup);
  }
  return TRUE;
}

}  // namespace

HMENU CreateMenu() { return NewMenu(false); }

HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL DestroyMenu(HMENU menu) {
  if (FindMenu(menu) == nullptr) {
    return FALSE;
  }
  // A pop-up still inside another menu leaves it first, so no item points at a freed menu.
  MenuItemPlace parent = LocatePopup(menu);
  if (MenuRecord* record = FindMenu(parent.menu)) {
    record->items.erase(record->items.begin() + parent.position);
  }
  FreeMenu(menu);
  return TRUE;
}

BOOL IsMenu(HMENU menu) { return FindMenu(menu) != nullptr; }

HMENU GetSubMenu(HMENU menu, int position) {
  MenuRecord* record = FindMenu(menu);
  if (record == nullptr || position < 0 || static_cast<size_t>(position) >= record->items.size()) {
    return nullptr;
  }
  const MenuItemRecord& item = record->items[position];
  return (item.flags & MF_POPUP) ? item.popup : nullptr;
}

int GetMenuItemCount(HMENU menu) {
  MenuRecord* record = FindMenu(menu);
  // An empty menu gives 0, so -1 is left to mean that the handle is not a live menu.
  return record == nullptr ? -1 : static_cast<int>(record->items.size());
}

UINT GetMenuItemID(HMENU menu, int position) {
  MenuRecord* record = FindMenu(menu);
  if (record == nullptr || position < 0 || static_cast<size_t>(position) >= record->items.size()) {
    return kNotFound;
  }
  const MenuItemRecord& item = record->items[position];
  // A separator is not singled out and answers its stored id, 0.
  return (item.flags & MF_POPUP) ? kNotFound : item.id;
}

int GetMenuStringA(HMENU menu, UINT item, LPSTR text, int maxCount, UINT flags) {
  MenuItemRecord* found = ItemAt(LocateMenuItem(menu, item, flags));
  if (found == nullptr) {
    if (text != nullptr && maxCount > 0) {
      text[0] = '\0';
    }
    return 0;
  }
  // A null buffer asks for the length alone, in bytes and without the NUL.
  if (text == nullptr) {
    return static_cast<int>(found->text.size());
  }
  return maxCount > 0 ? static_cast<int>(CopyCp932Text(found->text, text, static_cast<size_t>(maxCount))) : 0;
}

BOOL InsertMenuA(HMENU menu, UINT item, UINT flags, UINT_PTR newItem, LPCSTR text) {
  // The menu is checked even for a lookup by command, and the new item is made before anything is
  // changed, so a refused call leaves all menus as they were.
  MenuRecord* record = FindMenu(menu);
  if (record == nullptr || !AcceptsPopup(flags, newItem)) {
    return FALSE;
  }
  MenuItemRecord made = MakeItem(flags, newItem, text);
  if (flags & MF_BYPOSITION) {
    // -1 and every position past the end append.
    size_t at = item < record->items.size() ? item : record->items.size();
    record->items.insert(record->items.begin() + at, std::move(made));
    return TRUE;
  }
  // The new item goes in front of the one with this command, in whichever nested pop-up holds it.
  // An unknown command inserts nothing.
  MenuItemPlace place = LocateMenuItem(menu, item, MF_BYCOMMAND);
  MenuRecord* holder = FindMenu(place.menu);
  if (holder == nullptr) {
    return FALSE;
  }
  holder->items.insert(holder->items.begin() + place.position, std::move(made));
  return TRUE;
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR newItem, LPCSTR text) {
  return InsertMenuA(menu, kNotFound, flags | MF_BYPOSITION, newItem, text);
}

BOOL ModifyMenuA(HMENU menu, UINT item, UINT flags, UINT_PTR newItem, LPCSTR text) {
  MenuItemRecord* found = ItemAt(LocateMenuItem(menu, item, flags));
  if (found == nullptr || !AcceptsPopup(flags, newItem)) {
    return FALSE;
  }
  // The new record replaces the old one whole: a check mark or grayed state not repeated in flags
  // is lost.
  MenuItemRecord made = MakeItem(flags, newItem, text);
  // The old pop-up is freed unless the new item uses the same handle, which would then name a
  // freed menu. Its handle is saved first because the assignment overwrites it.
  if ((found->flags & MF_POPUP) && found->popup != made.popup) {
    HMENU old = found->popup;
    *found = std::move(made);
    FreeMenu(old);
  } else {
    *found = std::move(made);
  }
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT item, UINT flags) { return TakeOut(menu, item, flags, true); }

// The removed item's pop-up stays alive, so the caller can insert it elsewhere or must destroy it.
BOOL RemoveMenu(HMENU menu, UINT item, UINT flags) { return TakeOut(menu, item, flags, false); }

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  // The same argument carries the lookup mode and the new state: MF_BYPOSITION in it selects by
  // position, and the two state bits are applied below.
  MenuItemRecord* found = ItemAt(LocateMenuItem(menu, item, enable));
  if (found == nullptr) {
    return static_cast<BOOL>(kNotFound);
  }
  // The result is the state before the change, 0 for an enabled item, so a caller can put it back
  // later.
  UINT previous = found->flags & (MF_GRAYED | MF_DISABLED);
  found->flags = (found->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return static_cast<BOOL>(previous);
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  MenuItemRecord* found = ItemAt(LocateMenuItem(menu, item, check));
  if (found == nullptr) {
    return kNotFound;
  }
  DWORD previous = found->flags & MF_CHECKED;
  found->flags = (found->flags & ~MF_CHECKED) | (check & MF_CHECKED);
  return previous;
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
  MenuItemPlace from = LocateMenuItem(menu, first, flags);
  MenuItemPlace to = LocateMenuItem(menu, last, flags);
  // Both ends must lie in the same menu and in order. This is tested before any item changes.
  if (from.menu == nullptr || from.menu != to.menu || from.position > to.position) {
    return FALSE;
  }
  MenuRecord* record = FindMenu(from.menu);
  bool checked = false;
  for (int at = from.position; at <= to.position; ++at) {
    MenuItemRecord& item = record->items[at];
    // Separators and pop-ups inside the range keep their flags and cannot become the chosen item.
    if (item.flags & (MF_SEPARATOR | MF_POPUP)) {
      continue;
    }
    bool isChosen = (flags & MF_BYPOSITION) ? static_cast<UINT>(at) == check : item.id == check;
    if (isChosen) {
      item.flags |= MF_CHECKED | MFT_RADIOCHECK;
      checked = true;
    } else {
      item.flags &= ~(MF_CHECKED | MFT_RADIOCHECK);
    }
  }
  // When check matches no item in the range, the marks there have still been cleared and the
  // result is FALSE.
  return checked ? TRUE : FALSE;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  MenuItemRecord* found = ItemAt(LocateMenuItem(menu, item, flags));
  if (found == nullptr) {
    return kNotFound;
  }
  if (found->flags & MF_POPUP) {
    MenuRecord* popup = FindMenu(found->popup);
    UINT count = popup == nullptr ? 0 : static_cast<UINT>(popup->items.size());
    // The item count goes into the second byte above the low flag byte: a plain pop-up (0x10) with
    // 3 items gives 0x310.
    return ((count & 0xFF) << 8) | (found->flags & 0xFF);
  }
  return found->flags;
}

std::vector<MenuItemView> MenuItems(HMENU menu) {
  std::vector<MenuItemView> views;
  // A dead handle gives an empty list, the same as a menu without items.
  if (MenuRecord* record = FindMenu(menu)) {
    for (const MenuItemRecord& item : record->items) {
      views.push_back(MenuItemView{item.flags, item.id, item.popup, item.text});
    }
  }
  return views;
}
