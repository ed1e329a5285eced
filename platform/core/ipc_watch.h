// Descriptors the program's one loop must watch besides its own input. Nothing
// runs on another thread: a backend waits on these with its input and calls
// back when one is readable.
#pragma once

#include <vector>

#include "platform/win32_types.h"

using DescriptorHandler = void (*)(int fd, void* data);

// Calls handler(fd, data) on the program's thread whenever fd is readable.
// Watching an fd again replaces its handler.
void WatchDescriptor(int fd, DescriptorHandler handler, void* data);
void UnwatchDescriptor(int fd);

// ---- For backends ----------------------------------------------------------------
// The descriptors to wait on right now.
std::vector<int> WatchedDescriptors();
// Bumped whenever the watched set changes, so a backend can refresh its notifiers.
unsigned WatchedDescriptorsGeneration();
// The fd is readable: runs its handler (nothing when it is no longer watched).
void DescriptorReadable(int fd);
// For a backend without its own event loop: waits up to timeoutMs (INFINITE_WAIT:
// no limit) for a watched fd, serves every readable one and returns how many.
// Returns 0 at once when nothing is watched and timeoutMs is 0.
int ServeWatchedDescriptors(DWORD timeoutMs);
