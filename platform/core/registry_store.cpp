#include "platform/core/registry_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

#include "platform/core/cp932_convert.h"
#include "platform/core/kernel_temp_files.h"
#include "platform/win32_kernel.h"
#include "platform/win32_registry.h"

namespace {

constexpr off_t kMaxStoreBytes = 16 << 20;

struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long mtimeNs = 0;
  long long ctimeNs = 0;
  bool operator==(const FileIdentity&) const = default;
};

FileIdentity IdentityOf(const struct stat& st) {
  FileIdentity id;
  id.exists = true;
  id.device = st.st_dev;
  id.inode = st.st_ino;
  id.size = st.st_size;
  id.mtimeNs = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
  id.ctimeNs = st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec;
  return id;
}

FileIdentity StatPath(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return {};
  return IdentityOf(st);
}

enum class Problem { None, Foreign, Truncated, Damaged, TooLarge, Unreadable };

struct LoadResult {
  Problem problem = Problem::None;
  int line = 0;
  int error = 0;  // errno for Unreadable
  FileIdentity identity;
};

struct StoreState {
  std::mutex mutex;
  bool hasOverride = false;
  std::string overridePath;
  bool cacheValid = false;
  std::string cachedPath;
  FileIdentity cachedIdentity;
  RegistryTree tree;
  // A damaged file that could not be moved aside is read as empty and never written over.
  bool blocked = false;
  std::string blockedPath;
  FileIdentity blockedIdentity;
  std::string report;       // waiting to be taken
  std::string takenReport;  // the last one handed out, kept alive for the caller
};

StoreState& State() {
  static StoreState state;
  return state;
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  struct passwd entry;
  struct passwd* result = nullptr;
  char buffer[4096];
  if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &result) == 0 && result) {
    return result->pw_dir;
  }
  return "/tmp";
}

std::string DefaultStorePath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string base = (config && config[0] == '/') ? std::string(config) : HomeFolder() + "/.config";
  return base + "/ruvo/registry";
}

std::string StorePathLocked(StoreState& state) {
  return state.hasOverride ? state.overridePath : DefaultStorePath();
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool MakeFolders(const std::string& folder) {
  struct stat st;
  if (stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  std::string parent = FolderOf(folder);
  if (parent != folder && !MakeFolders(parent)) return false;
  return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// The file that is really written: the target of a symbolic link, so a linked store
// stays linked.
std::string WrittenPath(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* resolved = realpath(path.c_str(), nullptr)) {
      std::string target = resolved;
      std::free(resolved);
      return target;
    }
  }
  return path;
}

LoadResult LoadStore(const std::string& path, RegistryTree* tree) {
  LoadResult result;
  tree->keys.clear();
  // Without blocking: a FIFO in the store's place must not hold the editor.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return result;
    result.problem = Problem::Unreadable;
    result.error = errno;
    result.identity = StatPath(path);
    return result;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    result.problem = Problem::Unreadable;
    result.error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    result.identity = IdentityOf(st);
    close(fd);
    return result;
  }
  result.identity = IdentityOf(st);
  if (st.st_size > kMaxStoreBytes) {
    result.problem = Problem::TooLarge;
    close(fd);
    return result;
  }
  std::string text;
  char buffer[65536];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      result.problem = Problem::Unreadable;
      result.error = errno;
      close(fd);
      return result;
    }
    if (got == 0) break;
    text.append(buffer, static_cast<size_t>(got));
    if (text.size() > static_cast<size_t>(kMaxStoreBytes)) {
      result.problem = Problem::TooLarge;
      close(fd);
      return result;
    }
  }
  close(fd);
  RegistryParseResult parsed = ParseRegistryStore(text, tree);
  switch (parsed.error) {
    case RegistryParseError::None: break;
    case RegistryParseError::Foreign: result.problem = Problem::Foreign; break;
    case RegistryParseError::Truncated: result.problem = Problem::Truncated; break;
    case RegistryParseError::Damaged: result.problem = Problem::Damaged; break;
  }
  result.line = parsed.line;
  return result;
}

class StoreLock {
 public:
  explicit StoreLock(const std::string& storePath) {
    std::string lockPath = storePath + ".lock";
    fd_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd_ < 0) {
      error_ = errno;
      return;
    }
    while (flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        error_ = errno;
        close(fd_);
        fd_ = -1;
        return;
      }
    }
  }
  ~StoreLock() {
    if (fd_ >= 0) close(fd_);  // closing releases the lock
  }
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;
  bool held() const { return fd_ >= 0; }
  int error() const { return error_; }

 private:
  int fd_ = -1;
  int error_ = 0;
};

std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* format, ...) {
  char buffer[2048];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

std::string DescribeProblem(const LoadResult& load, const std::string& path) {
  const char* p = path.c_str();
  switch (load.problem) {
    case Problem::Foreign:
      return Printf("設定ファイル %s はこのプログラムの形式ではないため、読み込みませんでした。", p);
    case Problem::Truncated:
      return Printf("設定ファイル %s は途中で切れていたため、読み込みませんでした。", p);
    case Problem::Damaged:
      return Printf("設定ファイル %s の %d 行目が壊れていたため、読み込みませんでした。", p, load.line);
    case Problem::TooLarge:
      return Printf("設定ファイル %s は大きすぎるため、読み込みませんでした。", p);
    case Problem::Unreadable:
      return Printf("設定ファイル %s を読めませんでした（%s）。", p, std::strerror(load.error));
    case Problem::None: break;
  }
  return {};
}

// Moves path to path.damaged-<local time>, never over an existing file.
bool MoveAside(const std::string& path, std::string* aside, int* error) {
  std::time_t now = std::time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = path + ".damaged-" + stamp;
  for (int attempt = 1; attempt < 1000; ++attempt) {
    std::string candidate = attempt == 1 ? base : base + "-" + std::to_string(attempt);
    if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE) == 0) {
      *aside = candidate;
      return true;
    }
    if (errno == EEXIST) continue;
    if (errno == EINVAL || errno == ENOSYS) {
      // No exclusive rename on this file system: look first, then rename.
      struct stat st;
      if (lstat(candidate.c_str(), &st) == 0) continue;
      if (rename(path.c_str(), candidate.c_str()) == 0) {
        *aside = candidate;
        return true;
      }
    }
    *error = errno;
    return false;
  }
  *error = EEXIST;
  return false;
}

void AddReport(StoreState& state, const std::string& utf8) {
  std::string cp932 = Utf8ToCp932Lossy(utf8);
  if (!state.report.empty()) state.report.push_back('\n');
  state.report += cp932;
}

// Called with the lock held and the problem confirmed on the current file: keeps the
// file aside and reports it. False when it could not be moved: the store is then
// blocked for this file.
bool SetAside(StoreState& state, const std::string& path, const LoadResult& load, int lockError = 0) {
  std::string message = DescribeProblem(load, path);
  std::string aside;
  int error = lockError;
  if (!lockError && MoveAside(WrittenPath(path), &aside, &error)) {
    message += Printf("\n元のファイルは %s に移しました。設定は既定値で始まります。", aside.c_str());
    AddReport(state, message);
    return true;
  }
  message += Printf("\n元のファイルを移せなかった（%s）ため、設定は保存されません。",
                    std::strerror(error));
  AddReport(state, message);
  state.blocked = true;
  state.blockedPath = path;
  state.blockedIdentity = load.identity;
  return false;
}

// Loads the current file with the lock held, setting a damaged one aside. False when
// the store must not be written.
bool LoadForChange(StoreState& state, const std::string& path, RegistryTree* tree) {
  FileIdentity now = StatPath(path);
  if (state.blocked && state.blockedPath == path && state.blockedIdentity == now) {
    tree->keys.clear();
    return false;
  }
  state.blocked = false;
  if (state.cacheValid && state.cachedPath == path && state.cachedIdentity == now) {
    *tree = state.tree;
    return true;
  }
  LoadResult load = LoadStore(path, tree);
  if (load.problem != Problem::None) {
    tree->keys.clear();
    if (!SetAside(state, path, load)) return false;
    load.identity = StatPath(path);
  }
  state.cacheValid = true;
  state.cachedPath = path;
  state.cachedIdentity = load.identity;
  state.tree = *tree;
  return true;
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t wrote = write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<size_t>(wrote);
  }
  return true;
}

std::string NameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The new store is written as <name>.tmp-<process>-...; those of editors that
// were killed are removed by the next one that looks.
std::string TempPrefix(const std::string& target) { return NameOf(target) + ".tmp-"; }

void RemoveLeftTempFiles(const std::string& target) {
  static std::string cleaned;
  if (cleaned == target) return;
  cleaned = target;
  RemoveDeadTempFiles(FolderOf(target), TempPrefix(target).c_str());
}

// A new file beside the old one (unnamed until it is complete), flushed, then
// renamed over it: a reader sees the old store or the new one, never a part.
LONG WriteStore(const std::string& path, const RegistryTree& tree) {
  std::string target = WrittenPath(path);
  std::string folder = FolderOf(target);
  std::string prefix = TempPrefix(target);
  RemoveLeftTempFiles(target);
  TempFile temp;
  if (!OpenTempFile(folder, prefix.c_str(), 0600, &temp)) {
    return errno == EACCES || errno == EROFS ? ERROR_ACCESS_DENIED : ERROR_GEN_FAILURE;
  }
  // Readers know the store by its inode, size and times. A freed inode comes
  // back soon and the kernel's own times are coarse, so the modification time is
  // set from the fine clock: two writes of the same size never look alike.
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const timespec times[2] = {now, now};
  bool ok = WriteAll(temp.fd, SerializeRegistryStore(tree)) && futimens(temp.fd, times) == 0 &&
            fsync(temp.fd) == 0;
  if (!ok || !ReplaceWithTempFile(&temp, prefix.c_str(), target)) {
    DiscardTempFile(&temp);
    return ERROR_GEN_FAILURE;
  }
  DiscardTempFile(&temp);
  int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    fsync(folderFd);
    close(folderFd);
  }
  return ERROR_SUCCESS;
}

}  // namespace

std::string RegistryStorePath() {
  StoreState& state = State();
  std::lock_guard<std::mutex> guard(state.mutex);
  return StorePathLocked(state);
}

const RegistryTree& ReadRegistryStore() {
  StoreState& state = State();
  std::lock_guard<std::mutex> guard(state.mutex);
  std::string path = StorePathLocked(state);
  RemoveLeftTempFiles(WrittenPath(path));
  FileIdentity now = StatPath(path);
  if (state.cacheValid && state.cachedPath == path && state.cachedIdentity == now) return state.tree;
  if (state.blocked && state.blockedPath == path && state.blockedIdentity == now) {
    static const RegistryTree empty;
    return empty;
  }
  // Writers rename whole files into place, so reading needs no lock; only setting a
  // damaged file aside does.
  RegistryTree tree;
  LoadResult load = LoadStore(path, &tree);
  if (load.problem == Problem::None) {
    state.blocked = false;
    state.cacheValid = true;
    state.cachedPath = path;
    state.cachedIdentity = load.identity;
    state.tree = std::move(tree);
    return state.tree;
  }
  static const RegistryTree empty;
  StoreLock lock(path);
  if (!lock.held()) {
    // Not even a lock can be had, so the file cannot be set aside safely either.
    SetAside(state, path, load, lock.error());
    return empty;
  }
  if (!LoadForChange(state, path, &tree)) return empty;
  return state.tree;
}

LONG ModifyRegistryStore(const std::function<LONG(RegistryTree& tree, bool* changed)>& change) {
  StoreState& state = State();
  std::lock_guard<std::mutex> guard(state.mutex);
  std::string path = StorePathLocked(state);
  if (!MakeFolders(FolderOf(WrittenPath(path)))) return ERROR_ACCESS_DENIED;
  StoreLock lock(path);
  if (!lock.held()) return ERROR_ACCESS_DENIED;
  RegistryTree tree;
  if (!LoadForChange(state, path, &tree)) return ERROR_ACCESS_DENIED;
  bool changed = false;
  LONG status = change(tree, &changed);
  if (status != ERROR_SUCCESS || !changed) return status;
  LONG written = WriteStore(path, tree);
  if (written != ERROR_SUCCESS) return written;
  state.cacheValid = true;
  state.cachedPath = path;
  state.cachedIdentity = StatPath(path);
  state.tree = std::move(tree);
  return ERROR_SUCCESS;
}

void SetRegistryStorePath(const char* nativePath) {
  StoreState& state = State();
  std::lock_guard<std::mutex> guard(state.mutex);
  state.hasOverride = nativePath != nullptr;
  state.overridePath = nativePath ? nativePath : "";
  state.cacheValid = false;
  state.blocked = false;
}

const char* TakeRegistryStoreReport() {
  StoreState& state = State();
  std::lock_guard<std::mutex> guard(state.mutex);
  if (state.report.empty()) return nullptr;
  state.takenReport = std::move(state.report);
  state.report.clear();
  return state.takenReport.c_str();
}
