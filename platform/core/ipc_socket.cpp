/*
 * Holds the steps both ends of the channel must do alike: naming the folder and the handle,
 * checking the folder, filling in the address, and moving one line of text over a stream socket.
 * The functions keep no state between calls. A descriptor stays the caller's to close, also after
 * a failed read or write.
 */
#include "platform/core/ipc_socket.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

std::string ChannelHandleText(HWND window) {
  return std::to_string(static_cast<long long>(reinterpret_cast<intptr_t>(window)));
}

std::string ChannelFolderName() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') return std::string(runtime) + "/ruvo";
  return "/tmp/ruvo-" + std::to_string(getuid());
}

bool CheckPrivateFolder(const std::string& folder, std::string* error) {
  struct stat st;
  if (lstat(folder.c_str(), &st) != 0) {
    *error = "cannot use " + folder + ": " + std::strerror(errno);
    return false;
  }
  // Mode 0700 passes; 0750 fails because 0750 & 077 leaves 050.
  if (!S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 077) != 0) {
    *error = folder + " is not a private folder of this user (a folder of the user's own, mode 0700)";
    return false;
  }
  return true;
}

bool MakeChannelAddress(const std::string& path, sockaddr_un* address, std::string* error) {
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  // A path as long as sun_path is refused too, as its '\0' would not fit.
  if (path.size() >= sizeof address->sun_path) {
    *error = "socket path too long: " + path;
    return false;
  }
  std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
  return true;
}

void SetChannelTimeouts(int fd, int ms) {
  timeval limit{ms / 1000, (ms % 1000) * 1000};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

bool ReadChannelLine(int fd, std::string* line) {
  line->clear();
  char byte;
  // A line of 96 characters still passes, because its '\n' is read while the size is 96; a 97th
  // character ends the loop.
  while (line->size() <= kLongestChannelLine) {
    ssize_t got = read(fd, &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    if (byte == '\n') return true;
    *line += byte;
  }
  return false;
}

void WriteChannelText(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    // When the other end has closed, MSG_NOSIGNAL gives an error return instead of a SIGPIPE that
    // would end the process. A short write goes on from done.
    ssize_t wrote = send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return;
    done += static_cast<size_t>(wrote);
  }
}

bool ParseChannelSigned(const char* text, int64_t* value) {
  const char* digits = *text == '-' ? text + 1 : text;
  if (*digits < '0' || *digits > '9') return false;
  // strtoll reports overflow only through errno, so an old value must be cleared first.
  errno = 0;
  char* end = nullptr;
  long long number = std::strtoll(text, &end, 10);
  if (errno != 0 || *end != '\0') return false;
  *value = number;
  return true;
}
