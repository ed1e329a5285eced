// The identity of the document's file on Windows: the volume's serial number and
// the file's index stand for device and inode, with its size and last write time.
#include "files/file_identity.h"

#include <string>

#include "files/document_state.h"
#include "platform/win32.h"
#include "platform/windows/wide_text.h"

namespace {

FileIdentity remembered;

}  // namespace

FileIdentity IdentityOfFile(const char* cp932Path) {
  FileIdentity identity{};
  std::wstring wide;
  if (cp932Path == nullptr || cp932Path[0] == '\0' || !Cp932ToWide(cp932Path, &wide)) return identity;
  // Opened for no access at all: reading the attributes neither blocks nor locks.
  HANDLE file = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return identity;
  BY_HANDLE_FILE_INFORMATION info{};
  BOOL got = GetFileInformationByHandle(file, &info);
  CloseHandle(file);
  if (!got) return identity;
  const uint64_t ticks = (static_cast<uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                         info.ftLastWriteTime.dwLowDateTime;  // 100 ns since 1601
  identity.known = 1;
  identity.device = info.dwVolumeSerialNumber;
  identity.inode = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  identity.size = static_cast<int64_t>((static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
  identity.mtimeSeconds = static_cast<int64_t>(ticks / 10000000);
  identity.mtimeNanoseconds = static_cast<int64_t>(ticks % 10000000) * 100;
  return identity;
}

bool SameFileState(const FileIdentity& a, const FileIdentity& b) {
  return a.known && b.known && a.device == b.device && a.inode == b.inode && a.size == b.size &&
         a.mtimeSeconds == b.mtimeSeconds && a.mtimeNanoseconds == b.mtimeNanoseconds;
}

void RememberFileIdentity(const FileIdentity& identity) { remembered = identity; }

const FileIdentity& RememberedFileIdentity() { return remembered; }

bool DocumentFileChanged() {
  if (!remembered.known || currentPath[0] == '\0') return false;
  // A file removed meanwhile holds nothing a save could overwrite.
  FileIdentity now = IdentityOfFile(currentPath);
  return now.known && !SameFileState(now, remembered);
}
