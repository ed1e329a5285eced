/*
 * Registers two ANSI window classes, the main window's with icons and a menu and the view's with
 * an I-beam cursor, which must happen before a window of either class is created.
 */
#include "app/shell.h"
#include "resources/resource.h"
#include "view/view.h"

namespace {

// The system-colour brush values a class background takes.
const int kAppWorkspaceBrush = COLOR_APPWORKSPACE + 1;
// Windows wants the colour index plus one, so that index 0 differs from a null brush: COLOR_WINDOW
// is 5, giving 6.
const int kWindowBrush = COLOR_WINDOW + 1;

}  // namespace

void RegisterWindowClasses(HINSTANCE instance) {
  WNDCLASSEXA mainClass = {};
  mainClass.cbSize = sizeof mainClass;
  mainClass.style = 0;
  mainClass.lpfnWndProc = MainWindowProc;
  mainClass.hInstance = instance;
  mainClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_RUVO));
  mainClass.hIconSm = static_cast<HICON>(
      LoadImageA(instance, MAKEINTRESOURCEA(IDI_RUVO_SMALL), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
  mainClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  mainClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(kAppWorkspaceBrush));
  mainClass.lpszMenuName = MAKEINTRESOURCEA(IDR_MENU);
  mainClass.lpszClassName = "ruvo";
  RegisterClassExA(&mainClass);

  WNDCLASSEXA viewClass = {};
  viewClass.cbSize = sizeof viewClass;
  // Without this style a double click reaches the view procedure only as ordinary button-down
  // messages, never as WM_LBUTTONDBLCLK.
  viewClass.style = CS_DBLCLKS;
  viewClass.lpfnWndProc = ViewWindowProc;
  viewClass.hInstance = instance;
  viewClass.hCursor = LoadCursorA(nullptr, IDC_IBEAM);
  viewClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(kWindowBrush));
  viewClass.lpszClassName = "ruvo client";
  RegisterClassExA(&viewClass);
  RegisterViewAccessibility(viewClass.lpszClassName);
}
