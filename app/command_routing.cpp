// Every command reaches the main window; the file, window, dialog and tool
// commands are carried out here or by their owners, all others go to the view.
#include "app/main_window_parts.h"
#include "app/shell.h"
#include "app/toolbar_statusbar.h"
#include "document/document.h"
#include "files/document_state.h"
#include "files/lifecycle.h"
#include "resources/resource.h"
#include "search/search.h"
#include "settings/about_box.h"
#include "settings/options_sheet.h"
#include "settings/settings.h"
#include "tools/run_tool.h"
#include "shared/view_messages.h"
#include "view/view_state.h"

namespace {

// Sent, not posted, so that the view's result can be returned as the command's own.
LRESULT ForwardToView(UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessageA(viewWindow, message, wParam, lParam);
}

void HideToolBar(HWND window) {
  if (IsBarShown(toolBar)) {
    ShowWindow(toolBar, SW_HIDE);
    settings.showToolBar = 0;
  }
  PostRelayout(window);
}

// The window's own style decides which way to toggle, and the setting follows it, so the saved
// choice matches the bar.
void ToggleStatusBar(HWND window) {
  if (IsBarShown(statusBar)) {
    ShowWindow(statusBar, SW_HIDE);
    settings.showStatusBar = 0;
  } else {
    ShowWindow(statusBar, SW_SHOW);
    settings.showStatusBar = 1;
  }
  PostRelayout(window);
}

void OpenSearch(HWND window, UINT command) {
  HWND* dialog = SearchDialogSlot();
  // A filled slot means a find or replace dialog is already open; a second would overwrite its
  // handle, which the message loop needs for keyboard navigation.
  if (*dialog != nullptr) return;
  TextRange range;
  NormalizeRange(&range, viewState.caretCol, viewState.caretLineNo, viewState.anchorCol,
                 viewState.anchorLineNo);
  if (viewState.caretLine != nullptr) SetFindTextFromSelection(viewState.caretLine->text, &range);
  *dialog = command == IDM_SEARCH_FIND ? OpenFindDialog(window) : OpenReplaceDialog(window);
}

void RunJumpDialog(HWND window) {
  INT_PTR line = DialogBoxParamA(appInstance, MAKEINTRESOURCEA(IDD_JUMP), window, JumpDialogProc, 0);
  // DialogBoxParamA gives 0 or -1 when it fails, so only a positive result is passed on as a line.
  if (line > 0) SendMessageA(viewWindow, VM_GOTOLINE, 0, static_cast<LPARAM>(line));
}

void RunOptions(HWND window) {
  if (ShowOptionsSheet(window) != 0) {
    InvalidateRect(viewWindow, nullptr, TRUE);
    UpdateCaption();
  }
}

}  // namespace

LRESULT RouteCommand(HWND window, WPARAM wParam, LPARAM lParam) {
  // The high word tells a menu from an accelerator or a control's notification, so only the low
  // word is compared; RunTool and the view still get the whole wParam.
  UINT command = LOWORD(wParam);
  switch (command) {
    case IDM_FILE_NEW:
      return NewDocument(window);
    case IDM_FILE_OPEN:
      return OpenDocument(window);
    case IDM_FILE_SAVE:
      return SaveDocument(window);
    case IDM_FILE_SAVE_AS:
      return SaveDocumentAs(window);
    case IDM_FILE_EXIT:
      // Goes through WM_CLOSE so that MayEnd can ask about unsaved changes before the window is
      // destroyed.
      SendMessageA(window, WM_CLOSE, 0, 0);
      return 0;
    case IDM_VIEW_TOOLBAR_NONE:
      HideToolBar(window);
      return 0;
    case IDM_VIEW_TOOLBAR_LARGE:
    case IDM_VIEW_TOOLBAR_SMALL:
    case IDM_VIEW_TOOLBAR_TEXT:
      // RecreateToolBar destroys the old window, so its result must replace toolBar at once; the
      // old handle is dead.
      toolBar = RecreateToolBar(window, toolBar, command);
      return 0;
    case IDM_VIEW_TOOLBAR_CUSTOMIZE:
      SendMessageA(toolBar, TB_CUSTOMIZE, 0, 0);
      return 0;
    case IDM_VIEW_STATUSBAR:
      ToggleStatusBar(window);
      return 0;
    case IDM_TOOLS_OPTIONS:
      RunOptions(window);
      return 0;
    case IDM_SEARCH_FIND:
    case IDM_SEARCH_REPLACE:
      OpenSearch(window, command);
      return 0;
    case IDM_SEARCH_JUMP:
      RunJumpDialog(window);
      return 0;
    case IDM_HELP_ABOUT:
      DialogBoxParamA(appInstance, MAKEINTRESOURCEA(IDD_ABOUT), window, AboutDialogProc, 0);
      return 0;
    default:
      break;
  }
  // The recent files and the tools own ranges of ids, both ends included.
  if (command >= IDM_FILE_MRU_FIRST && command <= IDM_FILE_MRU_LAST) {
    return OpenRecentDocument(window, command);
  }
  if (command >= IDM_TOOL_FIRST && command <= IDM_TOOL_LAST) {
    RunTool(window, wParam, currentPath);
    return 0;
  }
  // The edit, font, find-next and any unknown commands: the view's answer is ours.
  return ForwardToView(WM_COMMAND, wParam, lParam);
}
