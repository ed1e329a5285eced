// A lock shared by every running editor of this user, for work that takes
// several registry calls and must not interleave with another editor's.
#pragma once

// Blocks until the lock called name (a plain file name) is held; the lock file
// lies beside the registry store. Returns a token for ReleaseUserLock, or -1
// when no lock could be taken (the caller goes on without one).
int AcquireUserLock(const char* name);
void ReleaseUserLock(int token);

// Holds the lock for a scope.
class ScopedUserLock {
 public:
  explicit ScopedUserLock(const char* name) : token_(AcquireUserLock(name)) {}
  ~ScopedUserLock() { ReleaseUserLock(token_); }
  ScopedUserLock(const ScopedUserLock&) = delete;
  ScopedUserLock& operator=(const ScopedUserLock&) = delete;

 private:
  int token_;
};
