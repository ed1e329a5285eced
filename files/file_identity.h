// What the document's file on disk was when the document last read or wrote it,
// so that a change by another program is noticed before it is overwritten.
#pragma once

#include <cstdint>
#include <cstdio>

struct FileIdentity {
  int known;  // 0: no file was looked at (unnamed, or it could not be)
  uint64_t device;
  uint64_t inode;
  int64_t size;
  int64_t mtimeSeconds;
  int64_t mtimeNanoseconds;
};

// The identity of the file at the CP932 path now; known is 0 when it cannot be had.
FileIdentity IdentityOfFile(const char* cp932Path);
// The identity of the file an open stream reads; known is 0 when it cannot be had.
FileIdentity IdentityOfStream(FILE* stream);
// Both known and the same file, size and modification time.
bool SameFileState(const FileIdentity& a, const FileIdentity& b);

// The identity remembered for the open document.
void RememberFileIdentity(const FileIdentity& identity);
const FileIdentity& RememberedFileIdentity();
// The file at currentPath is there and not what the document last read or wrote.
bool DocumentFileChanged();
