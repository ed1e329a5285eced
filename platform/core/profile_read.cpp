// The profile file read whole, on POSIX.
#include "platform/core/profile_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fs_names.h"

ProfileOpen ReadProfileText(LPCSTR fileName, std::string* text) {
  std::string native;
  if (!fileName || !Cp932PathToNative(fileName, &native)) return ProfileOpen::kMissing;
  // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; the check for a regular
  // file then refuses it.
  int fd = open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return ProfileOpen::kMissing;
  struct stat info;
  // Asked of the open descriptor, so the answer is about the very file that is read below.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > PROFILE_FILE_LIMIT) {
    close(fd);
    return ProfileOpen::kRefused;
  }
  char buffer[16384];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      close(fd);
      return ProfileOpen::kMissing;
    }
    if (got == 0) break;
    // Added to what text already holds, which counts towards the limit; a later failure leaves the
    // bytes read so far.
    text->append(buffer, static_cast<size_t>(got));
    // It may have grown since the look at its size.
    if (text->size() > PROFILE_FILE_LIMIT) {
      close(fd);
      return ProfileOpen::kRefused;
    }
  }
  close(fd);
  return ProfileOpen::kRead;
}
