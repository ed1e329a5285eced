// "BUTTON": push buttons, check boxes, radio buttons and group boxes.
#include "platform/core/control_state.h"
#include "platform/core/dialog_manager.h"
#include "platform/win32_dialog.h"
#include "platform/win32_window.h"

namespace {

// User and owner-drawn buttons count as push buttons, as does any type not listed.
ControlKind KindOfStyle(DWORD style) {
  switch (style & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
    case BS_USERBUTTON:
    case BS_OWNERDRAW:
      return ControlKind::kPushButton;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
      return ControlKind::kCheckBox;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return ControlKind::kRadioButton;
    case BS_GROUPBOX:
      return ControlKind::kGroupBox;
    default:
      return ControlKind::kPushButton;
  }
}

// Read from the window each time, so a style changed by BM_SETSTYLE takes effect at once.
DWORD ButtonType(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)) & BS_TYPEMASK; }

// Push buttons and group boxes have no check and are left alone. The display is mirrored only when
// the value really changes.
void SetCheck(HWND window, ControlState& state, UINT check) {
  if (state.kind != ControlKind::kCheckBox && state.kind != ControlKind::kRadioButton) {
    return;
  }
  UINT allowed = (ButtonType(window) == BS_3STATE || ButtonType(window) == BS_AUTO3STATE) ? BST_INDETERMINATE
                                                                                          : BST_CHECKED;
  // Too large a value is lowered to the highest the type allows: 2 becomes 1 on a two-state box
  // and stays 2 on a three-state one.
  UINT value = check > allowed ? allowed : check;
  if (state.check != value) {
    state.check = value;
    MirrorControl(window);
  }
}

// An automatic radio button, when clicked, is the only one checked in its group.
void CheckOnlyThisInGroup(HWND window) {
  HWND dialog = GetParent(window);
  HWND first = GroupStart(dialog, window);
  for (HWND item = first; item != nullptr; item = GetWindow(item, GW_HWNDNEXT)) {
    // The first item usually carries WS_GROUP itself, so only a later one ends the walk. In a
    // group of Up and Down, clicking Down clears Up, checks Down and stops at the next WS_GROUP
    // control.
    if (item != first && (GetWindowLongA(item, GWL_STYLE) & WS_GROUP)) {
      break;
    }
    ControlState* other = FindControlState(item);
    // Plain BS_RADIOBUTTON items are skipped, since their owner sets them.
    if (other != nullptr && other->kind == ControlKind::kRadioButton && ButtonType(item) == BS_AUTORADIOBUTTON) {
      SetCheck(item, *other, item == window ? BST_CHECKED : BST_UNCHECKED);
    }
  }
}

// Mouse, space bar and BM_CLICK all end here. The parent is told last, and state is not used after
// that, because its handler may destroy the button.
void Click(HWND window) {
  ControlState* state = FindControlState(window);
  if (state == nullptr || state->kind == ControlKind::kGroupBox || !IsWindowEnabled(window)) {
    return;
  }
  switch (ButtonType(window)) {
    case BS_AUTOCHECKBOX:
      SetCheck(window, *state, state->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
      break;
    case BS_AUTO3STATE:
      // Goes round unchecked, checked, indeterminate: 0, 1, 2 and back to 0.
      SetCheck(window, *state, (state->check + 1) % 3);
      break;
    case BS_AUTORADIOBUTTON:
      CheckOnlyThisInGroup(window);
      break;
    default:
      break;
  }
  // The state above is set before the parent hears of the click.
  NotifyParent(window, BN_CLICKED);
}

// Tells the dialog manager how to treat the control; a push button also reports whether it is the
// default one.
LRESULT DialogCode(HWND window, const ControlState& state) {
  switch (state.kind) {
    case ControlKind::kPushButton:
      return DLGC_BUTTON | (ButtonType(window) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case ControlKind::kRadioButton:
      return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case ControlKind::kGroupBox:
      return DLGC_STATIC;
    default:
      return DLGC_BUTTON;
  }
}

}  // namespace

LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlState* state = FindControlState(window);
  // The state is made here, so the pointer looked up above is normally null for this message.
  if (message == WM_NCCREATE) {
    ControlState& made = AddControlState(window);
    const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    made.kind = KindOfStyle(static_cast<DWORD>(create->style));
    made.text = create->lpszName != nullptr ? create->lpszName : "";
    return DefWindowProcA(window, message, wParam, lParam);
  }
  // Some messages arrive before WM_NCCREATE, when there is no state to use.
  if (state == nullptr) {
    return DefWindowProcA(window, message, wParam, lParam);
  }
  LRESULT result = 0;
  if (HandleTextMessage(window, *state, message, wParam, lParam, &result)) {
    return result;
  }
  if (HandleCommonControlMessage(window, message, wParam, lParam, &result)) {
    return result;
  }
  switch (message) {
    case WM_GETDLGCODE:
      return DialogCode(window, *state);
    case BM_GETCHECK:
      return state->check;
    case BM_SETCHECK:
      SetCheck(window, *state, static_cast<UINT>(wParam));
      return 0;
    case BM_GETSTATE:
      // The parts use separate bits: checked, pushed and focused together give 1 | 4 | 8 = 13.
      return state->check | (state->pushed ? BST_PUSHED : 0) | (GetFocus() == window ? BST_FOCUS : 0);
    case BM_SETSTATE:
      state->pushed = wParam != 0;
      MirrorControl(window);
      return 0;
    case BM_SETSTYLE: {
      LONG style = GetWindowLongA(window, GWL_STYLE);
      // The button type lives in the low 16 bits; the window styles above them are kept.
      SetWindowLongA(window, GWL_STYLE, static_cast<LONG>((style & ~0xFFFF) | (wParam & 0xFFFF)));
      // SetCheck and DialogCode go by kind, so it must follow the new style.
      state->kind = KindOfStyle(static_cast<DWORD>(wParam));
      MirrorControl(window);
      return 0;
    }
    case BM_CLICK:
      Click(window);
      return 0;
    case WM_LBUTTONDOWN:
      if (state->kind != ControlKind::kGroupBox) {
        SetFocus(window);
        // Capture brings the release here even when the pointer has left the button.
        SetCapture(window);
        state->pushed = true;
      }
      return 0;
    case WM_LBUTTONUP: {
      // Saved before it is cleared, since a release counts as a click only if the press began
      // here.
      bool wasPushed = state->pushed;
      state->pushed = false;
      if (GetCapture() == window) {
        ReleaseCapture();
      }
      RECT client;
      GetClientRect(window, &client);
      POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // Releasing outside the button cancels the click. The coordinates are signed, so a point
      // left of it is negative and fails the test.
      if (wasPushed && PtInRect(&client, at)) {
        Click(window);
      }
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && state->kind != ControlKind::kGroupBox) {
        // Space only arms the button; the click comes when the key is released.
        state->pushed = true;
        return 0;
      }
      break;
    case WM_KEYUP:
      if (wParam == VK_SPACE && state->pushed) {
        state->pushed = false;
        Click(window);
        return 0;
      }
      break;
    case WM_SETFOCUS:
      NoteDialogFocus(window);
      MirrorControl(window);
      return 0;
    case WM_KILLFOCUS:
      // Losing the focus disarms it, so a later key or mouse release does not click.
      state->pushed = false;
      MirrorControl(window);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
