// The window procedure of dialogs and what it does for a dialog procedure
// that leaves a message to it.
#include "platform/core/control_state.h"
#include "platform/core/dialog_manager.h"
#include "platform/win32_dialog.h"
#include "platform/win32_window.h"

namespace {

// Runs a dialog's messages: DefDlgProcA offers each one to the dialog procedure first and falls
// back to DefaultHandling when the answer is 0. The defaults cover closing, focus, and the default
// button that the Enter key asks for through DM_GETDEFID. The DialogState record ties these
// together: NoteDialogFocus stores the last focused control, RestoreFocus reads it on activation,
// and SetDefaultId stores the id that DefaultId reports.
HWND FirstDefaultButton(HWND dialog) {
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (SendMessageA(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) {
      return child;
    }
  }
  return nullptr;
}

// The id goes in the low word and DC_HASDEFID in the high word. A plain 0 means there is no
// default button, and PressDefault then uses IDOK.
LRESULT DefaultId(HWND dialog, const DialogState& state) {
  if (state.defaultId != 0) {
    return MAKELRESULT(state.defaultId, DC_HASDEFID);
  }
  HWND button = FirstDefaultButton(dialog);
  return button != nullptr ? MAKELRESULT(GetDlgCtrlID(button), DC_HASDEFID) : 0;
}

void SetDefaultId(HWND dialog, DialogState& state, int id) {
  // The old default button is demoted before the new one is promoted, so that two buttons do not
  // carry the default style together.
  if (HWND old = FirstDefaultButton(dialog)) {
    SendMessageA(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  }
  state.defaultId = id;
  HWND button = GetDlgItem(dialog, id);
  // Only a button that reports itself as a plain push button is restyled; BM_SETSTYLE would turn a
  // check box or another control with this id into something else. The id is kept even when no
  // such button exists.
  if (button != nullptr && (SendMessageA(button, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON)) {
    SendMessageA(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  }
}

void RestoreFocus(HWND dialog, const DialogState& state) {
  HWND target = state.lastFocus;
  // The remembered control may have been destroyed or moved out of the dialog since, so it is
  // checked before use, and the first tab stop takes its place.
  if (target == nullptr || !IsWindow(target) || !IsChild(dialog, target)) {
    target = GetNextDlgTabItem(dialog, nullptr, FALSE);
  }
  if (target != nullptr) {
    FocusDialogControl(target);
  }
}

// For these messages the procedure's return value is itself the result, such as a brush handle for
// WM_CTLCOLOR messages. For others it only says "handled".
bool ReturnsResultDirectly(UINT message) {
  switch (message) {
    case WM_INITDIALOG:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return true;
    default:
      return false;
  }
}

LRESULT DefaultHandling(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Holding a shared pointer keeps the record alive through the calls below, even if one of them
  // leads to the dialog being destroyed.
  std::shared_ptr<DialogState> state = FindDialogState(dialog);
  if (state == nullptr) {
    return DefWindowProcA(dialog, message, wParam, lParam);
  }
  switch (message) {
    case WM_INITDIALOG:
      return 0;
    case WM_CLOSE: {
      // Closing a dialog is its Cancel button, when that can be pressed.
      HWND cancel = GetDlgItem(dialog, IDCANCEL);
      if (cancel == nullptr || IsWindowEnabled(cancel)) {
        // Posted, not sent, so the command runs after WM_CLOSE has returned. A disabled Cancel
        // button makes the close request do nothing.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      }
      return 0;
    }
    case WM_SETFOCUS:
      RestoreFocus(dialog, *state);
      return 0;
    case WM_ACTIVATE:
      // Only the low word is the activation state; the high word tells whether the window is
      // minimised.
      if (LOWORD(wParam) != WA_INACTIVE) {
        RestoreFocus(dialog, *state);
      }
      return 0;
    case WM_NEXTDLGCTL: {
      // A nonzero low word of lParam means wParam is the control's handle; otherwise wParam is a
      // direction, nonzero for the previous tab stop.
      HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                   : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0 ? TRUE : FALSE);
      if (target != nullptr) {
        FocusDialogControl(target);
      }
      return 0;
    }
    case DM_GETDEFID:
      return DefaultId(dialog, *state);
    case DM_SETDEFID:
      SetDefaultId(dialog, *state, static_cast<int>(wParam));
      return TRUE;
    case WM_GETDLGCODE:
      return 0;
    default:
      return DefWindowProcA(dialog, message, wParam, lParam);
  }
}

}  // namespace

LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DLGPROC procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC));
  LRESULT result = 0;
  bool handled = false;
  if (procedure != nullptr) {
    INT_PTR answer = procedure(dialog, message, wParam, lParam);
    if (answer != 0) {
      handled = true;
      result = ReturnsResultDirectly(message) ? answer : GetWindowLongPtrA(dialog, DWLP_MSGRESULT);
    }
  }
  // The procedure may have destroyed the dialog while answering, and then there is no window left
  // for the defaults.
  if (!handled && IsWindow(dialog)) {
    result = DefaultHandling(dialog, message, wParam, lParam);
  }
  // The record is dropped last because DefaultHandling still looks it up. DefWindowProcA must see
  // this message too, so it is called here when the procedure claimed it.
  if (message == WM_NCDESTROY) {
    ForgetDialog(dialog);
    if (handled) {
      DefWindowProcA(dialog, message, wParam, lParam);
    }
  }
  return result;
}

// A dialog nested as a page in another is recorded at each level, so either one can restore the
// focus. The walk stops at the first window without WS_CHILD, because GetParent would then give
// its owner, which does not contain the control.
void NoteDialogFocus(HWND control) {
  for (HWND parent = GetParent(control); parent != nullptr; parent = GetParent(parent)) {
    std::shared_ptr<DialogState> state = FindDialogState(parent);
    if (state == nullptr) {
      break;
    }
    state->lastFocus = control;
    if (!(GetWindowLongA(parent, GWL_STYLE) & WS_CHILD)) {
      break;
    }
  }
}

void FocusDialogControl(HWND control) {
  SetFocus(control);
  if (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) {
    // The range 0 to -1 selects the whole text.
    SendMessageA(control, EM_SETSEL, 0, -1);
  }
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  std::shared_ptr<DialogState> state = FindDialogState(dialog);
  if (state == nullptr || rect == nullptr) {
    return FALSE;
  }
  // Adding half the divisor rounds to the nearest pixel: with baseWidth 7, 5 units give (35 + 2) /
  // 4 = 9 where plain division gives 8. Vertical units do the same with 4 and 8.
  rect->left = (rect->left * state->baseWidth + 2) / 4;
  rect->right = (rect->right * state->baseWidth + 2) / 4;
  rect->top = (rect->top * state->baseHeight + 4) / 8;
  rect->bottom = (rect->bottom * state->baseHeight + 4) / 8;
  return TRUE;
}
