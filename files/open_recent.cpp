// Opening one of the recently used files from the File menu.
#include <cstring>

#include "shared/shell_handles.h"
#include "document/document.h"
#include "files/document_load.h"
#include "files/document_state.h"
#include "files/lifecycle.h"
#include "files/non_regular_file.h"
#include "resources/resource.h"
#include "files/recent_files.h"

namespace {

// The recent list writes its items as "&<digit>\t<path>".
const int kItemPrefixLength = 3;
const int kItemTextSize = 263;

// The item's path, or null when the item is missing or not one of ours.
// *pathLength is the whole path's length, which may exceed what text holds.
const char* RecentItemPath(UINT command, char* text, size_t* pathLength) {
  int length = GetMenuStringA(recentMenu, command, nullptr, 0, MF_BYCOMMAND);
  if (length <= kItemPrefixLength) return nullptr;
  if (GetMenuStringA(recentMenu, command, text, kItemTextSize, MF_BYCOMMAND) <= kItemPrefixLength) {
    return nullptr;
  }
  if (text[0] != '&' || text[1] < '0' || text[1] > '9' || text[2] != '\t') return nullptr;
  *pathLength = static_cast<size_t>(length - kItemPrefixLength);
  return text + kItemPrefixLength;
}

}  // namespace

int OpenRecentDocument(HWND owner, UINT command) {
  if (command < IDM_FILE_MRU_FIRST || command > IDM_FILE_MRU_LAST) return 0;
  char text[kItemTextSize];
  size_t pathLength = 0;
  const char* path = RecentItemPath(command, text, &pathLength);
  if (path == nullptr) return 0;
  int index = static_cast<int>(command - IDM_FILE_MRU_FIRST);
  if (pathLength >= DOCUMENT_PATH_SIZE) {
    // Never open or name the document by a cut name; the entry is of no use.
    ReportUnopenableName(owner, path, pathLength, 1, MB_ICONWARNING);
    RemoveRecentFile(index);
    return 0;
  }

  char name[DOCUMENT_PATH_SIZE];
  std::memcpy(name, path, pathLength);
  name[pathLength] = '\0';
  if (RefuseSpecialFile(owner, name, MB_ICONWARNING)) return 0;
  if (modified && AskToSave(owner, currentPath) == IDCANCEL) return 0;
  modified = 0;
  NameDocumentByPath(name);
  ClearUndoLog();
  int shiftDown = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  if (!LoadCurrentPath(owner, shiftDown, 1, MB_ICONWARNING)) RemoveRecentFile(index);
  return 0;
}
