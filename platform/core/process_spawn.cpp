// Starting programs: split the command line, find the program, spawn it directly.
// Children are reaped when they end (only the ones started here), so none lingers
// as a zombie and the editor never waits for one.
#include "platform/core/process_spawn.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/cp932_convert.h"
#include "platform/core/process_command_line.h"
#include "platform/fs_names.h"
#include "platform/win32_kernel.h"

extern char** environ;

namespace {

// ---- Reaping --------------------------------------------------------------------
constexpr int kChildSlots = 256;
// The signal handler reads these slots, and it must not take a lock, so they are atomics. Zero
// marks a free slot.
std::atomic<pid_t> childSlots[kChildSlots];
std::mutex overflowMutex;
std::vector<pid_t> overflowChildren;  // reaped on later calls when the slots are full
struct sigaction previousChildAction;

void ReapSlots() {
  for (std::atomic<pid_t>& slot : childSlots) {
    pid_t pid = slot.load();
    if (pid <= 0) continue;
    int status;
    // Waiting for each pid by name, not for any child, leaves children started by other code to
    // their owners.
    pid_t result = waitpid(pid, &status, WNOHANG);
    // ECHILD means there is nothing left to collect. The exchange clears the slot only while it
    // still holds this pid, as another thread may have freed and refilled it meanwhile.
    if (result == pid || (result < 0 && errno == ECHILD)) slot.compare_exchange_strong(pid, 0);
  }
}

void OnChildEnded(int signal, siginfo_t* info, void* context) {
  // waitpid can change errno, and the handler may have interrupted code that is about to read it.
  int savedErrno = errno;
  ReapSlots();
  errno = savedErrno;
  // The handler that was there before still gets its signal. SA_SIGINFO tells which of the two
  // function forms it has.
  if (previousChildAction.sa_flags & SA_SIGINFO) {
    if (previousChildAction.sa_sigaction) previousChildAction.sa_sigaction(signal, info, context);
  } else if (previousChildAction.sa_handler != SIG_DFL && previousChildAction.sa_handler != SIG_IGN) {
    previousChildAction.sa_handler(signal);
  }
}

void InstallReaper() {
  static std::once_flag once;
  // A second installation would record OnChildEnded as the previous handler, which would then call
  // itself without end.
  std::call_once(once, [] {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_sigaction = OnChildEnded;
    // SA_RESTART lets many interrupted system calls resume instead of failing with EINTR;
    // SA_NOCLDSTOP leaves out children that merely stop.
    action.sa_flags = SA_SIGINFO | SA_RESTART | SA_NOCLDSTOP;
    sigemptyset(&action.sa_mask);
    sigaction(SIGCHLD, &action, &previousChildAction);
  });
}

void RememberChild(pid_t pid) {
  for (std::atomic<pid_t>& slot : childSlots) {
    pid_t empty = 0;
    // The exchange claims a slot only if it is still free, so two threads cannot take the same
    // one.
    if (slot.compare_exchange_strong(empty, pid)) {
      ReapSlots();  // it may have ended before it was written down
      return;
    }
  }
  std::lock_guard<std::mutex> guard(overflowMutex);
  overflowChildren.push_back(pid);
}

// The handler does not touch this list because it needs the mutex. Its children are collected at
// the next CreateProcessA.
void ReapOverflow() {
  std::lock_guard<std::mutex> guard(overflowMutex);
  std::erase_if(overflowChildren, [](pid_t pid) {
    int status;
    pid_t result = waitpid(pid, &status, WNOHANG);
    return result == pid || (result < 0 && errno == ECHILD);
  });
}

// ---- Handles --------------------------------------------------------------------
std::mutex handleMutex;
std::map<uintptr_t, pid_t> processHandles;
uintptr_t nextHandle = 0x9000;

HANDLE NewProcessHandle(pid_t pid) {
  std::lock_guard<std::mutex> guard(handleMutex);
  // Handles are table keys, not addresses: 0x9000, then 0x9004 and so on. Two handles may stand
  // for one pid.
  uintptr_t value = nextHandle;
  nextHandle += 4;
  processHandles[value] = pid;
  return reinterpret_cast<HANDLE>(value);
}

// ---- Finding the program --------------------------------------------------------
bool IsExecutableFile(const std::string& path) {
  struct stat st;
  // Folders pass the X_OK test too, so the file must also be a regular one.
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string CurrentFolder() {
  char buffer[PATH_MAX + 1];
  return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(".");
}

// The program's native path: as given when it holds a '/', relative to the editor's
// folder (not the child's); else the first match on PATH.
bool FindProgram(const std::string& name, std::string* path, DWORD* error) {
  *error = ERROR_FILE_NOT_FOUND;
  if (name.empty()) return false;
  if (name.find('/') != std::string::npos) {
    *path = name[0] == '/' ? name : CurrentFolder() + "/" + name;
    if (IsExecutableFile(*path)) return true;
    struct stat st;
    // Something is there but cannot be run as a program, which is a different error from not
    // found.
    if (stat(path->c_str(), &st) == 0) *error = ERROR_ACCESS_DENIED;
    return false;
  }
  const char* variable = std::getenv("PATH");
  std::string searchPath = variable ? variable : "/usr/local/bin:/usr/bin:/bin";
  size_t pos = 0;
  // The test is <= so that an empty last entry still counts. In "/bin:" the second round starts at
  // 5, the length, and finds an empty entry, which stands for the current folder.
  while (pos <= searchPath.size()) {
    size_t colon = searchPath.find(':', pos);
    if (colon == std::string::npos) colon = searchPath.size();
    std::string folder = searchPath.substr(pos, colon - pos);
    if (folder.empty()) folder = CurrentFolder();
    std::string candidate = folder + "/" + name;
    if (IsExecutableFile(candidate)) {
      *path = candidate;
      return true;
    }
    pos = colon + 1;
  }
  return false;
}

DWORD ErrorFromErrno(int error) {
  switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_DIRECTORY;
    case EACCES:
    case EPERM: return ERROR_ACCESS_DENIED;
    case ENOEXEC: return ERROR_BAD_EXE_FORMAT;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    default: return ERROR_GEN_FAILURE;
  }
}

// A CP932 environment block "A=1\0B=2\0\0" in native text.
bool NativeEnvironment(const char* block, std::vector<std::string>* out) {
  // An empty string ends the block; each step goes past one string and its NUL. On failure, out
  // keeps the entries converted so far.
  while (*block) {
    std::string native;
    if (!Cp932ToUtf8(block, &native)) return false;
    out->push_back(std::move(native));
    block += std::strlen(block) + 1;
  }
  return true;
}

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

}  // namespace

bool CloseProcessHandle(HANDLE handle) {
  std::lock_guard<std::mutex> guard(handleMutex);
  // This only forgets the handle; the process runs on and is still reaped through its pid.
  return processHandles.erase(reinterpret_cast<uintptr_t>(handle)) > 0;
}

BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES,
                    LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID environment,
                    LPCSTR currentDirectory, LPSTARTUPINFOA, LPPROCESS_INFORMATION processInformation) {
  // The handler must be in place before the child starts, or its end could go unnoticed.
  InstallReaper();
  ReapSlots();
  ReapOverflow();
  if (!applicationName && !commandLine) return Fail(ERROR_INVALID_PARAMETER);

  std::vector<std::string> args = SplitWindowsCommandLine(commandLine ? commandLine : "");
  // applicationName decides what is run, while the first word of the command line is still passed
  // as argv[0]. Without a command line the program name fills that place.
  std::string program = applicationName ? applicationName : (args.empty() ? "" : args[0]);
  if (args.empty()) args.push_back(program);
  if (program.empty()) return Fail(ERROR_FILE_NOT_FOUND);

  std::vector<std::string> nativeArgs;
  for (const std::string& arg : args) {
    std::string native;
    if (!Cp932ToUtf8(arg, &native)) return Fail(ERROR_NO_UNICODE_TRANSLATION);
    nativeArgs.push_back(std::move(native));
  }
  std::string nativeProgram;
  if (!Cp932PathToNative(program.c_str(), &nativeProgram)) return Fail(ERROR_NO_UNICODE_TRANSLATION);

  std::string nativeFolder;
  if (currentDirectory) {
    struct stat st;
    // Checking the folder now gives its own error, which a failed spawn could not tell from a
    // missing program.
    if (!Cp932PathToNative(currentDirectory, &nativeFolder) || stat(nativeFolder.c_str(), &st) != 0 ||
        !S_ISDIR(st.st_mode)) {
      return Fail(ERROR_DIRECTORY);
    }
  }

  std::string path;
  DWORD findError;
  if (!FindProgram(nativeProgram, &path, &findError)) return Fail(findError);

  std::vector<std::string> nativeEnvironment;
  if (environment && !NativeEnvironment(static_cast<const char*>(environment), &nativeEnvironment)) {
    return Fail(ERROR_NO_UNICODE_TRANSLATION);
  }

  std::vector<char*> argv;
  // The pointers lead into nativeArgs and nativeEnvironment, so those strings must stay unchanged
  // until posix_spawn returns. Both arrays end with a null pointer.
  for (std::string& arg : nativeArgs) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& entry : nativeEnvironment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (currentDirectory) posix_spawn_file_actions_addchdir_np(&actions, nativeFolder.c_str());
  // Only the standard streams go to the child.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  // Blocked and ignored signals are inherited across a spawn. The empty mask and the default
  // actions give the child a plain start, whatever the calling thread has set.
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  // Its own session: the tool lives on independently of the editor's terminal.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);

  pid_t pid = 0;
  int result = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(),
                           environment ? envp.data() : environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error number instead of setting errno.
  if (result != 0) return Fail(ErrorFromErrno(result));

  RememberChild(pid);
  if (processInformation) {
    // The process and the thread get separate handles, so the caller can close each on its own.
    // Both ids are the pid.
    processInformation->hProcess = NewProcessHandle(pid);
    processInformation->hThread = NewProcessHandle(pid);
    processInformation->dwProcessId = static_cast<DWORD>(pid);
    processInformation->dwThreadId = static_cast<DWORD>(pid);
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}
