// Process-wide handles of the application shell: set once at start-up or while
// the main window is created, read by every subsystem. They live at the bottom
// so that any folder can address the program's windows without reaching up.
#pragma once

#include "platform/win32.h"

extern HINSTANCE appInstance;  // every resource load goes through it
extern HWND mainWindow;        // class "ruvo"
extern HWND viewWindow;        // class "ruvo client", child id 4
extern HWND toolBar;           // child id 1; replaced when the tool bar is re-created
extern HWND statusBar;         // child id 2
extern UINT findReplaceMsg;    // registered for "commdlg_FindReplace"
extern HACCEL accelTable;      // the table the message loop translates with

// Pop-ups of the menu bar taken when the main window is created.
extern HMENU editMenu;     // "編集(&E)", also the view's context menu
extern HMENU toolBarMenu;  // View > "ツール バー(&T)"
extern HMENU recentMenu;   // File > "最近使ったファイル(&F)"

// Child ids of the main window's children.
#define TOOLBAR_CHILD_ID 1
#define STATUSBAR_CHILD_ID 2
#define VIEW_CHILD_ID 4

// Forgets the windows, menus, accelerators and the find message of a main window
// that is gone; appInstance stays.
void ResetShellHandles();
