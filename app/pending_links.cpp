// Weak stand-ins for functions whose owners have not delivered them yet, so the
// program links and its tests run. Each is removed once the real one exists.
#include "app/toolbar_statusbar.h"
#include "settings/about_box.h"
#include "settings/options_sheet.h"
#include "settings/recent_files.h"
#include "tools/run_tool.h"
#include "tools/tool_config.h"

// settings: recently used files
__attribute__((weak)) int AddRecentFile(const char*) { return 0; }
__attribute__((weak)) int RemoveRecentFile(int) { return 0; }
__attribute__((weak)) int BuildRecentFilesMenu(HMENU) { return 1; }

// platform: common controls
__attribute__((weak)) BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX*) { return TRUE; }

// app: tool bar and status bar
__attribute__((weak)) HWND CreateToolBar(HWND) { return nullptr; }
__attribute__((weak)) HWND CreateStatusBar(HWND) { return nullptr; }
__attribute__((weak)) void LayoutStatusBar(HWND, int) {}
__attribute__((weak)) int SaveToolBarLayout(HWND) { return 0; }
__attribute__((weak)) HWND RecreateToolBar(HWND, HWND toolBar, UINT) { return toolBar; }
__attribute__((weak)) void InitToolBarMenu(HWND, HMENU) {}
__attribute__((weak)) LRESULT OnToolBarNotify(HWND, WPARAM, NMHDR*) { return 0; }
__attribute__((weak)) void OnToolTipText(NMHDR*) {}
__attribute__((weak)) LRESULT ShowMenuHelp(WPARAM, LPARAM) { return 0; }

// settings: options sheet and About box
__attribute__((weak)) INT_PTR ShowOptionsSheet(HWND) { return 0; }
__attribute__((weak)) INT_PTR AboutDialogProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) EndDialog(dialog, 0);
  return message == WM_INITDIALOG;
}

// tools: configuration and launching
__attribute__((weak)) HACCEL LoadTools(HWND, HACCEL resourceTable) { return resourceTable; }
__attribute__((weak)) void FreeTools(HACCEL) {}
__attribute__((weak)) int RunTool(HWND, WPARAM, const char*) { return 0; }
