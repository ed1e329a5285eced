#include "files/file_identity.h"

#include <sys/stat.h>

#include <string>

#include "files/document_state.h"
#include "platform/fs_names.h"

namespace {

FileIdentity remembered;

}  // namespace

FileIdentity IdentityOfFile(const char* cp932Path) {
  FileIdentity identity{};
  std::string native;
  struct stat info;
  // stat never opens the file, so a FIFO or device cannot hold the editor here.
  if (cp932Path == nullptr || cp932Path[0] == '\0' || !Cp932PathToNative(cp932Path, &native) ||
      stat(native.c_str(), &info) != 0) {
    return identity;
  }
  identity.known = 1;
  identity.device = static_cast<uint64_t>(info.st_dev);
  identity.inode = static_cast<uint64_t>(info.st_ino);
  identity.size = static_cast<int64_t>(info.st_size);
  identity.mtimeSeconds = static_cast<int64_t>(info.st_mtim.tv_sec);
  identity.mtimeNanoseconds = static_cast<int64_t>(info.st_mtim.tv_nsec);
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
