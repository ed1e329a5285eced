// Files only this user's editor reads and writes (the recovery store): a
// private folder, whole-or-nothing private files, and the tags that tell which
// process wrote them. The portable core supplies them for POSIX systems.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// Where the recovery files go unless the caller says otherwise: on POSIX
// $XDG_STATE_HOME/ruvo/recovery (only when absolute), else ~/.local/state/ruvo/recovery
// with $HOME; on Windows %LOCALAPPDATA%\ruvo\recovery. Empty when there is no such place.
std::string DefaultRecoveryFolder();
// name in folder, joined by the system's separator.
std::string PathInFolder(const std::string& folder, const std::string& name);

// Makes folder and any missing parents private (mode 0700; on Windows an access
// list of the user alone); true when folder is then a folder.
bool MakePrivateFolders(const std::string& folder);
// Puts a folder's entries on disk, so that a rename in it outlives a crash.
void SyncFolder(const std::string& folder);
// The names in folder, "." and ".." among them; empty when it cannot be read.
std::vector<std::string> FolderEntryNames(const std::string& folder);

// "<pid>-<start>" of this process, the start as the kernel counts it (0 when unknown).
std::string OwnProcessTag();
// The start of process pid in clock ticks since boot, 0 when unknown.
unsigned long long ProcessStartOf(long pid);
// True when process pid, started at startTicks (0: unknown), still runs.
bool ProcessStillRuns(long pid, unsigned long long startTicks);

// Writes a new private (0600) file that takes target's place whole or not at
// all: unnamed while it is written where the file system allows it, else under
// temporary (which the caller names so that a later start can tell whose it is).
// writeContent returns true when every write succeeded. The content is on disk
// before the rename and the rename is on disk after it. Nothing is left at
// temporary either way.
bool WritePrivateFileWhole(const std::string& temporary, const std::string& target,
                           const std::function<bool(FILE*)>& writeContent);

// The first bytes of a regular file, read without following a symbolic link and
// without blocking in the open; false when it cannot be read or is no regular
// file. *length gets the count read (at most capacity), *size the file's size,
// *mtimeSeconds its time of last change.
bool ReadFileHead(const std::string& path, char* buffer, size_t capacity, size_t* length,
                  int64_t* size, int64_t* mtimeSeconds);

// Copies count bytes from offset of from (not followed if a symbolic link) into
// a new private file to; an old file named to goes first. On failure nothing is
// left at to.
bool CopyFileRangeToPrivate(const std::string& from, uint64_t offset, uint64_t count,
                            const std::string& to);
