// A real menu's items in the form the tests compare.
#include "platform/win32.h"

#include <string>
#include <vector>

#include "platform/core/backend_ui.h"

// Walks a menu by position and turns each readable item into a view with MF_ style flags, an id,
// its pop-up and CP932 text. Pop-ups are not descended into; callers can pass the returned handle
// back in. An invalid menu gives a count of -1 and so an empty list.
std::vector<MenuItemView> MenuItems(HMENU menu) {
  std::vector<MenuItemView> items;
  int count = GetMenuItemCount(menu);
  for (int position = 0; position < count; ++position) {
    wchar_t text[512] = L"";
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = static_cast<UINT>(std::size(text));
    if (!GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info)) continue;
    MenuItemView item{};
    if (info.fType & MFT_SEPARATOR) item.flags |= MF_SEPARATOR;
    if (info.fType & MFT_RADIOCHECK) item.flags |= MFT_RADIOCHECK;
    if (info.hSubMenu != nullptr) item.flags |= MF_POPUP;
    if (info.fState & MFS_GRAYED) item.flags |= MF_GRAYED;
    if (info.fState & MFS_CHECKED) item.flags |= MF_CHECKED;
    item.popup = info.hSubMenu;
    // Separators and pop-ups report 0 whatever id the system stores for them.
    item.id = (item.flags & (MF_SEPARATOR | MF_POPUP)) ? 0 : info.wID;
    // The length includes the terminator: 日本 gives 5, so the string gets 4 bytes and the final
    // null lands on its own terminator.
    int length = WideCharToMultiByte(932, 0, text, -1, nullptr, 0, nullptr, nullptr);
    item.text.assign(static_cast<size_t>(length > 0 ? length - 1 : 0), '\0');
    WideCharToMultiByte(932, 0, text, -1, item.text.data(), length, nullptr, nullptr);
    items.push_back(item);
  }
  return items;
}
