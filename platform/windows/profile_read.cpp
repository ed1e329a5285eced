// The profile file read whole, named in CP932 and opened by its UTF-16 name.
#include "platform/core/profile_read.h"

#include <string>

#include "platform/windows/wide_text.h"

ProfileOpen ReadProfileText(LPCSTR fileName, std::string* text) {
  std::wstring wide;
  if (fileName == nullptr || !Cp932ToWide(fileName, &wide) || wide.empty()) return ProfileOpen::kMissing;
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return ProfileOpen::kMissing;
  BY_HANDLE_FILE_INFORMATION info{};
  // A folder or a device is refused; so is a file too large to be a tools file.
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || info.nFileSizeHigh != 0 ||
      info.nFileSizeLow > PROFILE_FILE_LIMIT) {
    CloseHandle(file);
    return ProfileOpen::kRefused;
  }
  char buffer[16384];
  ProfileOpen result = ProfileOpen::kRead;
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
      result = ProfileOpen::kMissing;
      break;
    }
    if (got == 0) break;
    text->append(buffer, got);
    // It may have grown since the look at its size.
    if (text->size() > PROFILE_FILE_LIMIT) {
      result = ProfileOpen::kRefused;
      break;
    }
  }
  CloseHandle(file);
  return result;
}
