// The main window: creates its children, lays them out, decides when to ask
// about unsaved changes and passes the view's messages on.
#include "app/accessible_names.h"
#include "app/main_window_parts.h"
#include "app/shell.h"
#include "app/toolbar_statusbar.h"
#include "files/document_state.h"
#include "files/lifecycle.h"
#include "files/recovery.h"
#include "resources/resource.h"
#include "search/search.h"
#include "settings/settings.h"
#include "view/view.h"
#include "shared/view_messages.h"

namespace {

// Settings and the tool bar layout are written once per run, at destruction or
// at the end of the session, whichever comes first.
bool optionsSaved;

void SaveOptionsOnce() {
  if (optionsSaved) return;
  optionsSaved = true;
  // SaveToolBarLayout puts the arrangement into settings, so it must run before SaveSettings.
  SaveToolBarLayout(toolBar);
  SaveSettings();
}

void OnCreate(HWND window) {
  // The children may address the main window while they are being made.
  mainWindow = window;
  optionsSaved = false;
  // Set before the view window exists, so that the hooks are ready for its first message.
  viewHooks = {ShowStatusPosition, FindNextCommand, FindPrevCommand, ReplaceNextCommand};
  INITCOMMONCONTROLSEX controls = {8, ICC_BAR_CLASSES | ICC_TAB_CLASSES};
  InitCommonControlsEx(&controls);
  toolBar = CreateToolBar(window);
  statusBar = CreateStatusBar(window);
  // A provisional width: LayoutChildren divides the bar again by the real width when it is shown.
  LayoutStatusBar(statusBar, 100);
  // Starts with no size, as LayoutChildren places it on WM_SIZE. For a child window the menu
  // argument carries its id.
  viewWindow = CreateWindowExA(WS_EX_CLIENTEDGE, "ruvo client", nullptr, WS_CHILD | WS_VISIBLE, 0, 0,
                               0, 0, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(VIEW_CHILD_ID)),
                               appInstance, nullptr);
  NameForScreenReaders(viewWindow, IDS_ACCESSIBLE_VIEW);
  SetupFileDialogs(window);
  // The number is known only at run time, so MainWindowProc tests it after the switch, and 0, a
  // failed registration, matches nothing.
  findReplaceMsg = RegisterWindowMessageA(FINDMSGSTRINGA);
  HMENU bar = GetMenu(window);
  // Found by position from 0, so these numbers must follow the menu resource: Edit is the second
  // menu, the tool bar pop-up the first item of the third, the recent files the sixth item of the
  // first.
  editMenu = GetSubMenu(bar, 1);
  toolBarMenu = GetSubMenu(GetSubMenu(bar, 2), 0);
  recentMenu = GetSubMenu(GetSubMenu(bar, 0), 5);
}

LRESULT OnNotify(HWND window, WPARAM wParam, NMHDR* header) {
  if (header == nullptr) return 0;
  int code = static_cast<int>(header->code);
  // The codes are negative numbers held unsigned. As ints they run from TBN_LAST, -720, up to
  // TBN_FIRST, -700, which is why the last is the lower bound.
  if (code >= static_cast<int>(TBN_LAST) && code <= static_cast<int>(TBN_FIRST)) {
    return OnToolBarNotify(window, wParam, header);
  }
  if (code == static_cast<int>(TTN_NEEDTEXTA)) OnToolTipText(header);
  return 0;
}

bool MayEnd(HWND window) { return !modified || AskToSave(window, currentPath) != IDCANCEL; }

}  // namespace

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      OnCreate(window);
      return 0;
    case WM_DESTROY:
      // An end the user agreed to: what was not saved was meant to go.
      DropRecovery();
      // WM_DESTROY reaches the parent before its children are destroyed, so the tool bar can still
      // be asked for its buttons.
      SaveOptionsOnce();
      PostQuitMessage(0);
      return 0;
    case WM_SIZE:
      LayoutChildren(LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_ACTIVATE:
      // Posted so that the check runs after this activation is finished; the break lets
      // DefWindowProcA do its part.
      if (LOWORD(wParam) != WA_INACTIVE) PostMessageA(window, WM_CHECK_FILE_ON_DISK, 0, 0);
      break;
    case WM_CHECK_FILE_ON_DISK:
      OfferReloadIfChanged(window);
      return 0;
    case WM_SETFOCUS:
      SetFocus(viewWindow);
      return 0;
    case WM_CLOSE:
      if (MayEnd(window)) DestroyWindow(window);
      return 0;
    case WM_QUERYENDSESSION:
      return MayEnd(window) ? 1 : 0;
    case WM_ENDSESSION:
      // Zero means the session goes on after all, so nothing is dropped. When it does end,
      // WM_DESTROY may never come, so the saving is done here.
      if (wParam != 0) {
        DropRecovery();
        SaveOptionsOnce();
      }
      return 0;
    case WM_TIMER:
      if (wParam == RECOVERY_TIMER_ID) OnRecoveryTimer();
      return 0;
    case WM_OFFER_RECOVERY:
      OfferLeftRecoveries(window);
      return 0;
    case WM_NOTIFY:
      return OnNotify(window, wParam, reinterpret_cast<NMHDR*>(lParam));
    case WM_COMMAND:
      return RouteCommand(window, wParam, lParam);
    case WM_INITMENUPOPUP:
      InitMenuStates(reinterpret_cast<HMENU>(wParam), LOWORD(lParam));
      return 0;
    case WM_MENUSELECT:
      ShowMenuHelp(wParam, lParam);
      return 0;
    case WM_DROPFILES:
      return OpenDroppedDocument(window, reinterpret_cast<HDROP>(wParam));
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
    case VM_RESETVIEW:
    case VM_SCROLLCARET:
    case VM_CARETFROMPOINT:
    case VM_FITSCROLL:
    case VM_GOTOLINE:
      return SendMessageA(viewWindow, message, wParam, lParam);
    default:
      break;
  }
  if (findReplaceMsg != 0 && message == findReplaceMsg) {
    OnFindReplaceNotify(window, reinterpret_cast<FINDREPLACE*>(lParam));
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
