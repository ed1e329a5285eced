#include "platform/file_system.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/kernel_temp_files.h"
#include "platform/private_files.h"

namespace {

constexpr int kMaxLinkHops = 40;
constexpr size_t kStreamBuffer = 64 * 1024;
constexpr size_t kCopyBuffer = 1 << 20;
// Names of the editor's own files beside a document; none depends on the
// document's name, so a name of any allowed length can be saved.
constexpr const char* kTempPrefix = ".ruvo-save-";
constexpr const char* kCopyPrefix = ".ruvo-copy-";
// In the editor's own folder a copy need not hide.
constexpr const char* kStateCopyPrefix = "save-copy-";

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The path a write to `path` should replace: symbolic links followed, relative
// ones against their own folder. False for a loop of links.
bool ResolveLinks(const char* path, std::string* resolved) {
  std::string current = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info;
    if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      *resolved = current;
      return true;
    }
    std::vector<char> target(PATH_MAX + 1);
    ssize_t length = readlink(current.c_str(), target.data(), PATH_MAX);
    if (length < 0) return false;
    std::string link(target.data(), static_cast<size_t>(length));
    current = link[0] == '/' ? link : FolderOf(current) + "/" + link;
  }
  return false;
}

mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Hands the content to fd from its current position and makes sure it reached
// the disk; fd itself stays open.
bool WriteAndSync(int fd, const std::function<bool(FILE*)>& writeContent) {
  int own = dup(fd);
  if (own < 0) return false;
  FILE* stream = fdopen(own, "wb");
  if (stream == nullptr) {
    close(own);
    return false;
  }
  std::vector<char> buffer(kStreamBuffer);
  setvbuf(stream, buffer.data(), _IOFBF, buffer.size());
  bool ok = writeContent(stream);
  ok = fflush(stream) == 0 && ok;
  ok = ok && !ferror(stream);
  ok = ok && fsync(fd) == 0;
  // A failed close can mean lost data too.
  ok = fclose(stream) == 0 && ok;
  return ok;
}

// Every byte of from, from its start, to to's start; *length gets the count.
bool CopyWhole(int from, int to, off_t* length) {
  std::vector<char> buffer(kCopyBuffer);
  off_t at = 0;
  for (;;) {
    ssize_t got = pread(from, buffer.data(), buffer.size(), at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    for (ssize_t done = 0; done < got;) {
      ssize_t wrote = pwrite(to, buffer.data() + done, static_cast<size_t>(got - done), at + done);
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) return false;
      done += wrote;
    }
    at += got;
  }
  *length = at;
  return true;
}

// A new private file for the old content: beside the file when its folder
// takes one, else in the save-copy folder.
int OpenCopyFile(const std::string& folder, std::string* path) {
  struct Place {
    std::string folder;
    const char* prefix;
  } places[] = {{folder, kCopyPrefix}, {SaveCopyFolder(), kStateCopyPrefix}};
  for (const Place& place : places) {
    if (&place != &places[0] && !MakePrivateFolders(place.folder)) break;
    for (int attempt = 0; attempt < 100; ++attempt) {
      *path = place.folder + "/" + TaggedFileName(place.prefix);
      int fd = open(path->c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
      if (fd >= 0) return fd;
      if (errno != EEXIST) break;
    }
  }
  path->clear();
  return -1;
}

// The file keeps its inode, links, owner and mode: a synced copy first, then
// the new content over the file, then the copy removed. A failure puts the old
// content back from the copy; a copy that could not be put back is kept.
int WriteInPlace(const std::string& target, const std::string& folder, const struct stat& expected,
                 const std::function<bool(FILE*)>& writeContent, std::string* unrestoredCopy) {
  int fd = open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return 0;
  struct stat info;
  if (fstat(fd, &info) != 0 || info.st_dev != expected.st_dev || info.st_ino != expected.st_ino) {
    close(fd);
    return 0;
  }
  std::string copyPath;
  int copy = OpenCopyFile(folder, &copyPath);
  if (copy < 0) {
    close(fd);
    return 0;
  }
  off_t oldLength = 0;
  if (FileStepFails("copy") || !CopyWhole(fd, copy, &oldLength) || fsync(copy) != 0) {
    close(copy);
    unlink(copyPath.c_str());
    close(fd);
    return 0;
  }
  SyncFolder(FolderOf(copyPath));

  if (!FileStepFails("write") && lseek(fd, 0, SEEK_SET) == 0 && WriteAndSync(fd, writeContent)) {
    off_t end = lseek(fd, 0, SEEK_CUR);
    if (end >= 0 && ftruncate(fd, end) == 0 && fsync(fd) == 0) {
      close(copy);
      unlink(copyPath.c_str());
      close(fd);
      return 1;
    }
  }
  off_t restored = 0;
  bool back = !FileStepFails("restore") && CopyWhole(copy, fd, &restored) && restored == oldLength &&
              ftruncate(fd, oldLength) == 0 && fsync(fd) == 0;
  close(copy);
  close(fd);
  if (back) {
    unlink(copyPath.c_str());
  } else if (unrestoredCopy != nullptr) {
    *unrestoredCopy = copyPath;
  }
  return 0;
}

// The temporary file gets the target's owner and group; false when only
// another user could give them.
bool GiveOwner(int fd, const struct stat& existing) {
  struct stat info;
  if (fstat(fd, &info) != 0) return false;
  if (info.st_uid == existing.st_uid && info.st_gid == existing.st_gid) return true;
  return fchown(fd, existing.st_uid, existing.st_gid) == 0;
}

}  // namespace

std::string SaveCopyFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return std::string(state) + "/ruvo";
  const char* home = std::getenv("HOME");
  std::string base = home != nullptr && home[0] == '/' ? home : "";
  if (base.empty()) {
    if (const passwd* entry = getpwuid(getuid())) base = entry->pw_dir;
  }
  return base + "/.local/state/ruvo";
}

int WriteFileAtomically(const char* path, const std::function<bool(FILE*)>& writeContent,
                        std::string* unrestoredCopy) {
  if (unrestoredCopy != nullptr) unrestoredCopy->clear();
  if (path == nullptr || *path == '\0') return 0;
  std::string target;
  if (!ResolveLinks(path, &target)) return 0;
  const std::string folder = FolderOf(target);
  // What saves killed part way left in this folder.
  RemoveDeadTempFiles(folder, kTempPrefix);

  struct stat existing;
  bool exists = stat(target.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) return 0;
  // A rename needs only the folder's permission; the file's own decides.
  if (exists && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return 0;
  if (exists && existing.st_nlink > 1) {
    return WriteInPlace(target, folder, existing, writeContent, unrestoredCopy);
  }

  TempFile temp;
  if (!OpenTempFile(folder, kTempPrefix, 0600, &temp)) {
    if (!exists) return 0;
    return WriteInPlace(target, folder, existing, writeContent, unrestoredCopy);
  }
  if (exists) {
    if (!GiveOwner(temp.fd, existing)) {
      DiscardTempFile(&temp);
      return WriteInPlace(target, folder, existing, writeContent, unrestoredCopy);
    }
    // After the owner: giving a file away clears its set-id bits.
    fchmod(temp.fd, existing.st_mode & 07777);
  } else {
    fchmod(temp.fd, NewFileMode());
  }

  if (!WriteAndSync(temp.fd, writeContent) || !ReplaceWithTempFile(&temp, kTempPrefix, target)) {
    DiscardTempFile(&temp);
    return 0;
  }
  DiscardTempFile(&temp);
  SyncFolder(folder);
  return 1;
}
