/*
 * Registers the window classes of the common controls a caller asks for by flag.
 * InitCommonControlsEx checks the structure size and passes the bar classes to RegisterBarClasses,
 * which can run again because RegisterBarClass skips a name that is already known.
 */
#include "platform/core/propsheet_classes.h"
#include "platform/core/toolbar_state.h"
#include "platform/win32_window.h"

namespace {

ATOM RegisterBarClass(const char* name, WNDPROC procedure, UINT style, int background) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  // The window core may have been started afresh since the last time.
  if (GetClassInfoExA(nullptr, name, &windowClass)) return 1;
  // Starts from zeros again, so nothing the failed query left behind reaches the registration.
  windowClass = WNDCLASSEXA{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_GLOBALCLASS | style;
  windowClass.lpfnWndProc = procedure;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  // A class brush is a system colour index plus one, since index 0 would otherwise read as no
  // brush; a negative background asks for none.
  windowClass.hbrBackground = background < 0 ? nullptr : reinterpret_cast<HBRUSH>(static_cast<intptr_t>(background + 1));
  windowClass.lpszClassName = name;
  return RegisterClassExA(&windowClass);
}

}  // namespace

void RegisterBarClasses() {
  RegisterBarClass(TOOLBARCLASSNAMEA, ToolbarProc, CS_DBLCLKS, COLOR_BTNFACE);
  RegisterBarClass(STATUSCLASSNAMEA, StatusBarProc, CS_DBLCLKS, COLOR_BTNFACE);
  RegisterBarClass(TOOLTIPS_CLASSA, TooltipProc, 0, COLOR_INFOBK);
  RegisterBarClass(CUSTOMIZE_LIST_CLASS, CustomizeListProc, CS_DBLCLKS, COLOR_WINDOW);
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* controls) {
  if (controls == nullptr || controls->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
  if (controls->dwICC & ICC_BAR_CLASSES) RegisterBarClasses();
  // The tab and up-down classes, for dialogs that hold them outside a sheet.
  if (controls->dwICC & (ICC_TAB_CLASSES | ICC_UPDOWN_CLASS)) RegisterSheetControlClasses();
  return TRUE;
}
