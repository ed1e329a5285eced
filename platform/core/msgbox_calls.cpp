// Message boxes and the beep, shown by the backend.
#include "platform/core/backend_ui.h"
#include "platform/win32_dialog.h"
#include "platform/win32_window.h"

namespace {
// "エラー", the caption of a box given none.
const char kDefaultCaption[] = "\x83\x47\x83\x89\x81\x5B";
}  // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  MessageBoxRequest request{owner, text != nullptr ? text : "", caption != nullptr ? caption : kDefaultCaption, type};
  // The owner takes no input while its box is up; the focus comes back afterwards.
  HWND previousFocus = GetFocus();
  bool disabled = owner != nullptr && IsWindow(owner) && IsWindowEnabled(owner);
  if (disabled) {
    EnableWindow(owner, FALSE);
  }
  int answer = TheUiBackend().ShowMessageBox(request);
  if (disabled && IsWindow(owner)) {
    EnableWindow(owner, TRUE);
  }
  if (previousFocus != nullptr && IsWindow(previousFocus) && GetFocus() == nullptr) {
    SetFocus(previousFocus);
  }
  return answer;
}

BOOL MessageBeep(UINT type) {
  TheUiBackend().Beep(type);
  return TRUE;
}
