// The button a message box answers when nobody clicks: its default button (the
// first, or the second or third with MB_DEFBUTTON2/3). Shared by the headless
// backend and the Windows build's test programs, which record boxes the same way.
#pragma once

#include "platform/win32.h"

inline int MessageBoxDefaultAnswer(UINT type) {
  static const int kButtons[][3] = {
      {IDOK, IDOK, IDOK},             // MB_OK
      {IDOK, IDCANCEL, IDCANCEL},     // MB_OKCANCEL
      {IDABORT, IDRETRY, IDIGNORE},   // MB_ABORTRETRYIGNORE
      {IDYES, IDNO, IDCANCEL},        // MB_YESNOCANCEL
      {IDYES, IDNO, IDNO},            // MB_YESNO
      {IDRETRY, IDCANCEL, IDCANCEL},  // MB_RETRYCANCEL
  };
  UINT buttons = type & MB_TYPEMASK;
  if (buttons > 5) buttons = 0;
  UINT which = (type & MB_DEFMASK) >> 8;
  return kButtons[buttons][which > 2 ? 0 : which];
}
