/*
 * Keeps one table of descriptors and their handlers for a loop on a single thread; there is no
 * lock. A backend either waits on the list from WatchedDescriptors and reports each ready one to
 * DescriptorReadable, or lets ServeWatchedDescriptors do both. Watch and unwatch calls raise the
 * generation, which tells a backend that its own copy of the list is old.
 */
#include "platform/core/ipc_watch.h"

#include <poll.h>

#include <cerrno>

#include "platform/core/backend_window.h"

namespace {

struct Watch {
  int fd;
  DescriptorHandler handler;
  void* data;
};

std::vector<Watch>& Watches() {
  static std::vector<Watch> watches;
  return watches;
}

unsigned generation = 0;

}  // namespace

void WatchDescriptor(int fd, DescriptorHandler handler, void* data) {
  if (fd < 0 || handler == nullptr) return;
  for (Watch& watch : Watches()) {
    if (watch.fd == fd) {
      watch = Watch{fd, handler, data};
      ++generation;
      return;
    }
  }
  Watches().push_back(Watch{fd, handler, data});
  ++generation;
}

void UnwatchDescriptor(int fd) {
  std::erase_if(Watches(), [fd](const Watch& watch) { return watch.fd == fd; });
  ++generation;
}

std::vector<int> WatchedDescriptors() {
  std::vector<int> fds;
  for (const Watch& watch : Watches()) fds.push_back(watch.fd);
  return fds;
}

unsigned WatchedDescriptorsGeneration() { return generation; }

void DescriptorReadable(int fd) {
  for (const Watch& watch : Watches()) {
    if (watch.fd == fd) {
      // The handler may change the watches; it runs from a copy.
      Watch copy = watch;
      copy.handler(copy.fd, copy.data);
      return;
    }
  }
}

int ServeWatchedDescriptors(DWORD timeoutMs) {
  // The poll list is a snapshot, so handlers may change the table during the loop below; an fd
  // dropped by an earlier handler then finds no entry and is skipped.
  std::vector<pollfd> fds;
  for (const Watch& watch : Watches()) fds.push_back(pollfd{watch.fd, POLLIN, 0});
  if (fds.empty()) return 0;
  int timeout = timeoutMs == INFINITE_WAIT ? -1 : static_cast<int>(timeoutMs > 0x7FFFFFFF ? 0x7FFFFFFF : timeoutMs);
  int ready = poll(fds.data(), fds.size(), timeout);
  if (ready <= 0) return 0;
  int served = 0;
  for (const pollfd& entry : fds) {
    // A hang-up or error also counts as readable, so that the handler gets to notice it.
    if (entry.revents & (POLLIN | POLLHUP | POLLERR)) {
      DescriptorReadable(entry.fd);
      ++served;
    }
  }
  return served;
}
