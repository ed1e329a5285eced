// Path names. Paths are CP932 inside the program and native (UTF-8) on disk; the only
// separator is '/', so a trail byte 0x5C is never taken for one.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>
#include <vector>

#include "platform/core/kernel_text.h"
#include "platform/fs_names.h"
#include "platform/win32_kernel.h"

namespace {

bool CurrentFolder(std::string* cp932) {
  char buffer[PATH_MAX + 1];
  if (!getcwd(buffer, sizeof buffer)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  if (!NativePathToCp932(buffer, cp932)) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return false;
  }
  return true;
}

// lstat makes a link count as existing even when its target is gone. A path that cannot be
// converted counts as not there.
bool Exists(const std::string& cp932Path) {
  std::string native;
  struct stat st;
  return Cp932PathToNative(cp932Path.c_str(), &native) && lstat(native.c_str(), &st) == 0;
}

// A name made only of blanks and periods, such as "...", comes back empty; the caller must check
// for that before using it.
std::string TrimBlanksAndPeriods(const std::string& component) {
  size_t end = component.size();
  while (end > 0 && (component[end - 1] == ' ' || component[end - 1] == '.')) --end;
  return component.substr(0, end);
}

std::string Join(const std::vector<std::string>& parts) {
  std::string path;
  for (const std::string& part : parts) path += "/" + part;
  return path.empty() ? "/" : path;
}

}  // namespace

// Works on the text alone and does not resolve links. With /home/a as the current folder,
// "x/../b.txt" becomes "/home/a/b.txt" and returns 13; a buffer smaller than 14 gets nothing
// written and 14 is returned, the size needed with the '\0'.
DWORD GetFullPathNameA(LPCSTR fileName, DWORD size, LPSTR buffer, LPSTR* filePart) {
  if (filePart) *filePart = nullptr;
  if (!fileName || !*fileName) {
    SetLastError(ERROR_INVALID_NAME);
    return 0;
  }
  std::string name(fileName);
  std::string full;
  if (name[0] == '/') {
    full = name;
  } else {
    if (!CurrentFolder(&full)) return 0;
    full += "/" + name;
  }
  std::vector<std::string> parts;
  size_t pos = 0;
  while (pos <= full.size()) {
    size_t slash = full.find('/', pos);
    if (slash == std::string::npos) slash = full.size();
    std::string part = full.substr(pos, slash - pos);
    if (part == "..") {
      // At the root there is nothing left to drop, so "/../b" is "/b".
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    pos = slash + 1;
  }
  // A closing slash marks a folder: it is put back on the result, the last name is not trimmed,
  // and *filePart stays null.
  bool endsWithSlash = name.back() == '/';
  if (!endsWithSlash && !parts.empty()) {
    // "notes." and "notes" are different files here: trim only a name that is not there.
    std::string trimmed = TrimBlanksAndPeriods(parts.back());
    if (!trimmed.empty() && trimmed != parts.back() && !Exists(Join(parts))) parts.back() = trimmed;
  }
  std::string result = Join(parts);
  if (endsWithSlash && !parts.empty()) result += "/";
  if (result.size() >= size || !buffer) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return static_cast<DWORD>(result.size() + 1);
  }
  DWORD length = CopyOrNeeded(result, buffer, size);
  // The last name is found by counting back from the end: 13 less the 5 of "b.txt" points at
  // offset 8. For the root there is no last name, and the pointer stays null.
  if (filePart && !endsWithSlash && !parts.empty()) {
    *filePart = buffer + (result.size() - parts.back().size());
  }
  SetLastError(ERROR_SUCCESS);
  return length;
}

// Only checks that the path exists and then gives it back as written, neither made absolute nor
// cleaned. stat follows links, so a link with no target is reported as not found.
DWORD GetLongPathNameA(LPCSTR shortPath, LPSTR longPath, DWORD size) {
  if (!shortPath || !*shortPath) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string path(shortPath);
  std::string native;
  struct stat st;
  if (!Cp932PathToNative(shortPath, &native) || stat(native.c_str(), &st) != 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  return CopyOrNeeded(path, longPath, size);
}

DWORD GetFileAttributesA(LPCSTR fileName) {
  std::string native;
  struct stat st;
  if (!fileName || !Cp932PathToNative(fileName, &native) || stat(native.c_str(), &st) != 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  DWORD attributes = 0;
  if (S_ISDIR(st.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  // Only a refusal by permissions or a read-only file system sets the flag; access can fail for
  // other reasons, which say nothing about that. Folders are tested the same way.
  if (access(native.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS)) {
    attributes |= FILE_ATTRIBUTE_READONLY;
  }
  // FILE_ATTRIBUTE_NORMAL stands alone, for a path with no other flag, so it is never combined.
  return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
  std::string folder;
  if (!CurrentFolder(&folder)) return 0;
  return CopyOrNeeded(folder, buffer, size);
}
