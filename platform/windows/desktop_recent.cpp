// The system's own list of recent documents, which the shell's menus show.
#include <string>

#include "platform/desktop_recent.h"
#include "platform/win32.h"
#include <shlobj.h>
#include "platform/windows/wide_text.h"

void NoteDesktopRecentFile(const char* cp932Path) {
  std::wstring wide;
  if (cp932Path == nullptr || !Cp932ToWide(cp932Path, &wide)) return;
  SHAddToRecentDocs(SHARD_PATHW, wide.c_str());
}
