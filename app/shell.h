// Process-wide handles of the application shell: set once at start-up or while
// the main window is created, read by every subsystem.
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

// The window procedure of the main window.
LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Registers "ruvo" and "ruvo client" for instance.
void RegisterWindowClasses(HINSTANCE instance);

// Runs the loop until the quit message; returns its exit code.
int RunMessageLoop();

// The long form of a short path: the length written to destination, or 0 when it
// cannot be had (the caller then uses the name as given).
DWORD LongPathName(LPCSTR source, LPSTR destination, DWORD size);
