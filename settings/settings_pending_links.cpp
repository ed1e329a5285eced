// Weak stand-ins for functions whose owners have not delivered them yet, so the
// program links and its tests run. Each is removed once the real one exists. They
// live in the library of their owners, in a member that sorts after the real
// files (about_box, options_sheet), so the linker meets the real ones first.
#include "settings/about_box.h"
#include "settings/options_sheet.h"

// settings: options sheet
__attribute__((weak)) INT_PTR ShowOptionsSheet(HWND) { return 0; }
// settings: About box
__attribute__((weak)) INT_PTR AboutDialogProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) EndDialog(dialog, 0);
  return message == WM_INITDIALOG;
}
