#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kMaxLinkHops = 40;
constexpr size_t kStreamBuffer = 64 * 1024;

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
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

// Hands the content to the temporary file and makes sure it reached the disk.
bool WriteAndSync(int fd, const std::function<bool(FILE*)>& writeContent) {
  FILE* stream = fdopen(fd, "wb");
  if (stream == nullptr) {
    close(fd);
    return false;
  }
  std::vector<char> buffer(kStreamBuffer);
  setvbuf(stream, buffer.data(), _IOFBF, buffer.size());
  bool ok = writeContent(stream);
  ok = fflush(stream) == 0 && ok;
  ok = ok && !ferror(stream);
  ok = ok && fsync(fileno(stream)) == 0;
  // A failed close can mean lost data too.
  ok = fclose(stream) == 0 && ok;
  return ok;
}

void SyncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

int WriteFileAtomically(const char* path, const std::function<bool(FILE*)>& writeContent) {
  if (path == nullptr || *path == '\0') return 0;
  std::string target;
  if (!ResolveLinks(path, &target)) return 0;

  struct stat existing;
  bool exists = stat(target.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) return 0;

  const std::string folder = FolderOf(target);
  std::string temporary = folder + "/." + NameOf(target) + ".XXXXXX";
  int fd = mkstemp(temporary.data());
  if (fd < 0) return 0;

  if (exists) {
    // Keeping the owner is best effort: only root may give a file away.
    int ignored = fchown(fd, existing.st_uid, existing.st_gid);
    (void)ignored;
    fchmod(fd, existing.st_mode & 07777);
  } else {
    fchmod(fd, NewFileMode());
  }

  if (!WriteAndSync(fd, writeContent) || rename(temporary.c_str(), target.c_str()) != 0) {
    unlink(temporary.c_str());
    return 0;
  }
  SyncFolder(folder);
  return 1;
}

FILE* OpenFileForReading(const char* path) {
  FILE* stream = std::fopen(path, "rb");
  if (stream == nullptr) return nullptr;
  // A folder opens for reading here; it is no file to read.
  struct stat info;
  if (fstat(fileno(stream), &info) != 0 || S_ISDIR(info.st_mode)) {
    std::fclose(stream);
    return nullptr;
  }
  return stream;
}

bool StampOfFile(const char* path, FileStamp* stamp) {
  struct stat info;
  if (stat(path, &info) != 0) return false;
  stamp->device = static_cast<uint64_t>(info.st_dev);
  stamp->inode = static_cast<uint64_t>(info.st_ino);
  stamp->size = static_cast<int64_t>(info.st_size);
  stamp->mtimeSeconds = static_cast<int64_t>(info.st_mtim.tv_sec);
  stamp->mtimeNanoseconds = static_cast<int64_t>(info.st_mtim.tv_nsec);
  return true;
}

bool RemoveFile(const char* path) { return unlink(path) == 0; }
