// The small file-system calls of platform/file_system.h, for POSIX.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/file_system.h"

FILE* OpenFileForReading(const char* path, uint64_t* size) {
  // Without blocking: a FIFO must not hold the editor in the open itself.
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  // Only a regular file is read: a folder, a FIFO, a device or a socket must not
  // block or flood the caller.
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return nullptr;
  }
  if (size != nullptr) *size = static_cast<uint64_t>(info.st_size);
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FILE* stream = fdopen(fd, "rb");
  if (stream == nullptr) close(fd);
  return stream;
}

namespace {

void StampFromInfo(const struct stat& info, FileStamp* stamp) {
  stamp->device = static_cast<uint64_t>(info.st_dev);
  stamp->inode = static_cast<uint64_t>(info.st_ino);
  stamp->size = static_cast<int64_t>(info.st_size);
  stamp->mtimeSeconds = static_cast<int64_t>(info.st_mtim.tv_sec);
  stamp->mtimeNanoseconds = static_cast<int64_t>(info.st_mtim.tv_nsec);
}

}  // namespace

bool StampOfFile(const char* path, FileStamp* stamp) {
  struct stat info;
  if (stat(path, &info) != 0) return false;
  StampFromInfo(info, stamp);
  return true;
}

bool StampOfStream(FILE* stream, FileStamp* stamp) {
  struct stat info;
  if (fstat(fileno(stream), &info) != 0) return false;
  StampFromInfo(info, stamp);
  return true;
}

bool RemoveFile(const char* path) { return unlink(path) == 0; }

bool IsSpecialNativeFile(const char* path) {
  struct stat info;
  return stat(path, &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}
