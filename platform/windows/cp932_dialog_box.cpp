// The program's modal dialogs (the jump dialog, the about box) as wide dialogs:
// their templates hold UTF-16 texts, which the narrow form may pass through the
// user's code page on the way to the controls.
#include <windows.h>

#include <string>

#include "platform/windows/wide_text.h"

INT_PTR Cp932DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure, LPARAM parameter) {
  if (IS_INTRESOURCE(templateName)) {
    return DialogBoxParamW(instance, reinterpret_cast<LPCWSTR>(templateName), owner, procedure, parameter);
  }
  std::wstring name = templateName == nullptr ? std::wstring() : Cp932ToWideLossy(templateName);
  return DialogBoxParamW(instance, name.c_str(), owner, procedure, parameter);
}
