// Dialogs built from templates, modal and modeless.
#include <string>
#include <unordered_map>

#include "platform/core/backend_ui.h"
#include "platform/core/control_state.h"
#include "platform/core/dialog_manager.h"
#include "platform/core/resource_load.h"
#include "platform/win32_dialog.h"
#include "platform/win32_gdi.h"
#include "platform/win32_window.h"

namespace {

// State of the live dialogs by window handle. Ownership is shared so that a modal loop can still
// read the result after ForgetDialog has erased the entry.
std::unordered_map<HWND, std::shared_ptr<DialogState>>& Dialogs() {
  static std::unordered_map<HWND, std::shared_ptr<DialogState>> dialogs;
  return dialogs;
}

// Turns dialog units into pixels, rounded to nearest. Horizontal units are a quarter of the base
// width and vertical ones an eighth of the base height: 7 units at base 6 per 4 give (42 + 2) / 4
// = 11.
int Scale(int units, int base, int per) { return (units * base + per / 2) / per; }

HFONT MakeDialogFont(const std::string& name, int pointSize) {
  if (name.empty() || pointSize <= 0) {
    return nullptr;
  }
  LOGFONTA font{};
  // Points to pixels at 96 dpi, rounded: 9 points give (864 + 36) / 72 = 12. The minus sign asks
  // for character height instead of cell height.
  font.lfHeight = -((pointSize * 96 + 36) / 72);
  font.lfWeight = 400;
  font.lfCharSet = 128;  // SHIFTJIS_CHARSET
  // A long name is cut to leave room for the NUL, which the zeroed structure already supplies, as
  // copy writes none.
  size_t length = name.size() < LF_FACESIZE - 1 ? name.size() : LF_FACESIZE - 1;
  name.copy(font.lfFaceName, length);
  return CreateFontIndirectA(&font);
}

}  // namespace

std::shared_ptr<DialogState> FindDialogState(HWND window) {
  auto found = Dialogs().find(window);
  return found == Dialogs().end() ? nullptr : found->second;
}

// Deletes the font along with the state, so it must not run while controls still draw with that
// font. A second call for the same window does nothing.
void ForgetDialog(HWND window) {
  auto found = Dialogs().find(window);
  if (found == Dialogs().end()) {
    return;
  }
  if (found->second->font != nullptr) {
    DeleteObject(reinterpret_cast<HGDIOBJ>(found->second->font));
  }
  Dialogs().erase(found);
}

HWND CreateDialogFromTemplate(const ResDialog* dialogTemplate, HINSTANCE instance, HWND owner,
                              DLGPROC procedure, LPARAM initParam, bool modal) {
  if (dialogTemplate == nullptr) {
    return nullptr;
  }
  // The control classes must exist before the template's items are created from them.
  RegisterStandardControls();
  auto state = std::make_shared<DialogState>();
  state->modal = modal;
  state->fontName = dialogTemplate->fontName != nullptr ? dialogTemplate->fontName : "";
  state->pointSize = dialogTemplate->pointSize;
  TheUiBackend().DialogBaseUnits(state->fontName.c_str(), state->pointSize, &state->baseWidth, &state->baseHeight);
  // Without usable base units every size would come out as zero, so 8 by 16 is assumed.
  if (state->baseWidth <= 0 || state->baseHeight <= 0) {
    state->baseWidth = 8;
    state->baseHeight = 16;
  }

  DWORD style = dialogTemplate->style;
  DWORD exStyle = dialogTemplate->exStyle;
  bool child = (style & WS_CHILD) != 0;
  // A dialog inside another (a page of a sheet) is part of its parent's
  // keyboard navigation.
  if ((style & DS_CONTROL) || child) {
    exStyle |= WS_EX_CONTROLPARENT;
  }
  HWND parent = owner;
  if (!child && owner != nullptr) {
    // The owner passed in may be a control inside a window; a dialog that isn't a child is
    // attached to the top-level window around it.
    HWND root = GetAncestor(owner, GA_ROOT);
    parent = root != nullptr ? root : owner;
  }
  int width = Scale(dialogTemplate->cx, state->baseWidth, 4);
  int height = Scale(dialogTemplate->cy, state->baseHeight, 8);
  int x = Scale(dialogTemplate->x, state->baseWidth, 4);
  int y = Scale(dialogTemplate->y, state->baseHeight, 8);
  if (!child) {
    // Over the owner: centred when asked to or placed nowhere in particular,
    // else at the template's place in the owner's client area.
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (parent != nullptr) {
      GetWindowRect(parent, &area);
    }
    if ((style & DS_CENTER) || (dialogTemplate->x == 0 && dialogTemplate->y == 0) || parent == nullptr) {
      // For a parent spanning 100 to 900 and a dialog 300 wide, x is 100 + (800 - 300) / 2 = 350.
      x = area.left + (area.right - area.left - width) / 2;
      y = area.top + (area.bottom - area.top - height) / 2;
    } else {
      POINT origin{0, 0};
      ClientToScreen(parent, &origin);
      x += origin.x;
      y += origin.y;
    }
  }
  // Created hidden even if the template says visible, so the user doesn't see it fill up with
  // controls.
  HWND dialog = CreateWindowExA(exStyle, kDialogClassName, dialogTemplate->caption, style & ~WS_VISIBLE, x, y,
                                width, height, parent, nullptr, instance, nullptr);
  if (dialog == nullptr) {
    return nullptr;
  }
  // State and procedure must be in place before WM_INITDIALOG, since the procedure may call
  // EndDialog from there.
  Dialogs()[dialog] = state;
  SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(procedure));
  // Made only once the window exists, so the failure return above has no font to free.
  state->font = MakeDialogFont(state->fontName, state->pointSize);

  for (int i = 0; i < dialogTemplate->count; ++i) {
    const ResDialogItem& item = dialogTemplate->items[i];
    HWND control = CreateWindowExA(item.exStyle, item.className, item.text, item.style | WS_CHILD,
                                   Scale(item.x, state->baseWidth, 4), Scale(item.y, state->baseHeight, 8),
                                   Scale(item.cx, state->baseWidth, 4), Scale(item.cy, state->baseHeight, 8),
                                   dialog, reinterpret_cast<HMENU>(static_cast<intptr_t>(item.id)), instance,
                                   nullptr);
    // A control of an unknown class is left out rather than failing the dialog.
    if (control != nullptr && state->font != nullptr) {
      SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(state->font), FALSE);
    }
  }
  if (state->font != nullptr) {
    SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(state->font), FALSE);
  }

  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  LRESULT focusFirst = SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam);
  // The procedure may have destroyed the dialog while initializing; its handle is then no longer
  // valid to return.
  if (!IsWindow(dialog)) {
    return nullptr;
  }
  // A modal dialog is shown even without WS_VISIBLE, because its loop would otherwise wait on a
  // window nobody can see.
  if ((modal && !state->ended) || (style & WS_VISIBLE)) {
    ShowWindow(dialog, SW_SHOW);
  }
  // A FALSE answer to WM_INITDIALOG means the procedure has set the focus itself. The first
  // control is checked again because that same procedure may have removed it.
  if (focusFirst && first != nullptr && IsWindow(first) && !state->ended) {
    FocusDialogControl(first);
  }
  return dialog;
}

INT_PTR DialogBoxFromTemplate(const ResDialog* dialogTemplate, HINSTANCE instance, HWND owner,
                              DLGPROC procedure, LPARAM initParam) {
  // Remembered before the owner is disabled and the dialog takes the focus, to be restored at the
  // end.
  HWND previousFocus = GetFocus();
  HWND root = owner != nullptr ? GetAncestor(owner, GA_ROOT) : nullptr;
  if (root == nullptr) {
    root = owner;
  }
  // The owner takes no input while the dialog runs: disabled before the dialog exists.
  bool disabled = root != nullptr && IsWindowEnabled(root);
  // Only a window that was enabled is disabled, and later enabled again. With nested dialogs, an
  // owner already disabled by an outer one stays so.
  if (disabled) {
    EnableWindow(root, FALSE);
  }
  HWND dialog = CreateDialogFromTemplate(dialogTemplate, instance, owner, procedure, initParam, true);
  // This reference keeps the state alive after the window is destroyed, for the return value at
  // the end.
  std::shared_ptr<DialogState> state = dialog != nullptr ? FindDialogState(dialog) : nullptr;
  // Creation failed, or the dialog was destroyed during WM_INITDIALOG. The owner must be enabled
  // again on this path too, or it would stay dead to input.
  if (state == nullptr) {
    if (disabled) {
      EnableWindow(root, TRUE);
    }
    return -1;
  }
  MSG message{};
  // Ends on EndDialog or when the window is destroyed some other way.
  while (!state->ended && IsWindow(dialog)) {
    BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got == 0) {
      // The quit message belongs to the outer loop.
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (got == -1) {
      break;
    }
    // Messages used for keyboard navigation, such as Tab, are handled there and must not be
    // dispatched a second time.
    if (!IsDialogMessageA(dialog, &message)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  // The owner is enabled again before the dialog goes, so that it gets the activation back.
  if (disabled && IsWindow(root)) {
    EnableWindow(root, TRUE);
  }
  // EndDialog only sets a flag, so the window is normally still there and is destroyed here.
  if (IsWindow(dialog)) {
    DestroyWindow(dialog);
  }
  if (previousFocus != nullptr && IsWindow(previousFocus)) {
    SetFocus(previousFocus);
  } else if (root != nullptr && IsWindow(root)) {
    SetActiveWindow(root);
  }
  // A dialog that went away without EndDialog, or through a quit message, gives 0.
  return state->ended ? state->result : 0;
}

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure, LPARAM initParam) {
  int id = 0;
  // Templates are found by number only; a name that is not a resource number fails with -1, as
  // does a missing template further on.
  if (!IsProgramInstance(instance) || !ResourceNumber(templateName, &id)) {
    return -1;
  }
  return DialogBoxFromTemplate(FindDialogResource(id), instance, owner, procedure, initParam);
}

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure, LPARAM initParam) {
  int id = 0;
  if (!IsProgramInstance(instance) || !ResourceNumber(templateName, &id)) {
    return nullptr;
  }
  return CreateDialogFromTemplate(FindDialogResource(id), instance, owner, procedure, initParam, false);
}

// Marks the dialog as ended and stores the result but destroys nothing: a modal loop does that
// once it sees the flag. It may be called while WM_INITDIALOG is still being handled.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  std::shared_ptr<DialogState> state = FindDialogState(dialog);
  if (state == nullptr) {
    return FALSE;
  }
  state->ended = true;
  state->result = result;
  // Wakes a modal loop that waits for its next message.
  if (state->modal) {
    PostMessageA(dialog, WM_NULL, 0, 0);
  }
  return TRUE;
}
