// Dialog 108: asks for a line number to jump to.
#include <cstdint>

#include "resources/resource.h"
#include "search/search.h"

INT_PTR JumpDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        UINT typed = GetDlgItemInt(dialog, IDC_JUMP_LINE, nullptr, FALSE);
        // Read as a signed 32-bit number: anything past its range is no line.
        int32_t line = static_cast<int32_t>(typed);
        EndDialog(dialog, line > 0 ? line : 0);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}
