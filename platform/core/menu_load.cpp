// Menus from the compiled menu resources.
#include <cstdlib>
#include <vector>

#include "platform/core/resource_load.h"
#include "platform/core/resource_tables.h"
#include "platform/win32_menu.h"

HMENU LoadMenuA(HINSTANCE instance, LPCSTR name) {
  int id = 0;
  if (!IsProgramInstance(instance) || !ResourceNumber(name, &id)) {
    return nullptr;
  }
  const ResMenu* resource = FindMenuResource(id);
  if (resource == nullptr) {
    return nullptr;
  }
  HMENU bar = CreateMenu();
  // open[d] is the menu that receives items of depth d.
  std::vector<HMENU> open{bar};
  for (int i = 0; i < resource->count; ++i) {
    const ResMenuItem& item = resource->items[i];
    if (item.depth < 0 || static_cast<size_t>(item.depth) >= open.size()) {
      continue;  // a table out of order: skip rather than attach somewhere wrong
    }
    open.resize(item.depth + 1);
    HMENU into = open[item.depth];
    UINT state = item.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HELP);
    if (item.flags & MF_POPUP) {
      HMENU popup = CreatePopupMenu();
      AppendMenuA(into, MF_POPUP | state, reinterpret_cast<UINT_PTR>(popup), item.text);
      open.push_back(popup);
    } else if (item.flags & MF_SEPARATOR) {
      AppendMenuA(into, MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenuA(into, MF_STRING | state, item.id, item.text);
    }
  }
  return bar;
}
