// New files that replace old ones: written unnamed where the file system allows
// it and linked in only at the end, else under a name that carries the writing
// process, so that what a killed writer left can be told apart and removed.
#pragma once

#include <sys/types.h>

#include <string>

struct TempFile {
  int fd = -1;
  std::string folder;
  std::string path;  // empty while the file has no name
};

// A new empty file in folder, opened for writing with mode: unnamed when the
// file system can, else named prefix<pid>-<start>-<n>. False with errno set.
bool OpenTempFile(const std::string& folder, const char* prefix, mode_t mode, TempFile* file);
// Puts the written file in target's place in one step; target is as before on
// failure. The descriptor stays open either way.
bool ReplaceWithTempFile(TempFile* file, const char* prefix, const std::string& target);
// Closes the file and removes any name it has.
void DiscardTempFile(TempFile* file);

// A name prefix<pid>-<start>-<n> for this process, unique within it.
std::string TaggedFileName(const char* prefix);
// Removes the regular files of this user in folder whose names are
// prefix<pid>-... of a process that no longer runs. Also takes the older form
// prefix<pid>-<n>, judged by the pid alone.
void RemoveDeadTempFiles(const std::string& folder, const char* prefix);
// True when the process with pid and start time (0: unknown) is running.
bool ProcessRuns(pid_t pid, unsigned long long start);
// This process's start time as the kernel counts it, 0 when unknown.
unsigned long long ProcessStartTime(pid_t pid);

// For tests: when set, each named step for which it returns true fails as if
// the system had refused it. Steps: "unnamed", "link", "rename", "copy",
// "write", "restore".
using FileStepFault = bool (*)(const char* step);
void SetFileStepFault(FileStepFault fault);
bool FileStepFails(const char* step);
