// Recovery files: what a modified document held, kept in the system's private
// place for them (DefaultRecoveryFolder: $XDG_STATE_HOME/ruvo/recovery/ on POSIX)
// so that a crash does not lose it. One file per
// running editor, named after its process and that process's start time, so a
// later start can tell the files of editors that no longer run.
//
// A file holds "ruvo recovery 1\n", the document's CP932 path, the identity its
// file had (device, inode, size, time), the length of the bytes, each on a line
// of its own, then the bytes: the document's lines with CR LF between them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "files/file_identity.h"

// The folder (native path), made private (mode 0700) when missing; empty when
// there is no such place. A test may point it elsewhere (null: the usual place).
std::string RecoveryFolder();
void SetRecoveryFolder(const char* nativeFolder);

// This editor's own recovery file (native path); empty without a folder.
std::string OwnRecoveryFile();
// Where this editor puts recovered bytes while it reads them back.
std::string OwnRestoreCopy();

// Writes this editor's recovery file atomically (a private temporary file,
// synced, then renamed into place) with mode 0600. writeBytes writes exactly
// byteCount bytes of the document to the stream. 1 when it is in place.
int WriteOwnRecoveryFile(const char* cp932Path, const FileIdentity& identity, uint64_t byteCount,
                         const std::function<bool(FILE*)>& writeBytes);
void RemoveOwnRecoveryFile();

struct LeftRecovery {
  std::string file;   // native path of the recovery file
  std::string path;   // the document's CP932 path, empty when it was unnamed
  FileIdentity identity;
  uint64_t byteOffset;  // where the bytes start in the file
  uint64_t byteCount;
  int64_t writtenAt;  // modification time, seconds
};

// Reads and checks a recovery file; false when it is not a whole one.
bool ReadRecoveryHeader(const std::string& file, LeftRecovery* left);

// The recovery files of editors that no longer run, newest first. Their
// leftover temporary files and recovery files that are not whole are removed.
std::vector<LeftRecovery> FindLeftRecoveries();

// Copies the recovered bytes to a new private file at nativeCopy.
bool CopyRecoveredBytes(const LeftRecovery& left, const std::string& nativeCopy);

// Whether the editor that named a recovery file by pid and start time still
// runs; exposed for tests.
bool RecoveryOwnerRuns(long pid, unsigned long long startTicks);
// This process's start time in clock ticks since boot (0 when unknown).
unsigned long long ProcessStartTicks(long pid);
