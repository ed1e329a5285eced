// The file-system operations the program's folders use, on native (file-system)
// names; the portable core supplies them for POSIX systems.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>

// Opens a file for reading bytes; null when it cannot be opened or is a folder.
FILE* OpenFileForReading(const char* path);

// Writes a file so that a failure can never leave the old one truncated or half
// written: the content goes to a temporary file in the same folder, is flushed
// to disk and closed, and only then renamed over the target. A symbolic link is
// followed and its target replaced. writeContent writes everything to the stream
// and returns true when every write succeeded. The target keeps its permission
// bits (and, where allowed, its owner); a new file gets the usual ones for the
// umask. Returns 1 when the new content is in place, else 0 with the old file as
// it was and no temporary file left behind.
int WriteFileAtomically(const char* path, const std::function<bool(FILE*)>& writeContent);

// Where a file is and what it holds, as the file system tells it without
// opening the file (so a FIFO or a device cannot hold the caller).
struct FileStamp {
  uint64_t device;
  uint64_t inode;
  int64_t size;
  int64_t mtimeSeconds;
  int64_t mtimeNanoseconds;
};
bool StampOfFile(const char* path, FileStamp* stamp);

// Removes a file; false when it could not be removed.
bool RemoveFile(const char* path);
