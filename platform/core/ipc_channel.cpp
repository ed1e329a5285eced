// The main window's listening socket, served from the program's loop: the
// socket and every open connection are watched, and each connection brings one
// request line, read as it comes without waiting, and gets one answer line.
#include "platform/core/ipc_channel.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/core/ipc_socket.h"
#include "platform/core/ipc_watch.h"
#include "platform/win32_window.h"

namespace {

// Connections waiting for their request line; past this many the oldest is
// given up, so senders that say nothing cannot pile up.
constexpr size_t kMostPending = 16;

struct Channel {
  int fd = -1;
  HWND window = nullptr;
  std::string path;
  ino_t inode = 0;
};

// A connection whose request has not come whole yet.
struct Pending {
  int fd;
  std::string buffer;
};

Channel& Open() {
  static Channel channel;
  return channel;
}

std::vector<Pending>& PendingConnections() {
  static std::vector<Pending> pending;
  return pending;
}

void Drop(int fd) {
  UnwatchDescriptor(fd);
  close(fd);
}

// Takes fd out of the waiting ones and gives back what it had sent.
std::string TakePending(int fd) {
  std::vector<Pending>& pending = PendingConnections();
  for (auto it = pending.begin(); it != pending.end(); ++it) {
    if (it->fd != fd) continue;
    std::string buffer = std::move(it->buffer);
    pending.erase(it);
    return buffer;
  }
  return {};
}

Pending* FindPending(int fd) {
  for (Pending& each : PendingConnections()) {
    if (each.fd == fd) return &each;
  }
  return nullptr;
}

// The answer to one whole request line.
void Answer(int connection, const std::string& line) {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  if (!ParseChannelRequest(line, &message, &wParam, &lParam)) {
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

// Reads what the connection has sent so far, never waiting for more; answers
// once the line is whole.
void OnConnectionReadable(int fd, void*) {
  Pending* pending = FindPending(fd);
  if (pending == nullptr) return;
  char chunk[128];
  bool ended = false;
  for (;;) {
    ssize_t got = recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (got <= 0) {
      ended = true;
      break;
    }
    pending->buffer.append(chunk, static_cast<size_t>(got));
    if (pending->buffer.find('\n') != std::string::npos || pending->buffer.size() > kLongestChannelLine) break;
  }
  size_t end = pending->buffer.find('\n');
  bool tooLong = (end == std::string::npos ? pending->buffer.size() : end) > kLongestChannelLine;
  if (end == std::string::npos && !tooLong && !ended) return;
  // Out of the table before the window sees it: the handler may run a loop of
  // its own that serves the channel again.
  std::string buffer = TakePending(fd);
  UnwatchDescriptor(fd);
  if (end == std::string::npos || tooLong) {
    WriteChannelText(fd, "refused malformed request\n");
  } else {
    Answer(fd, buffer.substr(0, end));
  }
  close(fd);
}

void OnListenerReadable(int, void*) { ServeMessageChannel(); }

// Sockets in the folder that no editor listens on any more.
void RemoveStaleSockets(const std::string& folder) {
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = readdir(listing)) {
    struct stat st;
    if (fstatat(dirfd(listing), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISSOCK(st.st_mode)) continue;
    if (st.st_uid != getuid()) continue;
    std::string path = folder + "/" + entry->d_name;
    sockaddr_un address;
    std::string ignored;
    if (!MakeChannelAddress(path, &address, &ignored)) continue;
    int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (probe < 0) break;
    // Refused means nobody listens; a busy editor answers EAGAIN and is kept.
    if (connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && errno == ECONNREFUSED) {
      unlinkat(dirfd(listing), entry->d_name, 0);
    }
    close(probe);
  }
  closedir(listing);
}

}  // namespace

bool OpenMessageChannel(HWND window, std::string* error) {
  CloseMessageChannel();
  std::string path;
  sockaddr_un address;
  if (!ChannelPath(window, &path, error) || !MakeChannelAddress(path, &address, error)) return false;
  RemoveStaleSockets(path.substr(0, path.rfind('/')));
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
  for (const Pending& each : PendingConnections()) Drop(each.fd);
  PendingConnections().clear();
  if (channel.fd < 0) return;
  UnwatchDescriptor(channel.fd);
  close(channel.fd);
  struct stat st;
  if (lstat(channel.path.c_str(), &st) == 0 && st.st_ino == channel.inode) unlink(channel.path.c_str());
  channel = Channel{};
}

void ServeMessageChannel() {
  // Every waiting connection is taken, but none is read here: each is watched
  // and read as its bytes come, so a silent sender holds nothing up.
  int listener = Open().fd;
  if (listener < 0) return;
  for (;;) {
    int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (connection < 0) return;
    ucred peer{};
    socklen_t length = sizeof peer;
    if (getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != getuid()) {
      WriteChannelText(connection, "refused only the same user may send messages\n");
      close(connection);
      continue;
    }
    std::vector<Pending>& pending = PendingConnections();
    if (pending.size() >= kMostPending) {
      int oldest = pending.front().fd;
      pending.erase(pending.begin());
      WriteChannelText(oldest, "refused no request came\n");
      Drop(oldest);
    }
    pending.push_back(Pending{connection, {}});
    WatchDescriptor(connection, OnConnectionReadable, nullptr);
  }
}
