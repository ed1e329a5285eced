/*
 * Keeps one state record per control window and carries changes to the parent and the UI backend.
 * A control procedure adds the record on WM_NCCREATE, and the shared message handler drops it on
 * WM_NCDESTROY. After changing a record, the procedures call MirrorControl, which passes on only
 * the handle; DescribeControl turns the record into a view of what to show. The window classes
 * must be registered before such controls can be created.
 */
#include "platform/core/control_state.h"

#include <unordered_map>

#include "platform/core/backend_ui.h"
#include "platform/core/control_text.h"
#include "platform/win32_dialog.h"
#include "platform/win32_window.h"

const char kDialogClassName[] = "#32770";

namespace {

// Built on first use. Pointers to entries stay valid while other controls are added, so a
// procedure may hold one until its own entry is erased.
std::unordered_map<HWND, ControlState>& States() {
  static std::unordered_map<HWND, ControlState> states;
  return states;
}

ATOM RegisterControlClass(const char* name, WNDPROC procedure, int extraBytes, int background) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_PARENTDC;
  windowClass.lpfnWndProc = procedure;
  windowClass.cbWndExtra = extraBytes;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  // Win32 takes a system colour as a brush in the form of its index plus one, so that index 0
  // differs from no brush.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(background + 1));
  windowClass.lpszClassName = name;
  return RegisterClassExA(&windowClass);
}

}  // namespace

ControlState* FindControlState(HWND window) {
  auto found = States().find(window);
  return found == States().end() ? nullptr : &found->second;
}

// Creates a default record, or returns the one already there unchanged.
ControlState& AddControlState(HWND window) { return States()[window]; }

void RemoveControlState(HWND window) { States().erase(window); }

bool HandleCommonControlMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_CREATE:
      TheUiBackend().ControlCreated(window);
      *result = 0;
      return true;
    case WM_NCDESTROY:
      // The backend is told first, while DescribeControl can still find the record.
      TheUiBackend().ControlDestroyed(window);
      RemoveControlState(window);
      *result = DefWindowProcA(window, message, wParam, lParam);
      return true;
    case WM_ENABLE:
      // The enabled state is not part of ControlState, so there is only the backend to tell.
      MirrorControl(window);
      *result = 0;
      return true;
    default:
      return false;
  }
}

void RegisterStandardControls() {
  // Asked every time: a test harness may start the window core afresh.
  WNDCLASSEXA existing{};
  // The dialog class is registered last, so finding it stands for the whole set.
  if (GetClassInfoExA(nullptr, kDialogClassName, &existing)) {
    return;
  }
  RegisterControlClass("BUTTON", ButtonProc, 0, COLOR_BTNFACE);
  RegisterControlClass("EDIT", EditProc, 0, COLOR_WINDOW);
  RegisterControlClass("STATIC", StaticProc, 0, COLOR_BTNFACE);
  RegisterControlClass(kDialogClassName, DefDlgProcA, DLGWINDOWEXTRA, COLOR_BTNFACE);
}

void NotifyParent(HWND control, UINT code) {
  HWND parent = GetParent(control);
  if (parent != nullptr) {
    // Sent, not posted: the parent has handled it when this returns. Control id 101 with EN_CHANGE
    // (0x0300) gives wParam 0x03000065.
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code), reinterpret_cast<LPARAM>(control));
  }
}

void MirrorControl(HWND control) { TheUiBackend().ControlChanged(control); }

bool HandleTextMessage(HWND window, ControlState& state, UINT message, WPARAM wParam, LPARAM lParam,
                       LRESULT* result) {
  switch (message) {
    case WM_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(lParam);
      state.text = text != nullptr ? text : "";
      // The window core keeps its copy too, for the backend's peer.
      DefWindowProcA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(state.text.c_str()));
      MirrorControl(window);
      *result = TRUE;
      return true;
    }
    // The size in wParam includes the NUL: "abcd" into 3 bytes gives "ab" and the result 2.
    case WM_GETTEXT:
      *result = static_cast<LRESULT>(
          CopyCp932Text(state.text, reinterpret_cast<char*>(lParam), static_cast<size_t>(wParam)));
      return true;
    case WM_GETTEXTLENGTH:
      *result = static_cast<LRESULT>(state.text.size());
      return true;
    default:
      return false;
  }
}

ControlView DescribeControl(HWND control) {
  ControlView view{};
  ControlState* state = FindControlState(control);
  if (state == nullptr) {
    return view;
  }
  view.kind = state->kind;
  view.style = static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE));
  view.text = state->text;
  view.check = state->check;
  // The kind is tested first, because the same style bits mean other things for other controls.
  view.isDefault = state->kind == ControlKind::kPushButton && (view.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  // The view has its selection in order, even when the caret lies before the anchor.
  view.selStart = state->anchor < state->caret ? state->anchor : state->caret;
  view.selEnd = state->anchor < state->caret ? state->caret : state->anchor;
  view.limit = state->limit;
  view.icon = state->icon;
  return view;
}
