#include "platform/core/window_core.h"
#include "platform/win32_menu.h"

HCURSOR LoadCursorA(HINSTANCE, LPCSTR name) {
  // Stock cursors are named by their id; the handle carries the same number.
  if (name == nullptr || !IS_INTRESOURCE(name)) {
    return nullptr;
  }
  return reinterpret_cast<HCURSOR>(reinterpret_cast<ULONG_PTR>(name));
}

HCURSOR SetCursor(HCURSOR cursor) {
  WindowCore& core = Core();
  HCURSOR previous = core.cursor;
  if (cursor != previous) {
    core.cursor = cursor;
    TheWindowBackend().CursorChanged(cursor);
  }
  return previous;
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
  if (name == nullptr) {
    return nullptr;
  }
  if (instance == nullptr) {
    // A stock icon: the handle carries its id.
    return IS_INTRESOURCE(name) ? reinterpret_cast<HICON>(reinterpret_cast<ULONG_PTR>(name)) : nullptr;
  }
  return static_cast<HICON>(LoadImageA(instance, name, IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR));
}
