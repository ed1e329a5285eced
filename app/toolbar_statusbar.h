// The main window's tool bar and status bar: their contents, their layout
// saved in the settings, and the menu help shown while a menu is open.
#pragma once

#include "platform/win32.h"

#define TOOLBAR_BUTTON_COUNT 14   // entries of toolBarButtons
#define TOOLBAR_DEFAULT_COUNT 12  // the default bar: entries 0 to 11
#define TOOLBAR_SEPARATOR_INDEX 3 // the entry every separator is saved as

extern const TBBUTTON toolBarButtons[TOOLBAR_BUTTON_COUNT];
// Table indexes the customize dialog offers, ended by -1; position i names
// the button whose text is string 50 + i.
extern const int customizeOrder[12];
// The words handed to MenuHelp: 0, 0, then (menu, string 50000) for the menu
// bar, the File menu and the View menu, then 0, 0.
extern UINT menuHelpIds[10];

// ---- Status bar ------------------------------------------------------------------
HWND CreateStatusBar(HWND owner);
void LayoutStatusBar(HWND statusBar, int width);
// column: 0-based display column; lineNo: 0-based; charCode as CharCodeAt gives it.
void ShowStatusPosition(int column, int lineNo, unsigned short charCode);
LRESULT ShowMenuHelp(WPARAM wParam, LPARAM lParam);

// ---- Tool bar --------------------------------------------------------------------
HWND CreateToolBar(HWND owner);
// Captures the arrangement into settings.toolButtons; 0 when no block could be had.
int SaveToolBarLayout(HWND toolBar);
// For IDM_VIEW_TOOLBAR_LARGE, _SMALL and _TEXT: the new tool bar.
HWND RecreateToolBar(HWND owner, HWND toolBar, UINT command);
void InitToolBarMenu(HWND toolBar, HMENU menu);
// Notification codes TBN_LAST to TBN_FIRST; the result the code asks for.
LRESULT OnToolBarNotify(HWND owner, WPARAM id, NMHDR* record);
// TTN_NEEDTEXTA: names the string of the button's command.
void OnToolTipText(NMHDR* record);
