// The private files of platform/private_files.h, for POSIX.
#include "platform/private_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/core/kernel_temp_files.h"

namespace {

constexpr size_t kCopyBuffer = 256 * 1024;

// A private new file; an old one of the same name (our own, from before) goes first.
int CreatePrivate(const std::string& path) {
  // O_EXCL refuses an existing name, so the old file has to go first. If something takes the name
  // in between, even a symbolic link, the open fails instead of writing into it.
  unlink(path.c_str());
  return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

// Gives the unnamed file of fd the name path, which must not exist.
bool LinkUnnamed(int fd, const std::string& path) {
  std::string self = "/proc/self/fd/" + std::to_string(fd);
  // Following the /proc link reaches the open file itself. The second form does without /proc, but
  // Linux may demand extra rights for it.
  if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  return linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0;
}

// "a/b" gives "a", "/b" gives "/", and a bare "b" gives ".".
std::string FolderOfPath(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string DefaultRecoveryFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  const char* home = std::getenv("HOME");
  // Only absolute paths count; a relative or unset variable falls through to the next choice. An
  // empty result means that neither variable gave a folder.
  if (state != nullptr && state[0] == '/') return std::string(state) + "/ruvo/recovery";
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/state/ruvo/recovery";
  return std::string();
}

std::string PathInFolder(const std::string& folder, const std::string& name) { return folder + "/" + name; }

bool MakePrivateFolders(const std::string& folder) {
  // The search starts at 1 to pass over a leading slash: "/a/b" makes "/a", then "/a/b". On the
  // last round slash is npos, and substr yields the whole path.
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  // EEXIST is also reported for a plain file of that name, so the end result must be checked to be
  // a folder.
  struct stat info;
  return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void SyncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // A rename survives a power cut only once its folder is synced too. Failure is ignored, as the
  // file itself is already in place.
  fsync(fd);
  close(fd);
}

std::vector<std::string> FolderEntryNames(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  // An unreadable folder looks the same as one without entries. Otherwise "." and ".." are in the
  // list too.
  if (dir == nullptr) return names;
  while (dirent* entry = readdir(dir)) names.emplace_back(entry->d_name);
  closedir(dir);
  return names;
}

std::string OwnProcessTag() {
  pid_t pid = getpid();
  // The start time tells this process from a later one that is given the same pid.
  return std::to_string(static_cast<long>(pid)) + "-" + std::to_string(ProcessStartTime(pid));
}

unsigned long long ProcessStartOf(long pid) { return ProcessStartTime(static_cast<pid_t>(pid)); }

bool ProcessStillRuns(long pid, unsigned long long startTicks) {
  // The range is checked before the cast, which could otherwise turn a large number into some
  // other pid.
  if (pid <= 0 || pid > 0x7FFFFFFF) return false;
  return ProcessRuns(static_cast<pid_t>(pid), startTicks);
}

bool WritePrivateFileWhole(const std::string& temporary, const std::string& target,
                           const std::function<bool(FILE*)>& writeContent) {
  const std::string folder = FolderOfPath(target);
  // An unnamed file leaves nothing behind when the writer dies while writing;
  // it gets a name only once it is whole.
  int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  const bool unnamed = fd >= 0;
  // Not every file system supports O_TMPFILE; the fallback writes under the temporary name from
  // the start.
  if (!unnamed) fd = CreatePrivate(temporary);
  if (fd < 0) return false;
  FILE* stream = fdopen(fd, "wb");
  // Until fdopen succeeds the descriptor must be closed here; afterwards fclose closes it.
  if (stream == nullptr) {
    close(fd);
    if (!unnamed) unlink(temporary.c_str());
    return false;
  }
  bool ok = writeContent(stream);
  ok = std::fflush(stream) == 0 && ok && !std::ferror(stream);
  // The data must reach the disk before the rename, or a crash could leave the target name on
  // incomplete content.
  ok = ok && fsync(fileno(stream)) == 0;
  if (ok && unnamed) {
    // linkat does not replace an existing file, so a leftover temporary is removed first.
    unlink(temporary.c_str());
    ok = LinkUnnamed(fileno(stream), temporary);
  }
  ok = std::fclose(stream) == 0 && ok;
  // rename swaps the target in one step: a reader finds the old file or the new one, never a part.
  // Both names must be on the same file system.
  if (!ok || rename(temporary.c_str(), target.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  SyncFolder(folder);
  return true;
}

bool ReadFileHead(const std::string& path, char* buffer, size_t capacity, size_t* length,
                  int64_t* size, int64_t* mtimeSeconds) {
  // O_NONBLOCK keeps the open from hanging on a FIFO, which the check for a regular file then
  // rejects.
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  ssize_t got = -1;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) got = pread(fd, buffer, capacity, 0);
  close(fd);
  // An empty file succeeds with length 0. The outputs are written only on success.
  if (got < 0) return false;
  *length = static_cast<size_t>(got);
  *size = static_cast<int64_t>(info.st_size);
  *mtimeSeconds = static_cast<int64_t>(info.st_mtim.tv_sec);
  return true;
}

bool CopyFileRangeToPrivate(const std::string& from, uint64_t offset, uint64_t count,
                            const std::string& to) {
  int in = open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (in < 0) return false;
  int out = CreatePrivate(to);
  if (out < 0) {
    close(in);
    return false;
  }
  std::vector<char> buffer(kCopyBuffer);
  uint64_t done = 0;
  bool ok = true;
  while (ok && done < count) {
    size_t want = static_cast<size_t>(std::min<uint64_t>(buffer.size(), count - done));
    ssize_t got = pread(in, buffer.data(), want, static_cast<off_t>(offset + done));
    // A source that ends before count bytes are read is a failure, and so is a short write; the
    // partial copy is then deleted. A count of 0 gives an empty file.
    ok = got > 0 && write(out, buffer.data(), static_cast<size_t>(got)) == got;
    if (ok) done += static_cast<uint64_t>(got);
  }
  close(in);
  ok = close(out) == 0 && ok;
  if (!ok) unlink(to.c_str());
  return ok;
}
