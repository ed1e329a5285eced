// The file-system operations on Windows. Native names are CP932 (see
// platform/windows/fs_names.cpp) and reach the system as UTF-16. The atomic
// save: the content goes to a new file in the target's folder, is flushed to
// disk, and then takes the target's place in one step.
// ReplaceFileW keeps the target's security and, with the attributes put back,
// its attributes; a new target is moved into place with write-through.
#include "platform/file_system.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <string>

#include "platform/win32.h"
#include "platform/windows/cp932_file_names.h"
#include "platform/windows/new_file_stream.h"
#include "platform/windows/wide_text.h"

namespace {

constexpr uint64_t kTicksPerSecond = 10000000;  // file times count 100 ns

std::wstring FolderOf(const std::wstring& path) {
  size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? L"." : path.substr(0, slash);
}

// A new file beside the target that no one else has; its name in *name.
HANDLE CreateTemporaryBeside(const std::wstring& target, std::wstring* name) {
  const std::wstring folder = FolderOf(target);
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    *name = folder + L"\\~ruvo" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(GetTickCount() + attempt) + L".tmp";
    HANDLE file = CreateFileW(name->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (file != INVALID_HANDLE_VALUE) return file;
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  return INVALID_HANDLE_VALUE;
}

}  // namespace

int WriteFileAtomically(const char* path, const std::function<bool(FILE*)>& writeContent,
                        std::string* unrestoredCopy) {
  // The old file is never written in place here, so there is never a copy to name.
  if (unrestoredCopy != nullptr) unrestoredCopy->clear();
  std::wstring target;
  if (path == nullptr || !Cp932ToWide(path, &target) || target.empty()) return 0;
  DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return 0;
  // ReplaceFileW under Wine fails (ERROR_DIRECTORY) for a drive-less name with
  // forward slashes; the system's own separator works everywhere.
  std::replace(target.begin(), target.end(), L'/', L'\\');

  std::wstring temporary;
  HANDLE file = CreateTemporaryBeside(target, &temporary);
  if (file == INVALID_HANDLE_VALUE) return 0;
  FILE* stream = StreamOverNewFile(file, temporary);
  if (stream == nullptr) return 0;
  bool written = writeContent(stream) && std::fflush(stream) == 0 && FlushFileBuffers(file);
  written = std::fclose(stream) == 0 && written;
  if (!written) {
    DeleteFileW(temporary.c_str());
    return 0;
  }

  bool placed = false;
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    placed = ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                          nullptr);
  } else {
    placed = MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
  }
  if (!placed) {
    DeleteFileW(temporary.c_str());
    return 0;
  }
  // Some file systems give the new file its own attributes: the old ones are put
  // back (the temporary mark never stays).
  DWORD now = GetFileAttributesW(target.c_str());
  DWORD wanted = (attributes == INVALID_FILE_ATTRIBUTES ? now : attributes) & ~FILE_ATTRIBUTE_TEMPORARY;
  if (now != INVALID_FILE_ATTRIBUTES && now != wanted) {
    SetFileAttributesW(target.c_str(), wanted == 0 ? FILE_ATTRIBUTE_NORMAL : wanted);
  }
  return 1;
}

std::string SaveCopyFolder() { return LocalProgramFolder(); }

FILE* OpenFileForReading(const char* path, uint64_t* size) {
  std::wstring wide;
  if (path == nullptr || !Cp932ToWide(path, &wide)) return nullptr;
  // Only a plain file: a folder or a device must not cost the current document.
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    CloseHandle(file);
    return nullptr;
  }
  int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
  if (descriptor < 0) {
    CloseHandle(file);
    return nullptr;
  }
  FILE* stream = _fdopen(descriptor, "rb");
  if (stream == nullptr) {
    _close(descriptor);
    return nullptr;
  }
  if (size != nullptr) *size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  return stream;
}

namespace {

bool StampOfHandle(HANDLE file, FileStamp* stamp) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file, &info)) return false;
  const uint64_t ticks = (static_cast<uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                         info.ftLastWriteTime.dwLowDateTime;
  stamp->device = info.dwVolumeSerialNumber;
  stamp->inode = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  stamp->size = static_cast<int64_t>((static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
  stamp->mtimeSeconds = static_cast<int64_t>(ticks / kTicksPerSecond);
  stamp->mtimeNanoseconds = static_cast<int64_t>(ticks % kTicksPerSecond) * 100;
  return true;
}

}  // namespace

bool StampOfFile(const char* path, FileStamp* stamp) {
  std::wstring wide;
  if (path == nullptr || !Cp932ToWide(path, &wide)) return false;
  // Opened for no access at all: reading the stamp neither blocks nor locks.
  HANDLE file = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool got = StampOfHandle(file, stamp);
  CloseHandle(file);
  return got;
}

bool StampOfStream(FILE* stream, FileStamp* stamp) {
  const intptr_t handle = _get_osfhandle(_fileno(stream));
  return handle != -1 && StampOfHandle(reinterpret_cast<HANDLE>(handle), stamp);
}

bool IsSpecialNativeFile(const char* path) {
  std::wstring wide;
  if (path == nullptr || !Cp932ToWide(path, &wide)) return false;
  DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  return (attributes & FILE_ATTRIBUTE_DEVICE) != 0;
}

bool RemoveFile(const char* path) {
  std::wstring wide;
  return path != nullptr && Cp932ToWide(path, &wide) && DeleteFileW(wide.c_str());
}
