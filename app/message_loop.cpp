#include "app/shell.h"
#include "search/search.h"

int RunMessageLoop() {
  MSG message = {};
  for (;;) {
    BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got == 0) break;
    // Nothing can arrive any more.
    if (got == -1) return 0;
    // The open find or replace dialog takes its keyboard navigation first.
    HWND dialog = *SearchDialogSlot();
    if (dialog != nullptr && IsDialogMessageA(dialog, &message)) continue;
    // Accelerators belong to the main window, whichever child has the focus.
    if (TranslateAcceleratorA(mainWindow, accelTable, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return static_cast<int>(message.wParam);
}
