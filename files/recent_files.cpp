// The recently used files: five REG_SZ values "file 0" (newest) to "file 4" in
// their own subkey, read afresh by every operation.
#include "files/recent_files.h"

#include <cstdio>
#include <cstring>

#include "shared/shell_handles.h"
#include "platform/user_lock.h"
#include "resources/resource.h"

namespace {

constexpr DWORD kPathBuffer = 260;
// Editors adding or removing at the same moment take turns, so neither loses
// the other's entry between reading the list and writing it back.
constexpr char kListLock[] = "recent-files";

using RecentList = char[RECENT_FILE_COUNT][kPathBuffer];

void ValueName(int position, char name[7]) {
  std::memcpy(name, "file 0", 7);
  name[5] = static_cast<char>('0' + position);
}

// A value that is missing, not REG_SZ, larger than a path or without its NUL
// reads as the empty entry.
void ReadEntry(HKEY key, int position, char* buffer) {
  std::memset(buffer, 0, kPathBuffer);
  char name[7];
  ValueName(position, name);
  DWORD type = REG_NONE;
  DWORD size = kPathBuffer;
  LSTATUS status = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size);
  bool usable = status == ERROR_SUCCESS && type == REG_SZ && size <= kPathBuffer &&
                std::memchr(buffer, '\0', size) != nullptr;
  if (!usable) std::memset(buffer, 0, kPathBuffer);
}

void ReadList(HKEY key, RecentList list) {
  for (int i = 0; i < RECENT_FILE_COUNT; ++i) ReadEntry(key, i, list[i]);
}

void WriteEntry(HKEY key, int position, const char* text) {
  char name[7];
  ValueName(position, name);
  RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                 static_cast<DWORD>(std::strlen(text) + 1));
}

int LowerAscii(unsigned char byte) { return byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte; }

}  // namespace

bool SameRecentName(const char* a, const char* b) {
  size_t i = 0;
  for (;;) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x == '\0' || y == '\0') return x == y;
    if (IsDBCSLeadByte(x) && a[i + 1] != '\0') {
      // A double-byte character compares exactly, trail byte included.
      if (x != y || a[i + 1] != b[i + 1]) return false;
      i += 2;
      continue;
    }
    if (LowerAscii(x) != LowerAscii(y)) return false;
    ++i;
  }
}

int BuildRecentFilesMenu(HMENU menu) {
  RecentList list;
  std::memset(list, 0, sizeof list);
  {
    ScopedUserLock lock(kListLock);  // never half of another editor's rewrite
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, RECENT_FILES_KEY, 0, KEY_READ, &key) == ERROR_SUCCESS) {
      ReadList(key, list);
      RegCloseKey(key);
    }
  }
  while (GetMenuItemCount(menu) > 1) DeleteMenu(menu, 1, MF_BYPOSITION);

  if (list[0][0] == '\0') {
    char none[32] = "";
    LoadStringA(appInstance, IDS_RECENT_NONE, none, sizeof none);
    ModifyMenuA(menu, 0, MF_BYPOSITION | MF_STRING, IDM_FILE_MRU_FIRST, none);
    EnableMenuItem(menu, 0, MF_BYPOSITION | MF_GRAYED);
    return 1;
  }
  // "&5\t" and a path of 259 bytes: 262 characters and the NUL.
  char text[kPathBuffer + 4];
  std::snprintf(text, sizeof text, "&1\t%s", list[0]);
  ModifyMenuA(menu, 0, MF_BYPOSITION | MF_STRING, IDM_FILE_MRU_FIRST, text);
  EnableMenuItem(menu, 0, MF_BYPOSITION | MF_ENABLED);
  for (int i = 1; i < RECENT_FILE_COUNT; ++i) {
    if (list[i][0] == '\0') break;
    std::snprintf(text, sizeof text, "&%d\t%s", i + 1, list[i]);
    AppendMenuA(menu, MF_STRING, IDM_FILE_MRU_FIRST + i, text);
  }
  return 1;
}

int AddRecentFile(const char* path) {
  // A name that could not be stored whole is not stored at all.
  if (path == nullptr || path[0] == '\0' || std::strlen(path) >= kPathBuffer) return 0;
  ScopedUserLock lock(kListLock);
  RecentList list;
  std::memset(list, 0, sizeof list);
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, RECENT_FILES_KEY, 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_READ | KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return 0;
  }
  ReadList(key, list);
  int same = RECENT_FILE_COUNT - 1;  // no match: the oldest entry drops out
  for (int i = 0; i < RECENT_FILE_COUNT; ++i) {
    if (SameRecentName(path, list[i])) {
      same = i;
      break;
    }
  }
  for (int k = same; k >= 1; --k) std::memcpy(list[k], list[k - 1], kPathBuffer);
  std::memset(list[0], 0, kPathBuffer);
  std::memcpy(list[0], path, std::strlen(path));
  for (int i = 0; i < RECENT_FILE_COUNT; ++i) WriteEntry(key, i, list[i]);
  RegCloseKey(key);
  return 1;
}

int RemoveRecentFile(int index) {
  if (index < 0 || index >= RECENT_FILE_COUNT) return 0;
  ScopedUserLock lock(kListLock);
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, RECENT_FILES_KEY, 0, KEY_READ | KEY_WRITE, &key) != ERROR_SUCCESS) {
    return 0;
  }
  char entry[kPathBuffer];
  for (int i = index + 1; i < RECENT_FILE_COUNT; ++i) {
    ReadEntry(key, i, entry);
    WriteEntry(key, i - 1, entry);
  }
  WriteEntry(key, RECENT_FILE_COUNT - 1, "");
  RegCloseKey(key);
  return 1;
}
