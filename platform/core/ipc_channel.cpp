// The main window's listening socket, served from the program's loop: the
// socket is watched, and each connection brings one request line and gets one
// answer line.
#include "platform/core/ipc_channel.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/ipc_socket.h"
#include "platform/core/ipc_watch.h"
#include "platform/win32_window.h"

namespace {

// A sender that connects and then says nothing holds the editor this long.
constexpr int kServeTimeoutMs = 1000;

struct Channel {
  int fd = -1;
  HWND window = nullptr;
  std::string path;
  ino_t inode = 0;
};

Channel& Open() {
  static Channel channel;
  return channel;
}

void Answer(int connection) {
  ucred peer{};
  socklen_t length = sizeof peer;
  if (getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != getuid()) {
    WriteChannelText(connection, "refused only the same user may send messages\n");
    return;
  }
  SetChannelTimeouts(connection, kServeTimeoutMs);
  std::string line;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  if (!ReadChannelLine(connection, &line) || !ParseChannelRequest(line, &message, &wParam, &lParam)) {
    WriteChannelText(connection, "refused malformed request\n");
    return;
  }
  if (!IsChannelMessage(message)) {
    WriteChannelText(connection, "refused message " + std::to_string(message) + " is not accepted\n");
    return;
  }
  HWND window = Open().window;
  if (!IsWindow(window)) {
    WriteChannelText(connection, "refused the window is gone\n");
    return;
  }
  LRESULT result = SendMessageA(window, message, wParam, lParam);
  WriteChannelText(connection, "ok " + std::to_string(static_cast<long long>(result)) + "\n");
}

void OnListenerReadable(int, void*) { ServeMessageChannel(); }

}  // namespace

bool OpenMessageChannel(HWND window, std::string* error) {
  CloseMessageChannel();
  std::string path;
  sockaddr_un address;
  if (!ChannelPath(window, &path, error) || !MakeChannelAddress(path, &address, error)) return false;
  struct stat st;
  if (lstat(path.c_str(), &st) == 0) {
    // Left behind by an editor that did not end normally (handles are unique).
    if (!S_ISSOCK(st.st_mode)) {
      *error = path + " exists and is not a socket";
      return false;
    }
    unlink(path.c_str());
  }
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    *error = std::string("cannot make a socket: ") + std::strerror(errno);
    return false;
  }
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 8) != 0) {
    *error = "cannot listen on " + path + ": " + std::strerror(errno);
    close(fd);
    return false;
  }
  Channel& channel = Open();
  channel.fd = fd;
  channel.window = window;
  channel.path = path;
  channel.inode = lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
  WatchDescriptor(fd, OnListenerReadable, nullptr);
  return true;
}

void CloseMessageChannel() {
  Channel& channel = Open();
  if (channel.fd < 0) return;
  UnwatchDescriptor(channel.fd);
  close(channel.fd);
  struct stat st;
  if (lstat(channel.path.c_str(), &st) == 0 && st.st_ino == channel.inode) unlink(channel.path.c_str());
  channel = Channel{};
}

void ServeMessageChannel() {
  // One connection per call: a handler may run a modal loop that serves the
  // socket again, and the next readable report takes the rest.
  int listener = Open().fd;
  if (listener < 0) return;
  int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  if (connection < 0) return;
  Answer(connection);
  close(connection);
}
