// Some of the system's dialogs and controls are reached through calls that carry
// texts in the user's code page. Where that is not 932 the user is told which,
// rather than meeting "?" there unwarned.
#include "platform/win32.h"
#include "resources/resource.h"

void ReportCodePageCorners(HWND owner) {
  if (GetACP() == 932) return;
  char text[1024];
  char caption[64];
  if (LoadStringA(GetModuleHandleA(nullptr), IDS_CODE_PAGE_CORNERS, text, sizeof text) == 0) return;
  if (LoadStringA(GetModuleHandleA(nullptr), IDS_PROGRAM_NAME, caption, sizeof caption) == 0) return;
  MessageBoxA(owner, text, caption, MB_OK | MB_ICONINFORMATION);
}
