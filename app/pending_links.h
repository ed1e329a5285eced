// Functions of other subsystems the shell and the document lifecycle call, for
// as long as their owners' headers do not declare them. Each goes as soon as the
// real declaration exists.
#pragma once

#include "document/line_list.h"
#include "platform/win32.h"

// Recently used files (settings).
int AddRecentFile(const char* path);
int RemoveRecentFile(int index);
int BuildRecentFilesMenu(HMENU menu);

// Common controls (platform).
#ifndef ICC_BAR_CLASSES
struct INITCOMMONCONTROLSEX {
  DWORD dwSize;
  DWORD dwICC;
};
#define ICC_BAR_CLASSES 0x00000004
#define ICC_TAB_CLASSES 0x00000008
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* controls);
#endif
#ifndef TB_AUTOSIZE
#define TB_AUTOSIZE (WM_USER + 33)
#endif
#ifndef TB_CUSTOMIZE
#define TB_CUSTOMIZE (WM_USER + 27)
#endif
#ifndef TBN_FIRST
#define TBN_FIRST (0U - 700U)
#define TBN_LAST (0U - 720U)
#endif
#ifndef TTN_NEEDTEXTA
#define TTN_NEEDTEXTA (0U - 520U)
#endif

// Tool bar and status bar (application shell).
HWND CreateToolBar(HWND owner);
HWND CreateStatusBar(HWND owner);
void LayoutStatusBar(HWND statusBar, int width);
int SaveToolBarLayout(HWND toolBar);
HWND RecreateToolBar(HWND owner, HWND toolBar, UINT command);
void InitToolBarMenu(HWND toolBar, HMENU menu);
LRESULT OnToolBarNotify(HWND owner, WPARAM id, NMHDR* record);
void OnToolTipText(NMHDR* record);
LRESULT ShowMenuHelp(WPARAM wParam, LPARAM lParam);

// Find, replace and jump dialogs (search).
// Where the open find or replace dialog's handle is kept (SearchState.dialog).
HWND* SearchDialogSlot();
int SetFindTextFromSelection(const char* lineText, TextRange* range);
HWND OpenFindDialog(HWND owner);
HWND OpenReplaceDialog(HWND owner);
LRESULT OnFindReplaceNotify(HWND owner, FINDREPLACE* record);
INT_PTR JumpDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Options sheet and About box (settings).
INT_PTR ShowOptionsSheet(HWND owner);
INT_PTR AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// External tools.
HACCEL LoadTools(HWND mainWindow, HACCEL resourceTable);
void FreeTools(HACCEL table);
int RunTool(HWND owner, WPARAM command, const char* path);
