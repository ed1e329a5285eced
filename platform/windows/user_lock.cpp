// The user lock as a named mutex in the session's namespace: every editor of the
// same user and session meets the same one, and the system frees it when a holder
// ends without letting go.
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/ipc_lock.h"
#include "platform/win32.h"

namespace {

std::mutex tokensGuard;
std::vector<HANDLE> tokens;  // index = token; null where free

}  // namespace

int AcquireUserLock(const char* name) {
  std::string mutexName = std::string("Local\\ruvo-lock-") + name;
  HANDLE mutex = CreateMutexA(nullptr, FALSE, mutexName.c_str());
  if (mutex == nullptr) return -1;
  DWORD waited = WaitForSingleObject(mutex, INFINITE);
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
    CloseHandle(mutex);
    return -1;
  }
  std::lock_guard<std::mutex> guard(tokensGuard);
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i] == nullptr) {
      tokens[i] = mutex;
      return static_cast<int>(i);
    }
  }
  tokens.push_back(mutex);
  return static_cast<int>(tokens.size() - 1);
}

void ReleaseUserLock(int token) {
  HANDLE mutex = nullptr;
  {
    std::lock_guard<std::mutex> guard(tokensGuard);
    if (token < 0 || static_cast<size_t>(token) >= tokens.size()) return;
    mutex = tokens[static_cast<size_t>(token)];
    tokens[static_cast<size_t>(token)] = nullptr;
  }
  if (mutex == nullptr) return;
  ReleaseMutex(mutex);
  CloseHandle(mutex);
}
