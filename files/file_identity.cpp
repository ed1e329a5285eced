/*
 * Reduces what the file system reports about a file to a comparable value and keeps one such value
 * for the open document. Saving stores the identity of the file just written through
 * RememberFileIdentity, and DocumentFileChanged later takes a fresh one at currentPath and
 * compares the two.
 */
#include "files/file_identity.h"

#include <string>

#include "files/document_state.h"
#include "platform/file_system.h"
#include "platform/fs_names.h"

namespace {

FileIdentity remembered;

FileIdentity IdentityOfStamp(const FileStamp& stamp) {
  return FileIdentity{1, stamp.device, stamp.inode, stamp.size, stamp.mtimeSeconds, stamp.mtimeNanoseconds};
}

}  // namespace

FileIdentity IdentityOfFile(const char* cp932Path) {
  std::string native;
  FileStamp stamp;
  // The stamp never opens the file, so a FIFO or device cannot hold the editor here.
  if (cp932Path == nullptr || cp932Path[0] == '\0' || !Cp932PathToNative(cp932Path, &native) ||
      !StampOfFile(native.c_str(), &stamp)) {
    return FileIdentity{};
  }
  return IdentityOfStamp(stamp);
}

FileIdentity IdentityOfStream(FILE* stream) {
  FileStamp stamp;
  return StampOfStream(stream, &stamp) ? IdentityOfStamp(stamp) : FileIdentity{};
}

// An unknown identity equals nothing, not even another unknown one, so a state that was never
// recorded cannot pass for a match.
bool SameFileState(const FileIdentity& a, const FileIdentity& b) {
  return a.known && b.known && a.device == b.device && a.inode == b.inode && a.size == b.size &&
         a.mtimeSeconds == b.mtimeSeconds && a.mtimeNanoseconds == b.mtimeNanoseconds;
}

void RememberFileIdentity(const FileIdentity& identity) { remembered = identity; }

const FileIdentity& RememberedFileIdentity() { return remembered; }

bool DocumentFileChanged() {
  // Without a remembered identity there is nothing to compare, so this reports no change.
  if (!remembered.known || currentPath[0] == '\0') return false;
  // A file removed meanwhile holds nothing a save could overwrite.
  FileIdentity now = IdentityOfFile(currentPath);
  return now.known && !SameFileState(now, remembered);
}
