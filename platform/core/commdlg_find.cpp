// The modeless find and replace dialogs, built by the core from its own
// templates so that every backend shows them through the standard controls.
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/commdlg_error.h"
#include "platform/core/commdlg_texts.h"
#include "platform/core/control_text.h"
#include "platform/core/dialog_manager.h"
#include "platform/core/resource_load.h"
#include "platform/win32_commdlg.h"
#include "platform/win32_dialog.h"
#include "platform/win32_window.h"

namespace {

// Control ids of the platform's find and replace dialogs.
constexpr int kFindEdit = 0x480;
constexpr int kReplaceEdit = 0x481;
constexpr int kMatchCaseBox = 0x411;
constexpr int kUpButton = 0x420;
constexpr int kDownButton = 0x421;
constexpr int kDirectionGroup = 0x430;
constexpr int kFindLabelId = 0x440;
constexpr int kReplaceLabelId = 0x441;
constexpr int kReplaceButton = 0x400;
constexpr int kReplaceAllButton = 0x401;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kEditStyle = kChild | WS_BORDER | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL;
constexpr DWORD kButtonStyle = kChild | WS_TABSTOP;
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME | DS_3DLOOK | DS_SETFONT;

// WS_GROUP starts a new group, so Up and Down form one radio group that ends before Find Next.
// Down has neither WS_GROUP nor WS_TABSTOP: the arrow keys reach it from Up.
const ResDialogItem kFindItems[] = {
    {"STATIC", kFindWhatLabel, kFindLabelId, kChild | SS_LEFT, 0, 6, 8, 68, 8},
    {"EDIT", "", kFindEdit, kEditStyle, WS_EX_CLIENTEDGE, 76, 6, 106, 12},
    {"BUTTON", kMatchCaseLabel, kMatchCaseBox, kButtonStyle | WS_GROUP | BS_AUTOCHECKBOX, 0, 6, 42, 100, 12},
    {"BUTTON", kDirectionLabel, kDirectionGroup, kChild | WS_GROUP | BS_GROUPBOX, 0, 110, 24, 72, 30},
    {"BUTTON", kUpLabel, kUpButton, kButtonStyle | WS_GROUP | BS_AUTORADIOBUTTON, 0, 116, 36, 30, 12},
    {"BUTTON", kDownLabel, kDownButton, kChild | BS_AUTORADIOBUTTON, 0, 148, 36, 30, 12},
    {"BUTTON", kFindNextLabel, IDOK, kButtonStyle | WS_GROUP | BS_DEFPUSHBUTTON, 0, 188, 6, 44, 14},
    {"BUTTON", kCancelLabel, IDCANCEL, kButtonStyle | BS_PUSHBUTTON, 0, 188, 24, 44, 14},
};
const ResDialog kFindTemplate = {0,  kFindCaption, kDialogStyle, 0, kDialogFont, 9, 0, 0, 236, 62,
                                 kFindItems, static_cast<int>(sizeof kFindItems / sizeof kFindItems[0])};

// There are no direction controls here, which is why Initialise and TakeTexts treat the direction
// apart for this dialog.
const ResDialogItem kReplaceItems[] = {
    {"STATIC", kFindWhatLabel, kFindLabelId, kChild | SS_LEFT, 0, 6, 8, 68, 8},
    {"EDIT", "", kFindEdit, kEditStyle, WS_EX_CLIENTEDGE, 76, 6, 104, 12},
    {"STATIC", kReplaceWithLabel, kReplaceLabelId, kChild | SS_LEFT, 0, 6, 26, 68, 8},
    {"EDIT", "", kReplaceEdit, kEditStyle, WS_EX_CLIENTEDGE, 76, 24, 104, 12},
    {"BUTTON", kMatchCaseLabel, kMatchCaseBox, kButtonStyle | WS_GROUP | BS_AUTOCHECKBOX, 0, 6, 62, 100, 12},
    {"BUTTON", kFindNextLabel, IDOK, kButtonStyle | WS_GROUP | BS_DEFPUSHBUTTON, 0, 186, 5, 46, 14},
    {"BUTTON", kReplaceLabel, kReplaceButton, kButtonStyle | BS_PUSHBUTTON, 0, 186, 23, 46, 14},
    {"BUTTON", kReplaceAllLabel, kReplaceAllButton, kButtonStyle | BS_PUSHBUTTON, 0, 186, 41, 46, 14},
    {"BUTTON", kCancelLabel, IDCANCEL, kButtonStyle | BS_PUSHBUTTON, 0, 186, 59, 46, 14},
};
const ResDialog kReplaceTemplate = {0,  kReplaceCaption, kDialogStyle, 0, kDialogFont, 9, 0, 0, 236, 80,
                                    kReplaceItems, static_cast<int>(sizeof kReplaceItems / sizeof kReplaceItems[0])};

// The bits that say why the owner is being notified. TakeTexts clears them all, so the bit of an
// earlier notification never stays beside the new one.
constexpr DWORD kActions = FR_FINDNEXT | FR_REPLACE | FR_REPLACEALL | FR_DIALOGTERM;

// State of one open dialog. Handlers hold it by shared_ptr, because the window and its map entry
// can vanish while a notification is still on the stack.
struct FindDialog {
  // The caller's own record, not a copy: it is read and written on every notification, so it and
  // its buffers must outlive the dialog.
  LPFINDREPLACEA record;
  bool replace;
  UINT message;  // the registered notification
  int depth = 0;  // notifications under way
  // Once set, it stays set, and both Press and Close return at once.
  bool closing = false;
  // Keeps WM_DESTROY from sending a second FR_DIALOGTERM after Close has sent one.
  bool termSent = false;
};

// Maps each window to its state, from WM_INITDIALOG until WM_NCDESTROY.
std::unordered_map<HWND, std::shared_ptr<FindDialog>>& FindDialogs() {
  static std::unordered_map<HWND, std::shared_ptr<FindDialog>> dialogs;
  return dialogs;
}

std::shared_ptr<FindDialog> FindDialogOf(HWND dialog) {
  auto found = FindDialogs().find(dialog);
  return found == FindDialogs().end() ? nullptr : found->second;
}

// A buffer's text as far as its length allows, never past it.
std::string BufferText(const char* buffer, WORD length) {
  // A zero length must stop here, since length - 1 below would wrap to a huge size.
  if (buffer == nullptr || length == 0) {
    return std::string();
  }
  // The buffer may lack a terminator. With length 4 and the bytes "abcd", four bytes are read, but
  // the limit handed on is 3, to leave room for the terminator.
  std::string text(buffer, strnlen(buffer, length));
  text.resize(Cp932FitLength(text, static_cast<size_t>(length) - 1));
  return text;
}

// Find Next and both replace buttons work only while there is text to look for. The find dialog
// has no replace buttons; GetDlgItem gives null for them and they are skipped, so one loop serves
// both dialogs.
void UpdateButtons(HWND dialog) {
  BOOL hasPattern = GetWindowTextLengthA(GetDlgItem(dialog, kFindEdit)) > 0 ? TRUE : FALSE;
  for (int id : {IDOK, kReplaceButton, kReplaceAllButton}) {
    if (HWND button = GetDlgItem(dialog, id)) {
      EnableWindow(button, hasPattern);
    }
  }
}

// The record gets the texts and options shown before every notification.
void TakeTexts(HWND dialog, const FindDialog& state) {
  LPFINDREPLACEA record = state.record;
  GetDlgItemTextA(dialog, kFindEdit, record->lpstrFindWhat, record->wFindWhatLen);
  if (state.replace) {
    GetDlgItemTextA(dialog, kReplaceEdit, record->lpstrReplaceWith, record->wReplaceWithLen);
  }
  // Flags the dialog does not manage, such as the hide and disable options, pass through
  // unchanged.
  DWORD flags = record->Flags & ~(kActions | FR_MATCHCASE);
  if (IsDlgButtonChecked(dialog, kMatchCaseBox) == BST_CHECKED) {
    flags |= FR_MATCHCASE;
  }
  // A caller's template may leave out the Down button; FR_DOWN then keeps the value the record
  // already had.
  if (state.replace) {
    flags |= FR_DOWN;  // the replace dialog always looks forward
  } else if (GetDlgItem(dialog, kDownButton) != nullptr) {
    flags = (flags & ~FR_DOWN) | (IsDlgButtonChecked(dialog, kDownButton) == BST_CHECKED ? FR_DOWN : 0);
  }
  record->Flags = flags;
}

// The owner may have destroyed the window itself during the notification, hence the check.
void FinishClose(HWND dialog) {
  if (IsWindow(dialog)) {
    DestroyWindow(dialog);
  }
}

// Refreshes the record, adds the one action bit and sends it to the owner. SendMessageA returns
// only when the owner has finished, so depth counts the calls still on the stack, including those
// nested when the owner's handler closes the dialog.
void Notify(HWND dialog, const std::shared_ptr<FindDialog>& state, DWORD action) {
  TakeTexts(dialog, *state);
  state->record->Flags |= action;
  if (action == FR_DIALOGTERM) {
    // Set before sending: if the owner destroys the dialog while handling this message, WM_DESTROY
    // must already see it.
    state->termSent = true;
  }
  ++state->depth;
  SendMessageA(state->record->hwndOwner, state->message, 0, reinterpret_cast<LPARAM>(state->record));
  --state->depth;
}

// Runs one button action. The local shared_ptr keeps the state alive even if the window is
// destroyed inside Notify, so closing and depth can still be read afterwards.
void Press(HWND dialog, DWORD action) {
  std::shared_ptr<FindDialog> state = FindDialogOf(dialog);
  if (state == nullptr || state->closing) {
    return;
  }
  Notify(dialog, state, action);
  // The owner may have closed the dialog from inside the notification: it
  // goes only now, when nothing of it is running any more.
  if (state->closing && state->depth == 0) {
    FinishClose(dialog);
  }
}

// Tells the owner that the dialog ends, then destroys it unless an outer notification is running.
// If the owner closes it while handling Find Next, depth is still 1 after the inner Notify, so the
// window stays; Press then finds closing set and depth 0, and destroys it.
void Close(HWND dialog) {
  std::shared_ptr<FindDialog> state = FindDialogOf(dialog);
  if (state == nullptr || state->closing) {
    return;
  }
  state->closing = true;
  // Hidden at once, because the destruction may have to wait for an outer Press.
  ShowWindow(dialog, SW_HIDE);
  Notify(dialog, state, FR_DIALOGTERM);
  if (state->depth == 0) {
    FinishClose(dialog);
  }
}

void Initialise(HWND dialog, const FindDialog& state) {
  LPFINDREPLACEA record = state.record;
  // One byte is kept for the terminator: a buffer of 80 allows 79. OpenFindDialog has refused a
  // length of 0, so the subtraction cannot go below zero.
  SendDlgItemMessageA(dialog, kFindEdit, EM_LIMITTEXT, static_cast<WPARAM>(record->wFindWhatLen - 1), 0);
  SetDlgItemTextA(dialog, kFindEdit, BufferText(record->lpstrFindWhat, record->wFindWhatLen).c_str());
  if (state.replace) {
    SendDlgItemMessageA(dialog, kReplaceEdit, EM_LIMITTEXT, static_cast<WPARAM>(record->wReplaceWithLen - 1), 0);
    SetDlgItemTextA(dialog, kReplaceEdit, BufferText(record->lpstrReplaceWith, record->wReplaceWithLen).c_str());
  }
  CheckDlgButton(dialog, kMatchCaseBox, (record->Flags & FR_MATCHCASE) ? BST_CHECKED : BST_UNCHECKED);
  if (!state.replace) {
    CheckRadioButton(dialog, kUpButton, kDownButton, (record->Flags & FR_DOWN) ? kDownButton : kUpButton);
  }
  // Hiding wins when both are asked for, and a control the template lacks is passed over.
  auto hideOrDisable = [dialog](int id, bool hide, bool disable) {
    if (HWND control = GetDlgItem(dialog, id)) {
      if (hide) {
        ShowWindow(control, SW_HIDE);
      } else if (disable) {
        EnableWindow(control, FALSE);
      }
    }
  };
  hideOrDisable(kMatchCaseBox, record->Flags & FR_HIDEMATCHCASE, record->Flags & FR_NOMATCHCASE);
  for (int id : {kDirectionGroup, kUpButton, kDownButton}) {
    hideOrDisable(id, record->Flags & FR_HIDEUPDOWN, record->Flags & FR_NOUPDOWN);
  }
  // Comes after the text is set, so an empty pattern opens with the action buttons disabled.
  UpdateButtons(dialog);
}

INT_PTR FindDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      // lParam points to a local shared_ptr in OpenFindDialog. Copying it into the map gives the
      // state an owner that lasts after that function returns.
      auto* made = reinterpret_cast<std::shared_ptr<FindDialog>*>(lParam);
      FindDialogs()[dialog] = *made;
      Initialise(dialog, **made);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kFindEdit:
          if (HIWORD(wParam) == EN_CHANGE) {
            UpdateButtons(dialog);
          }
          return TRUE;
        case IDOK:
          Press(dialog, FR_FINDNEXT);
          return TRUE;
        case kReplaceButton:
          Press(dialog, FR_REPLACE);
          return TRUE;
        case kReplaceAllButton:
          Press(dialog, FR_REPLACEALL);
          return TRUE;
        case IDCANCEL:
          Close(dialog);
          return TRUE;
        default:
          return FALSE;
      }
    case WM_CLOSE:
      Close(dialog);
      return TRUE;
    case WM_DESTROY: {
      // Destroyed from outside (its owner went): the owner still hears of it.
      std::shared_ptr<FindDialog> state = FindDialogOf(dialog);
      // A false termSent means the window is going without a call to Close. The owner is checked
      // too, as it may be gone already.
      if (state != nullptr && !state->termSent && IsWindow(state->record->hwndOwner)) {
        // Set first, so a Press or Close made from the owner's handler does nothing to a window
        // already being destroyed.
        state->closing = true;
        Notify(dialog, state, FR_DIALOGTERM);
      }
      return FALSE;
    }
    case WM_NCDESTROY:
      // Erased here and not in WM_DESTROY, which still needs to look the state up.
      FindDialogs().erase(dialog);
      return FALSE;
    default:
      return FALSE;
  }
}

// The caller's own template (FR_ENABLETEMPLATE: a numbered dialog of its
// resources, which keeps the controls above), or the built-in one; null with
// the error set when the caller's cannot be had.
const ResDialog* TemplateOf(LPFINDREPLACEA record, bool replace) {
  // Without the flag, hInstance and lpTemplateName are not looked at.
  if ((record->Flags & FR_ENABLETEMPLATE) == 0) {
    return replace ? &kReplaceTemplate : &kFindTemplate;
  }
  if (record->hInstance == nullptr) {
    SetCommDlgError(CDERR_NOHINSTANCE);
    return nullptr;
  }
  int number = 0;
  const ResDialog* found = nullptr;
  if (record->lpTemplateName != nullptr && ResourceNumber(record->lpTemplateName, &number)) {
    found = FindDialogResource(number);
  }
  if (found == nullptr) {
    SetCommDlgError(CDERR_FINDRESFAILURE);
  }
  return found;
}

// Checks the record, picks a template and creates the window. Each refusal returns null with its
// own error code; on success the code stays 0 and the dialog runs on its own, reporting through
// the owner's window procedure.
HWND OpenFindDialog(LPFINDREPLACEA record, bool replace) {
  SetCommDlgError(0);
  if (record == nullptr) {
    SetCommDlgError(CDERR_INITIALIZATION);
    return nullptr;
  }
  // The replacement buffer counts only for the replace dialog. Initialise and TakeTexts rely on
  // these checks and do not repeat them.
  if (record->lpstrFindWhat == nullptr || record->wFindWhatLen == 0 ||
      (replace && (record->lpstrReplaceWith == nullptr || record->wReplaceWithLen == 0))) {
    SetCommDlgError(FRERR_BUFFERLENGTHZERO);
    return nullptr;
  }
  // Every result travels as a message to the owner, so a dialog without one would be useless.
  if (!IsWindow(record->hwndOwner)) {
    SetCommDlgError(CDERR_DIALOGFAILURE);
    return nullptr;
  }
  const ResDialog* dialogTemplate = TemplateOf(record, replace);
  if (dialogTemplate == nullptr) {
    return nullptr;
  }
  auto state = std::make_shared<FindDialog>();
  state->record = record;
  state->replace = replace;
  // Registering the same string gives the same number everywhere, so the owner gets a matching
  // value by registering FINDMSGSTRINGA itself.
  state->message = RegisterWindowMessageA(FINDMSGSTRINGA);
  HWND dialog = CreateDialogFromTemplate(dialogTemplate, nullptr, record->hwndOwner, FindDialogProc,
                                         reinterpret_cast<LPARAM>(&state), false);
  if (dialog == nullptr) {
    SetCommDlgError(CDERR_DIALOGFAILURE);
  }
  return dialog;
}

}  // namespace

HWND FindTextA(LPFINDREPLACEA record) { return OpenFindDialog(record, false); }

HWND ReplaceTextA(LPFINDREPLACEA record) { return OpenFindDialog(record, true); }
