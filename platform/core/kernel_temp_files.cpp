/*
 * Writes new file contents beside a target and puts them in its place with one rename.
 * OpenTempFile gives a descriptor, ReplaceWithTempFile moves the finished file over the target,
 * and DiscardTempFile must still follow, since only it closes the descriptor. Files start without
 * a name where the system allows it; otherwise, and just before the rename, they carry a tag of
 * pid, start time and counter. RemoveDeadTempFiles reads that tag to find leftovers of ended
 * processes. A fault hook can make single steps fail.
 */
#include "platform/core/kernel_temp_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kNameAttempts = 100;

FileStepFault stepFault = nullptr;

// The fields of /proc/<pid>/stat after the command name; false when unreadable.
bool ReadProcessStat(pid_t pid, char* state, unsigned long long* start) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char text[1024];
  ssize_t got = read(fd, text, sizeof text - 1);
  close(fd);
  if (got <= 0) return false;
  text[got] = '\0';
  // The name may hold spaces and parentheses; the fields follow its last ')'.
  const char* rest = std::strrchr(text, ')');
  if (rest == nullptr) return false;
  // The name is field 2, and each blank after its ')' opens the next field: the state is field 3
  // and the start time field 22.
  int field = 2;
  for (const char* p = rest + 1; *p != '\0'; ++p) {
    if (*p != ' ') continue;
    ++field;
    if (field == 3) *state = p[1];
    if (field == 22) {
      *start = std::strtoull(p + 1, nullptr, 10);
      return true;
    }
  }
  return false;
}

bool ProcMounted() {
  // Tells a process that is gone from a system where /proc cannot be read at all.
  static const bool mounted = access("/proc/self/stat", R_OK) == 0;
  return mounted;
}

// Reads "<n>" from text up to a '-' or the end; false when there are no digits.
bool TakeNumber(const char** text, unsigned long long* value) {
  const char* p = *text;
  if (*p < '0' || *p > '9') return false;
  *value = 0;
  while (*p >= '0' && *p <= '9') *value = *value * 10 + static_cast<unsigned>(*p++ - '0');
  *text = p;
  return true;
}

// pid-start-n or the older pid-n.
bool ParseTag(const char* tag, pid_t* pid, unsigned long long* start) {
  // "812-5500-3" gives pid 812 and start 5500; "812-3" gives start 0, meaning unknown. One number
  // alone, a fourth number or any other character is refused.
  unsigned long long numbers[3];
  int count = 0;
  const char* p = tag;
  for (;;) {
    if (count == 3 || !TakeNumber(&p, &numbers[count])) return false;
    ++count;
    if (*p == '\0') break;
    if (*p++ != '-') return false;
  }
  // Pid 0 is no process to look up, and a larger number would not fit pid_t.
  if (count < 2 || numbers[0] == 0 || numbers[0] > 0x7FFFFFFF) return false;
  *pid = static_cast<pid_t>(numbers[0]);
  *start = count == 3 ? numbers[1] : 0;
  return true;
}

}  // namespace

// Returns 0 when the time cannot be read, which ProcessRuns takes as unknown.
unsigned long long ProcessStartTime(pid_t pid) {
  char state = 0;
  unsigned long long start = 0;
  return ReadProcessStat(pid, &state, &start) ? start : 0;
}

bool ProcessRuns(pid_t pid, unsigned long long start) {
  if (pid <= 0) return false;
  char state = 0;
  unsigned long long actual = 0;
  if (ReadProcessStat(pid, &state, &actual)) {
    // A zombie has ended; a different start time is a new process under a reused pid.
    if (state == 'Z' || state == 'X') return false;
    // With either time unknown the pid alone decides, and the process counts as running, so its
    // files are kept.
    return start == 0 || actual == 0 || actual == start;
  }
  if (ProcMounted()) return false;
  // Signal 0 is not delivered; it only asks whether the pid exists. EPERM means that it does but
  // belongs to someone else.
  return kill(pid, 0) == 0 || errno == EPERM;
}

std::string TaggedFileName(const char* prefix) {
  static const pid_t pid = getpid();
  static const unsigned long long start = ProcessStartTime(pid);
  // Atomic, so threads asking at the same moment get different names. With pid 812 and start 5500
  // the first name ends in "812-5500-1".
  static std::atomic<unsigned> counter = 0;
  // A forked child is a process of its own.
  pid_t now = getpid();
  unsigned long long nowStart = now == pid ? start : ProcessStartTime(now);
  return std::string(prefix) + std::to_string(now) + "-" + std::to_string(nowStart) + "-" +
         std::to_string(++counter);
}

bool OpenTempFile(const std::string& folder, const char* prefix, mode_t mode, TempFile* file) {
  *file = TempFile{};
  file->folder = folder;
  // Linking an unnamed file in goes through its /proc entry.
  static const bool canLink = access("/proc/self/fd", X_OK) == 0;
  if (canLink && !FileStepFails("unnamed")) {
    // Not every file system supports O_TMPFILE; a failure is no error yet and goes on to the named
    // files below.
    int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0) {
      file->fd = fd;
      return true;
    }
  }
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string path = folder + "/" + TaggedFileName(prefix);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd >= 0) {
      file->fd = fd;
      file->path = path;
      return true;
    }
    // A name that is taken gets another try with the next counter value; any other error would
    // only repeat, so it ends the search with errno set by open. O_EXCL keeps an existing file
    // from being opened.
    if (errno != EEXIST) return false;
  }
  return false;
}

bool ReplaceWithTempFile(TempFile* file, const char* prefix, const std::string& target) {
  if (file->path.empty()) {
    if (FileStepFails("link")) {
      errno = EIO;
      return false;
    }
    // linkat cannot replace a file, so the new one gets a tagged name first;
    // only a kill between the two steps can leave that name behind.
    std::string path = file->folder + "/" + TaggedFileName(prefix);
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", file->fd);
    // The first way goes through /proc; the second names the descriptor directly and is tried only
    // when the first fails.
    if (linkat(AT_FDCWD, self, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0 &&
        linkat(file->fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) != 0) {
      return false;
    }
    file->path = path;
  }
  // rename swaps the target in one step, so a reader sees either the old file or the whole new
  // one. The temporary folder must be on the target's file system, as rename cannot cross to
  // another.
  if (FileStepFails("rename") || rename(file->path.c_str(), target.c_str()) != 0) {
    // unlink may change errno, and the caller should see why the rename failed.
    int error = errno;
    unlink(file->path.c_str());
    file->path.clear();
    errno = error;
    return false;
  }
  // The name now belongs to the target; forgetting it keeps DiscardTempFile from trying to unlink
  // it.
  file->path.clear();
  return true;
}

void DiscardTempFile(TempFile* file) {
  if (file->fd >= 0) close(file->fd);
  if (!file->path.empty()) unlink(file->path.c_str());
  // Resetting both fields makes a second call harmless; without it a descriptor number reused
  // meanwhile would be closed.
  file->fd = -1;
  file->path.clear();
}

// Deletes a file only when its name has the prefix and a full tag, it is a regular file of this
// user, and the tagged process no longer runs. Whatever cannot be read or does not match is passed
// over.
void RemoveDeadTempFiles(const std::string& folder, const char* prefix) {
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr) return;
  const size_t prefixLength = std::strlen(prefix);
  const uid_t self = geteuid();
  while (const dirent* entry = readdir(listing)) {
    if (std::strncmp(entry->d_name, prefix, prefixLength) != 0) continue;
    pid_t pid = 0;
    unsigned long long start = 0;
    if (!ParseTag(entry->d_name + prefixLength, &pid, &start)) continue;
    struct stat info;
    // Looks at the entry itself, not at a link's target, and by way of the open folder, so the
    // folder's path is not looked up again.
    if (fstatat(dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode) || info.st_uid != self) continue;
    if (!ProcessRuns(pid, start)) unlinkat(dirfd(listing), entry->d_name, 0);
  }
  closedir(listing);
}

void SetFileStepFault(FileStepFault fault) { stepFault = fault; }

// Does nothing until a hook is set. When the hook says yes, errno becomes EIO, so the caller's
// error path runs as it would for a real disk error.
bool FileStepFails(const char* step) {
  if (stepFault == nullptr || !stepFault(step)) return false;
  errno = EIO;
  return true;
}
