// Menu bars of windows, pop-up menus, and the notifications the owner gets
// while the user moves through a menu.
#include <unordered_map>

#include "platform/core/backend_ui.h"
#include "platform/core/menu_store.h"
#include "platform/core/menu_window.h"
#include "platform/win32_menu.h"
#include "platform/win32_window.h"

namespace {

// A function-local static is built at first use, so the map exists whatever order static
// initializers run in. A window without a menu has no entry; null is never stored.
std::unordered_map<HWND, HMENU>& WindowMenus() {
  static std::unordered_map<HWND, HMENU> menus;
  return menus;
}

}  // namespace

HMENU GetMenu(HWND window) {
  auto found = WindowMenus().find(window);
  return found == WindowMenus().end() ? nullptr : found->second;
}

BOOL SetMenu(HWND window, HMENU menu) {
  // Null is accepted and means no menu; a non-null handle must name a live one. A refused call
  // changes neither the map nor the bar on screen.
  if (!IsWindow(window) || (menu != nullptr && FindMenu(menu) == nullptr)) {
    return FALSE;
  }
  // The previous menu stays alive: its owner destroys it if it wants to.
  if (menu == nullptr) {
    WindowMenus().erase(window);
  } else {
    WindowMenus()[window] = menu;
  }
  TheUiBackend().ShowMenuBar(window, menu);
  return TRUE;
}

BOOL DrawMenuBar(HWND window) {
  if (!IsWindow(window)) {
    return FALSE;
  }
  // The menu calls edit only the stored records, so an attached bar is handed to the backend again
  // here to show such edits.
  TheUiBackend().ShowMenuBar(window, GetMenu(window));
  return TRUE;
}

void AttachWindowMenu(HWND window, HMENU menuArgument, HINSTANCE instance, LPCSTR classMenuName) {
  HMENU menu = menuArgument;
  // The class menu is loaded only when no menu was passed. If loading fails, menu stays null and
  // the window gets no entry.
  if (menu == nullptr && classMenuName != nullptr) {
    menu = LoadMenuA(instance, classMenuName);
  }
  if (menu != nullptr && FindMenu(menu) != nullptr) {
    WindowMenus()[window] = menu;
    TheUiBackend().ShowMenuBar(window, menu);
  }
}

void ReleaseWindowMenu(HWND window) {
  auto found = WindowMenus().find(window);
  if (found == WindowMenus().end()) {
    return;
  }
  HMENU menu = found->second;
  // The entry goes before the menu is destroyed, so GetMenu cannot return the freed handle for
  // this window.
  WindowMenus().erase(found);
  DestroyMenu(menu);
}

void MenuPopupOpening(HWND owner, HMENU popup, int position) {
  SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(position, FALSE));
}

void MenuItemHighlighted(HWND owner, HMENU menu, int position) {
  MenuRecord* record = FindMenu(menu);
  if (record == nullptr || position < 0 || static_cast<size_t>(position) >= record->items.size()) {
    return;
  }
  const MenuItemRecord& item = record->items[position];
  // The flags travel in the upper 16 bits of wParam, hence the mask.
  UINT flags = (item.flags | MF_HILITE) & 0xFFFF;
  // A pop-up has no command id, so its position identifies it instead.
  UINT idOrPosition = (item.flags & MF_POPUP) ? static_cast<UINT>(position) : item.id;
  SendMessageA(owner, WM_MENUSELECT, MAKEWPARAM(idOrPosition, flags), reinterpret_cast<LPARAM>(menu));
}

// Flags of 0xFFFF with a null menu are the closing signal that MenuHelp checks for.
void MenuClosed(HWND owner) { SendMessageA(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0); }

// Posted rather than sent, so the command runs from the message loop and not inside the menu's own
// handling.
void MenuCommandChosen(HWND owner, UINT id) { PostMessageA(owner, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int /*reserved*/, HWND owner, const RECT* /*rect*/) {
  if (FindMenu(menu) == nullptr || !IsWindow(owner)) {
    return FALSE;
  }
  bool notify = !(flags & TPM_NONOTIFY);
  // A pop-up shown on its own has no place in a parent menu: position 0.
  if (notify) {
    MenuPopupOpening(owner, menu, 0);
  }
  UINT chosen = TheUiBackend().TrackPopup(owner, menu, x, y, flags);
  if (notify) {
    MenuClosed(owner);
  }
  // The caller gets the chosen id as the result, 0 for none, and no WM_COMMAND is posted, so the
  // command is not carried out twice.
  if (flags & TPM_RETURNCMD) {
    return static_cast<BOOL>(chosen);
  }
  if (chosen != 0) {
    MenuCommandChosen(owner, chosen);
  }
  return TRUE;
}
