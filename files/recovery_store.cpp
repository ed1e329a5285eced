#include "files/recovery_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

const char kMagic[] = "ruvo recovery 1\n";
// The header is small: a path of at most 259 bytes and a few numbers.
constexpr size_t kHeaderLimit = 1024;
constexpr size_t kCopyBuffer = 256 * 1024;

std::string folderOverride;
bool overridden;

bool MakeFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string OwnName() {
  long pid = static_cast<long>(getpid());
  return std::to_string(pid) + "-" + std::to_string(ProcessStartTicks(pid));
}

// "<pid>-<start>.<kind>": false for names that are not ours.
bool ParseName(const std::string& name, long* pid, unsigned long long* start, std::string* kind) {
  size_t dash = name.find('-');
  size_t dot = name.find('.');
  if (dash == std::string::npos || dot == std::string::npos || dash == 0 || dot < dash + 2) return false;
  for (size_t i = 0; i < dot; ++i) {
    if (i != dash && (name[i] < '0' || name[i] > '9')) return false;
  }
  *pid = std::strtol(name.c_str(), nullptr, 10);
  *start = std::strtoull(name.c_str() + dash + 1, nullptr, 10);
  *kind = name.substr(dot + 1);
  return true;
}

void SyncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// A private new file; an old one of the same name (our own, from before) goes first.
int CreatePrivate(const std::string& path) {
  unlink(path.c_str());
  return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

}  // namespace

unsigned long long ProcessStartTicks(long pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return 0;
  // The command name may hold blanks and parentheses: the fields follow the last ')'.
  size_t close = line.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(line.substr(close + 1));
  std::string field;
  // The start time is field 22; the fields after the name begin with field 3.
  for (int i = 3; i <= 22; ++i) {
    if (!(fields >> field)) return 0;
  }
  return std::strtoull(field.c_str(), nullptr, 10);
}

bool RecoveryOwnerRuns(long pid, unsigned long long startTicks) {
  if (pid <= 0) return false;
  if (ProcessStartTicks(static_cast<long>(getpid())) != 0) {
    // With process information at hand a reused pid is told apart by its start.
    return ProcessStartTicks(pid) == startTicks;
  }
  return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

void SetRecoveryFolder(const char* nativeFolder) {
  overridden = nativeFolder != nullptr;
  folderOverride = nativeFolder != nullptr ? nativeFolder : "";
}

std::string RecoveryFolder() {
  std::string folder;
  if (overridden) {
    folder = folderOverride;
  } else {
    // Only an absolute XDG_STATE_HOME counts.
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    if (state != nullptr && state[0] == '/') {
      folder = std::string(state) + "/ruvo/recovery";
    } else if (home != nullptr && home[0] == '/') {
      folder = std::string(home) + "/.local/state/ruvo/recovery";
    }
  }
  if (folder.empty() || !MakeFolders(folder)) return "";
  return folder;
}

std::string OwnRecoveryFile() {
  std::string folder = RecoveryFolder();
  return folder.empty() ? folder : folder + "/" + OwnName() + ".rec";
}

// Gives the unnamed file of fd the name path, which must not exist.
bool LinkUnnamed(int fd, const std::string& path) {
  std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  return linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0;
}

int WriteOwnRecoveryFile(const char* cp932Path, const FileIdentity& identity, uint64_t byteCount,
                         const std::function<bool(FILE*)>& writeBytes) {
  std::string folder = RecoveryFolder();
  if (folder.empty()) return 0;
  const std::string name = folder + "/" + OwnName();
  const std::string temporary = name + ".tmp";
  // An unnamed file leaves nothing behind when the editor dies while writing;
  // it gets a name only once it is whole. Where that is not supported, the
  // temporary name says whose it is, so a later start can remove it.
  int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  const bool unnamed = fd >= 0;
  if (!unnamed) fd = CreatePrivate(temporary);
  if (fd < 0) return 0;
  FILE* stream = fdopen(fd, "wb");
  if (stream == nullptr) {
    close(fd);
    if (!unnamed) unlink(temporary.c_str());
    return 0;
  }
  const char* path = cp932Path != nullptr ? cp932Path : "";
  bool ok = std::fputs(kMagic, stream) >= 0;
  ok = ok && std::fprintf(stream, "path %zu\n", std::strlen(path)) > 0;
  ok = ok && std::fwrite(path, 1, std::strlen(path), stream) == std::strlen(path);
  ok = ok && std::fprintf(stream, "\nfile %d %" PRIu64 " %" PRIu64 " %" PRId64 " %" PRId64 " %" PRId64 "\n",
                          identity.known, identity.device, identity.inode, identity.size,
                          identity.mtimeSeconds, identity.mtimeNanoseconds) > 0;
  ok = ok && std::fprintf(stream, "bytes %" PRIu64 "\n", byteCount) > 0;
  ok = ok && writeBytes(stream);
  ok = std::fflush(stream) == 0 && ok && !std::ferror(stream);
  ok = ok && fsync(fileno(stream)) == 0;
  if (ok && unnamed) {
    unlink(temporary.c_str());
    ok = LinkUnnamed(fileno(stream), temporary);
  }
  ok = std::fclose(stream) == 0 && ok;
  if (!ok || rename(temporary.c_str(), (name + ".rec").c_str()) != 0) {
    unlink(temporary.c_str());
    return 0;
  }
  SyncFolder(folder);
  return 1;
}

std::string OwnRestoreCopy() {
  std::string folder = RecoveryFolder();
  return folder.empty() ? folder : folder + "/" + OwnName() + ".restore";
}

void RemoveOwnRecoveryFile() {
  std::string own = OwnRecoveryFile();
  if (!own.empty()) unlink(own.c_str());
}

namespace {

// Reads "<word> " then numbers separated by single blanks up to a line end;
// false unless the text is exactly that.
bool ReadNumberLine(const char* head, size_t size, size_t* at, const char* word, uint64_t* numbers,
                    int count) {
  size_t length = std::strlen(word);
  if (*at + length > size || std::memcmp(head + *at, word, length) != 0) return false;
  size_t i = *at + length;
  for (int n = 0; n < count; ++n) {
    if (i >= size || head[i] != ' ') return false;
    ++i;
    uint64_t value = 0;
    size_t digits = 0;
    for (; i < size && head[i] >= '0' && head[i] <= '9' && digits < 20; ++i, ++digits) {
      value = value * 10 + static_cast<uint64_t>(head[i] - '0');
    }
    if (digits == 0) return false;
    numbers[n] = value;
  }
  if (i >= size || head[i] != '\n') return false;
  *at = i + 1;
  return true;
}

}  // namespace

bool ReadRecoveryHeader(const std::string& file, LeftRecovery* left) {
  int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  char head[kHeaderLimit];
  ssize_t got = -1;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) got = pread(fd, head, sizeof head, 0);
  close(fd);
  if (got <= 0) return false;
  const size_t size = static_cast<size_t>(got);
  const size_t magic = sizeof kMagic - 1;
  if (size < magic || std::memcmp(head, kMagic, magic) != 0) return false;

  size_t at = magic;
  uint64_t number[6];
  if (!ReadNumberLine(head, size, &at, "path", number, 1) || number[0] >= 260) return false;
  const size_t pathLength = static_cast<size_t>(number[0]);
  if (at + pathLength >= size || head[at + pathLength] != '\n') return false;
  left->path.assign(head + at, pathLength);
  if (left->path.find('\0') != std::string::npos) return false;
  at += pathLength + 1;
  if (!ReadNumberLine(head, size, &at, "file", number, 6) || number[0] > 1) return false;
  FileIdentity& id = left->identity;
  id.known = static_cast<int>(number[0]);
  id.device = number[1];
  id.inode = number[2];
  id.size = static_cast<int64_t>(number[3]);
  id.mtimeSeconds = static_cast<int64_t>(number[4]);
  id.mtimeNanoseconds = static_cast<int64_t>(number[5]);
  if (!ReadNumberLine(head, size, &at, "bytes", number, 1)) return false;
  left->byteCount = number[0];
  left->byteOffset = at;
  // Whole: exactly the bytes the header promises follow it.
  if (static_cast<uint64_t>(info.st_size) != left->byteOffset + left->byteCount) return false;
  left->file = file;
  left->writtenAt = static_cast<int64_t>(info.st_mtim.tv_sec);
  return true;
}

std::vector<LeftRecovery> FindLeftRecoveries() {
  std::vector<LeftRecovery> found;
  std::string folder = RecoveryFolder();
  if (folder.empty()) return found;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return found;
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir)) names.emplace_back(entry->d_name);
  closedir(dir);
  for (const std::string& name : names) {
    long pid = 0;
    unsigned long long start = 0;
    std::string kind;
    if (!ParseName(name, &pid, &start, &kind) || RecoveryOwnerRuns(pid, start)) continue;
    const std::string file = folder + "/" + name;
    LeftRecovery left{};
    if (kind == "rec" && ReadRecoveryHeader(file, &left)) {
      found.push_back(left);
    } else if (kind == "rec" || kind == "tmp" || kind == "restore") {
      unlink(file.c_str());
    }
  }
  std::sort(found.begin(), found.end(),
            [](const LeftRecovery& a, const LeftRecovery& b) { return a.writtenAt > b.writtenAt; });
  return found;
}

bool CopyRecoveredBytes(const LeftRecovery& left, const std::string& nativeCopy) {
  int from = open(left.file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (from < 0) return false;
  int to = CreatePrivate(nativeCopy);
  if (to < 0) {
    close(from);
    return false;
  }
  std::vector<char> buffer(kCopyBuffer);
  uint64_t done = 0;
  bool ok = true;
  while (ok && done < left.byteCount) {
    size_t want = static_cast<size_t>(std::min<uint64_t>(buffer.size(), left.byteCount - done));
    ssize_t got = pread(from, buffer.data(), want, static_cast<off_t>(left.byteOffset + done));
    ok = got > 0 && write(to, buffer.data(), static_cast<size_t>(got)) == got;
    if (ok) done += static_cast<uint64_t>(got);
  }
  close(from);
  ok = close(to) == 0 && ok;
  if (!ok) unlink(nativeCopy.c_str());
  return ok;
}
