// The file-system operations the program's folders use, on native (file-system)
// names; the portable core supplies them for POSIX systems.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

// Opens a regular file for reading bytes, without blocking in the open itself;
// null when it cannot be opened or is a folder, a FIFO, a device or a socket.
// *size (when given) gets the file's size in bytes.
FILE* OpenFileForReading(const char* path, uint64_t* size = nullptr);

// Writing a file so that a failure can never leave the old one truncated or half
// written. Normally the content goes to a new file in the same folder (unnamed
// until it is complete), is flushed to disk, and then takes the old file's
// place in one rename. A file whose identity a rename would lose (more than one
// hard link, an owner or group the new file cannot be given, a folder that takes
// no new file) is written in place instead, after a synced copy of its old
// content, which puts it back if the write fails.
//
// A symbolic link is followed and its target written. writeContent writes
// everything to the stream and returns true when every write succeeded. The
// target keeps its permission bits and owner; a new file gets the usual ones for
// the umask. An existing file the user may not write is never replaced. Returns
// 1 when the new content is in place, else 0 with the old file as it was. On 0,
// *unrestoredCopy (when given) names the copy of the old content if the old
// content could not be put back, else it is cleared. Temporary files that killed
// saves left in the folder are removed.
int WriteFileAtomically(const char* path, const std::function<bool(FILE*)>& writeContent,
                        std::string* unrestoredCopy = nullptr);

// Where a copy goes when the file's own folder takes no new file:
// $XDG_STATE_HOME/ruvo, else ~/.local/state/ruvo.
std::string SaveCopyFolder();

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
// The same of the file an open stream reads.
bool StampOfStream(FILE* stream, FileStamp* stamp);

// A FIFO, a device or a socket: there, and neither a regular file nor a folder.
bool IsSpecialNativeFile(const char* path);

// Removes a file; false when it could not be removed.
bool RemoveFile(const char* path);
