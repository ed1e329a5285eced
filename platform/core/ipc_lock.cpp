/*
 * Lets callers that use the same lock name run one at a time, by holding an exclusive flock on a
 * file beside the registry store; the token is the open descriptor, or -1 on failure.
 */
#include "platform/core/ipc_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/core/registry_store.h"

namespace {

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

int AcquireUserLock(const char* name) {
  if (name == nullptr || name[0] == '\0' || std::strchr(name, '/') != nullptr) return -1;
  std::string folder = FolderOf(RegistryStorePath());
  mkdir(folder.c_str(), 0700);  // the store may not have been written yet
  std::string path = folder + "/" + name + ".lock";
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) return -1;
  // Waits until the present holder lets go; a signal that interrupts the wait only starts it
  // again.
  while (flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      close(fd);
      return -1;
    }
  }
  return fd;
}

void ReleaseUserLock(int token) {
  if (token >= 0) close(token);  // closing releases the lock
}
