// The find and replace dialogs as wide dialogs of our own, made from the
// program's template (or the system's), so that what is typed there reaches the
// program as CP932 on any code page; the system's own forms of these dialogs
// keep their texts in the user's code page on some systems. Each open dialog has
// a wide record kept in step with the program's narrow one: the texts and
// options shown are put into it before every notification, and the notification
// carries the program's record, as the system's dialogs do.
#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>

#include <map>
#include <memory>

#include "platform/windows/cp932_records.h"

namespace {

struct FindDialog {
  FINDREPLACEA* narrow = nullptr;
  bool replace = false;
  bool closing = false;
  bool termSent = false;
  int depth = 0;  // notifications under way
  WideFindRecord wide;
};

std::map<HWND, std::shared_ptr<FindDialog>>& Dialogs() {
  static std::map<HWND, std::shared_ptr<FindDialog>> dialogs;
  return dialogs;
}

std::shared_ptr<FindDialog> DialogOf(HWND dialog) {
  auto found = Dialogs().find(dialog);
  return found == Dialogs().end() ? nullptr : found->second;
}

UINT FindMessage() {
  static const UINT message = RegisterWindowMessageW(FINDMSGSTRINGW);
  return message;
}

constexpr DWORD kActions = FR_FINDNEXT | FR_REPLACE | FR_REPLACEALL | FR_DIALOGTERM;

void UpdateButtons(HWND dialog) {
  BOOL hasPattern = GetWindowTextLengthW(GetDlgItem(dialog, edt1)) > 0 ? TRUE : FALSE;
  for (int id : {IDOK, psh1, psh2}) {
    if (HWND button = GetDlgItem(dialog, id)) EnableWindow(button, hasPattern);
  }
}

// The wide record gets what is shown, and the program's record follows it.
void TakeShown(HWND dialog, FindDialog& state, DWORD action) {
  FINDREPLACEW& record = state.wide.record;
  GetDlgItemTextW(dialog, edt1, record.lpstrFindWhat, record.wFindWhatLen);
  if (state.replace) GetDlgItemTextW(dialog, edt2, record.lpstrReplaceWith, record.wReplaceWithLen);
  DWORD flags = state.narrow->Flags & ~(kActions | FR_MATCHCASE | FR_WHOLEWORD);
  if (IsDlgButtonChecked(dialog, chx2) == BST_CHECKED) flags |= FR_MATCHCASE;
  if (IsDlgButtonChecked(dialog, chx1) == BST_CHECKED) flags |= FR_WHOLEWORD;
  if (state.replace) {
    flags |= FR_DOWN;  // the replace dialog always looks forward
  } else if (GetDlgItem(dialog, rad2) != nullptr) {
    flags = (flags & ~FR_DOWN) | (IsDlgButtonChecked(dialog, rad2) == BST_CHECKED ? FR_DOWN : 0);
  }
  record.Flags = flags | action;
}

void Notify(HWND dialog, const std::shared_ptr<FindDialog>& state, DWORD action) {
  TakeShown(dialog, *state, action);
  if (!UpdateNarrowFindRecord(state->wide.record, state->narrow)) {
    // A text with no CP932 form is in no document: found nowhere, and said so as
    // the program says it of a text it does not find. Closing still reaches it.
    if (action != FR_DIALOGTERM) {
      MessageBeep(MB_OK);
      return;
    }
    state->narrow->Flags = state->wide.record.Flags;
  }
  if (action == FR_DIALOGTERM) state->termSent = true;
  ++state->depth;
  SendMessageA(state->narrow->hwndOwner, FindMessage(), 0, reinterpret_cast<LPARAM>(state->narrow));
  --state->depth;
}

void Press(HWND dialog, DWORD action) {
  std::shared_ptr<FindDialog> state = DialogOf(dialog);
  if (state == nullptr || state->closing) return;
  Notify(dialog, state, action);
  // The owner may close the dialog from inside the notification (replace all
  // does): it goes only now, when nothing of it is running any more.
  if (state->closing && state->depth == 0 && IsWindow(dialog)) DestroyWindow(dialog);
}

void Close(HWND dialog) {
  std::shared_ptr<FindDialog> state = DialogOf(dialog);
  if (state == nullptr || state->closing) return;
  state->closing = true;
  ShowWindow(dialog, SW_HIDE);
  Notify(dialog, state, FR_DIALOGTERM);
  if (state->depth == 0 && IsWindow(dialog)) DestroyWindow(dialog);
}

void Show(HWND dialog, const FindDialog& state) {
  const FINDREPLACEW& record = state.wide.record;
  SendDlgItemMessageW(dialog, edt1, EM_LIMITTEXT, static_cast<WPARAM>(record.wFindWhatLen - 1), 0);
  SetDlgItemTextW(dialog, edt1, record.lpstrFindWhat);
  if (state.replace) {
    SendDlgItemMessageW(dialog, edt2, EM_LIMITTEXT, static_cast<WPARAM>(record.wReplaceWithLen - 1), 0);
    SetDlgItemTextW(dialog, edt2, record.lpstrReplaceWith);
  }
  CheckDlgButton(dialog, chx2, (record.Flags & FR_MATCHCASE) ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, chx1, (record.Flags & FR_WHOLEWORD) ? BST_CHECKED : BST_UNCHECKED);
  if (!state.replace) CheckRadioButton(dialog, rad1, rad2, (record.Flags & FR_DOWN) ? rad2 : rad1);
  auto hideOrDisable = [dialog](int id, DWORD hide, DWORD disable) {
    if (HWND control = GetDlgItem(dialog, id)) {
      if (hide) {
        ShowWindow(control, SW_HIDE);
      } else if (disable) {
        EnableWindow(control, FALSE);
      }
    }
  };
  hideOrDisable(chx1, record.Flags & FR_HIDEWHOLEWORD, record.Flags & FR_NOWHOLEWORD);
  hideOrDisable(chx2, record.Flags & FR_HIDEMATCHCASE, record.Flags & FR_NOMATCHCASE);
  for (int id : {grp1, rad1, rad2}) hideOrDisable(id, record.Flags & FR_HIDEUPDOWN, record.Flags & FR_NOUPDOWN);
  hideOrDisable(pshHelp, !(record.Flags & FR_SHOWHELP), 0);
  UpdateButtons(dialog);
}

INT_PTR Handle(HWND dialog, UINT message, WPARAM wParam) {
  switch (message) {
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case edt1:
          if (HIWORD(wParam) == EN_CHANGE) UpdateButtons(dialog);
          return TRUE;
        case IDOK:
          Press(dialog, FR_FINDNEXT);
          return TRUE;
        case psh1:
          Press(dialog, FR_REPLACE);
          return TRUE;
        case psh2:
          Press(dialog, FR_REPLACEALL);
          return TRUE;
        case IDCANCEL:
          Close(dialog);
          return TRUE;
        case pshHelp:
          if (std::shared_ptr<FindDialog> state = DialogOf(dialog)) {
            static const UINT helpMessage = RegisterWindowMessageW(HELPMSGSTRINGW);
            SendMessageA(state->narrow->hwndOwner, helpMessage, reinterpret_cast<WPARAM>(dialog),
                         reinterpret_cast<LPARAM>(state->narrow));
          }
          return TRUE;
        default:
          return FALSE;
      }
    case WM_CLOSE:
      Close(dialog);
      return TRUE;
    case WM_DESTROY: {
      // Destroyed from outside (its owner went): the owner still hears of it.
      std::shared_ptr<FindDialog> state = DialogOf(dialog);
      if (state != nullptr && !state->termSent && IsWindow(state->narrow->hwndOwner)) {
        state->closing = true;
        Notify(dialog, state, FR_DIALOGTERM);
      }
      return FALSE;
    }
    case WM_NCDESTROY:
      Dialogs().erase(dialog);
      return FALSE;
    default:
      return FALSE;
  }
}

INT_PTR CALLBACK FindDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* made = reinterpret_cast<std::shared_ptr<FindDialog>*>(lParam);
    Dialogs()[dialog] = *made;
    Show(dialog, **made);
  }
  std::shared_ptr<FindDialog> state = DialogOf(dialog);
  if (state == nullptr) return FALSE;
  // The program's hook sees every message first, and its own record at the start.
  FINDREPLACEA* narrow = state->narrow;
  if ((narrow->Flags & FR_ENABLEHOOK) && narrow->lpfnHook != nullptr) {
    LPARAM forHook = message == WM_INITDIALOG ? reinterpret_cast<LPARAM>(narrow) : lParam;
    UINT_PTR taken = narrow->lpfnHook(dialog, message, wParam, forHook);
    if (message == WM_INITDIALOG) return static_cast<INT_PTR>(taken);
    if (taken != 0 && message != WM_DESTROY && message != WM_NCDESTROY) return static_cast<INT_PTR>(taken);
  }
  if (message == WM_INITDIALOG) return TRUE;
  return Handle(dialog, message, wParam);
}

HWND Open(LPFINDREPLACEA record, bool replace) {
  // What the system refuses it refuses in the narrow form too, saying why.
  bool usable = record != nullptr && record->lStructSize == sizeof(FINDREPLACEA) && record->lpstrFindWhat != nullptr &&
                record->wFindWhatLen > 0 && IsWindow(record->hwndOwner) &&
                (!replace || (record->lpstrReplaceWith != nullptr && record->wReplaceWithLen > 0));
  if (!usable) return replace ? ReplaceTextA(record) : FindTextA(record);
  auto state = std::make_shared<FindDialog>();
  state->narrow = record;
  state->replace = replace;
  MakeWideFindRecord(*record, &state->wide);
  auto parameter = reinterpret_cast<LPARAM>(&state);
  if (record->Flags & FR_ENABLETEMPLATEHANDLE) {
    const auto* given = static_cast<const DLGTEMPLATE*>(LockResource(reinterpret_cast<HGLOBAL>(record->hInstance)));
    return CreateDialogIndirectParamW(nullptr, given, record->hwndOwner, FindDialogProc, parameter);
  }
  if (record->Flags & FR_ENABLETEMPLATE) {
    return CreateDialogParamW(record->hInstance, state->wide.record.lpTemplateName, record->hwndOwner, FindDialogProc,
                              parameter);
  }
  // The system's own template of the dialog.
  HMODULE system = GetModuleHandleW(L"comdlg32.dll");
  return CreateDialogParamW(system, MAKEINTRESOURCEW(replace ? REPLACEDLGORD : FINDDLGORD), record->hwndOwner,
                            FindDialogProc, parameter);
}

}  // namespace

HWND Cp932FindText(LPFINDREPLACEA record) { return Open(record, false); }

HWND Cp932ReplaceText(LPFINDREPLACEA record) { return Open(record, true); }
