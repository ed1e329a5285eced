/*
 * Gives the shell's handles their storage, zero until assigned, and clears the per-window ones so
 * another run starts fresh.
 */
#include "shared/shell_handles.h"

HINSTANCE appInstance;
HWND mainWindow;
HWND viewWindow;
HWND toolBar;
HWND statusBar;
UINT findReplaceMsg;
HACCEL accelTable;

HMENU editMenu;
HMENU toolBarMenu;
HMENU recentMenu;

void ResetShellHandles() {
  mainWindow = viewWindow = toolBar = statusBar = nullptr;
  editMenu = toolBarMenu = recentMenu = nullptr;
  accelTable = nullptr;
  findReplaceMsg = 0;
}
