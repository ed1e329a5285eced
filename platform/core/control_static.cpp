// "STATIC": labels, frames and icons.
#include <string>

#include "platform/core/control_state.h"
#include "platform/core/resource_load.h"
#include "platform/win32_dialog.h"
#include "platform/win32_menu.h"
#include "platform/win32_window.h"

namespace {

// The type is a number in the masked bits, not a flag, so it is compared whole.
bool IsIconStyle(DWORD style) { return (style & SS_TYPEMASK) == SS_ICON; }

// The text of an icon control names the icon: a number, or "#number".
HICON IconNamed(HINSTANCE instance, const std::string& text) {
  // "12" and "#12" both load the resource with number 12. A text that is no number, such as "APP",
  // is looked up by name in its original form, without the added "#".
  if (text.empty()) {
    return nullptr;
  }
  std::string name = text[0] == '#' ? text : "#" + text;
  int id = 0;
  if (!ResourceNumber(name.c_str(), &id)) {
    return LoadIconA(instance, text.c_str());
  }
  return LoadIconResource(MAKEINTRESOURCEA(id), 0, 0);
}

}  // namespace

LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    ControlState& made = AddControlState(window);
    const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    DWORD style = static_cast<DWORD>(create->style);
    std::string text = create->lpszName != nullptr ? create->lpszName : "";
    // An icon control leaves its text in the state empty; only the loaded icon is kept.
    if (IsIconStyle(style)) {
      made.kind = ControlKind::kIcon;
      made.icon = IconNamed(create->hInstance, text);
      // The name is not shown as a text.
      return DefWindowProcA(window, message, wParam, lParam);
    }
    made.kind = ControlKind::kStatic;
    made.text = text;
    return DefWindowProcA(window, message, wParam, lParam);
  }
  ControlState* state = FindControlState(window);
  if (state == nullptr) {
    return DefWindowProcA(window, message, wParam, lParam);
  }
  LRESULT result = 0;
  // For an icon control, text messages go on to the default procedure, so setting a text neither
  // loads another icon nor touches the state.
  if (state->kind != ControlKind::kIcon && HandleTextMessage(window, *state, message, wParam, lParam, &result)) {
    return result;
  }
  // After WM_NCDESTROY the state is gone, so a true result must end the handling here.
  if (HandleCommonControlMessage(window, message, wParam, lParam, &result)) {
    return result;
  }
  switch (message) {
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case STM_GETICON:
      return reinterpret_cast<LRESULT>(state->icon);
    case STM_SETICON: {
      // The old handle goes back to the caller; no icon is destroyed here, neither on replacement
      // nor with the control.
      HICON previous = state->icon;
      state->icon = reinterpret_cast<HICON>(wParam);
      MirrorControl(window);
      return reinterpret_cast<LRESULT>(previous);
    }
    case STM_GETIMAGE:
      return wParam == IMAGE_ICON ? reinterpret_cast<LRESULT>(state->icon) : 0;
    case STM_SETIMAGE:
      // The new handle comes in lParam, as wParam holds the image type; other types change nothing
      // and return 0.
      if (wParam == IMAGE_ICON) {
        HICON previous = state->icon;
        state->icon = reinterpret_cast<HICON>(lParam);
        MirrorControl(window);
        return reinterpret_cast<LRESULT>(previous);
      }
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
