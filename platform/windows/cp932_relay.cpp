/*
 * Puts RelayProc in front of an owner window's procedure and keeps the earlier one in a map by
 * handle. A message goes to RelayToolBarNotice first and, unless taken there, on to the earlier
 * procedure.
 */
#include "platform/windows/cp932_relay.h"

#include <map>

namespace {

std::map<HWND, WNDPROC>& ProgramProcedures() {
  static std::map<HWND, WNDPROC> procedures;
  return procedures;
}

LRESULT CALLBACK RelayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto found = ProgramProcedures().find(window);
  if (found == ProgramProcedures().end()) return DefWindowProcA(window, message, wParam, lParam);
  WNDPROC next = found->second;
  // The entry goes with the window, so a new window given the same handle value can be wrapped
  // again.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(next));
    ProgramProcedures().erase(found);
    return CallWindowProcA(next, window, message, wParam, lParam);
  }
  LRESULT result = 0;
  if (RelayToolBarNotice(window, message, wParam, lParam, next, &result)) return result;
  return CallWindowProcA(next, window, message, wParam, lParam);
}

}  // namespace

void RelayOwnerMessages(HWND owner) {
  // Wrapping twice would store RelayProc as its own next procedure and recurse without end.
  if (owner == nullptr || !IsWindow(owner) || ProgramProcedures().count(owner) != 0) return;
  // Set through the narrow call with a narrow procedure: the window stays ANSI.
  LONG_PTR previous = SetWindowLongPtrA(owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RelayProc));
  if (previous != 0) ProgramProcedures()[owner] = reinterpret_cast<WNDPROC>(previous);
}
