// The sending end of the message channel (ruvo-send).
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/ipc_channel.h"
#include "platform/core/ipc_socket.h"

namespace {

// An editor busy in a long command still answers; one that hangs does not hold the sender.
constexpr int kClientTimeoutMs = 10000;

}  // namespace

// Fills *result only when it returns true; each failure puts its reason in *error instead, so both
// pointers must be valid.
bool SendChannelRequest(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result,
                        std::string* error) {
  std::string folder = ChannelFolderName();
  std::string handle = ChannelHandleText(window);
  std::string path = folder + "/" + handle;
  struct stat st;
  // This runs before the folder check so that an editor that never started is reported as not
  // running, even when the folder itself is missing. lstat does not follow a link, so a link to a
  // socket fails the type test below.
  if (lstat(path.c_str(), &st) != 0) {
    *error = "no editor with handle " + handle + " is running (there is no " + path + ")";
    return false;
  }
  if (!CheckPrivateFolder(folder, error)) return false;
  if (!S_ISSOCK(st.st_mode)) {
    *error = path + " is not a socket";
    return false;
  }
  sockaddr_un address;
  if (!MakeChannelAddress(path, &address, error)) return false;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *error = std::string("cannot make a socket: ") + std::strerror(errno);
    return false;
  }
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    // Building the message and closing the socket can both change errno, so the cause is kept
    // first. A socket's file can outlive the process that bound it: connect then gives
    // ECONNREFUSED, while ENOENT means the file went away after the lstat above.
    int cause = errno;
    *error = cause == ECONNREFUSED || cause == ENOENT
                 ? "the editor with handle " + handle + " is no longer running (stale socket " + path + ")"
                 : "cannot reach " + path + ": " + std::strerror(cause);
    close(fd);
    return false;
  }
  SetChannelTimeouts(fd, kClientTimeoutMs);
  WriteChannelText(fd, std::to_string(message) + " " + std::to_string(static_cast<unsigned long long>(wParam)) +
                           " " + std::to_string(static_cast<long long>(lParam)) + "\n");
  std::string answer;
  // A timeout, an early close and an overlong line all come back as false and share one message.
  bool answered = ReadChannelLine(fd, &answer);
  close(fd);
  if (!answered) {
    *error = "the editor with handle " + handle + " did not answer";
    return false;
  }
  int64_t value = 0;
  // "ok 5" gives 5 from the text after the third character; "ok x" fails to parse and ends as an
  // unexpected answer.
  if (answer.rfind("ok ", 0) == 0 && ParseChannelSigned(answer.c_str() + 3, &value)) {
    *result = static_cast<LRESULT>(value);
    return true;
  }
  *error = answer.rfind("refused ", 0) == 0 ? "the editor refused: " + answer.substr(8)
                                             : "unexpected answer from the editor: " + answer;
  return false;
}
