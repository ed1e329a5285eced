/*
 * Keeps a recovery file for the running editor in a private folder, named after its process, and
 * finds those whose process has ended. A file is a text header (magic line, path, file identity,
 * byte count) followed by the document's bytes. WriteOwnRecoveryFile produces that layout and
 * ReadRecoveryHeader checks it field by field, so the two must change together. FindLeftRecoveries
 * lists the files that pass, and CopyRecoveredBytes uses the offset and count found in the header
 * to extract the document.
 */
#include "files/recovery_store.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/file_system.h"
#include "platform/private_files.h"

namespace {

const char kMagic[] = "ruvo recovery 1\n";
// The header is small: a path of at most 259 bytes and a few numbers.
constexpr size_t kHeaderLimit = 1024;

std::string folderOverride;
bool overridden;

std::string OwnName() { return OwnProcessTag(); }

// "<pid>-<start>.<kind>": false for names that are not ours.
bool ParseName(const std::string& name, long* pid, unsigned long long* start, std::string* kind) {
  size_t dash = name.find('-');
  size_t dot = name.find('.');
  // The dash needs something before it and at least one character between it and the dot:
  // "12-345.rec" passes, while "12-.rec" has its dot at 3, below 2 + 2, and fails.
  if (dash == std::string::npos || dot == std::string::npos || dash == 0 || dot < dash + 2) return false;
  for (size_t i = 0; i < dot; ++i) {
    if (i != dash && (name[i] < '0' || name[i] > '9')) return false;
  }
  *pid = std::strtol(name.c_str(), nullptr, 10);
  *start = std::strtoull(name.c_str() + dash + 1, nullptr, 10);
  *kind = name.substr(dot + 1);
  return true;
}

}  // namespace

unsigned long long ProcessStartTicks(long pid) { return ProcessStartOf(pid); }

bool RecoveryOwnerRuns(long pid, unsigned long long startTicks) {
  return ProcessStillRuns(pid, startTicks);
}

void SetRecoveryFolder(const char* nativeFolder) {
  // The flag, not the text, tells whether an override is in force; null returns to the default
  // folder.
  overridden = nativeFolder != nullptr;
  folderOverride = nativeFolder != nullptr ? nativeFolder : "";
}

// An empty result means there is no usable folder; the functions here test for it and give up
// without touching a file.
std::string RecoveryFolder() {
  std::string folder = overridden ? folderOverride : DefaultRecoveryFolder();
  if (folder.empty() || !MakePrivateFolders(folder)) return "";
  return folder;
}

std::string OwnRecoveryFile() {
  std::string folder = RecoveryFolder();
  return folder.empty() ? folder : PathInFolder(folder, OwnName() + ".rec");
}

int WriteOwnRecoveryFile(const char* cp932Path, const FileIdentity& identity, uint64_t byteCount,
                         const std::function<bool(FILE*)>& writeBytes) {
  std::string folder = RecoveryFolder();
  if (folder.empty()) return 0;
  const std::string name = PathInFolder(folder, OwnName());
  // Where an unnamed file is not supported, the temporary name says whose it
  // is, so a later start can remove it.
  const std::string temporary = name + ".tmp";
  const char* path = cp932Path != nullptr ? cp932Path : "";
  auto writeAll = [&](FILE* stream) {
    bool ok = std::fputs(kMagic, stream) >= 0;
    // The length goes ahead of the path, so the reader need not search for its end; an unnamed
    // document writes length 0.
    ok = ok && std::fprintf(stream, "path %zu\n", std::strlen(path)) > 0;
    ok = ok && std::fwrite(path, 1, std::strlen(path), stream) == std::strlen(path);
    ok = ok && std::fprintf(stream, "\nfile %d %" PRIu64 " %" PRIu64 " %" PRId64 " %" PRId64 " %" PRId64 "\n",
                            identity.known, identity.device, identity.inode, identity.size,
                            identity.mtimeSeconds, identity.mtimeNanoseconds) > 0;
    ok = ok && std::fprintf(stream, "bytes %" PRIu64 "\n", byteCount) > 0;
    // writeBytes must write exactly byteCount bytes, because ReadRecoveryHeader rejects a file of
    // any other size.
    return ok && writeBytes(stream);
  };
  return WritePrivateFileWhole(temporary, name + ".rec", writeAll) ? 1 : 0;
}

std::string OwnRestoreCopy() {
  std::string folder = RecoveryFolder();
  return folder.empty() ? folder : PathInFolder(folder, OwnName() + ".restore");
}

void RemoveOwnRecoveryFile() {
  std::string own = OwnRecoveryFile();
  if (!own.empty()) RemoveFile(own.c_str());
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
    // Twenty digits hold the largest 64-bit value, 18446744073709551615; a 21st digit is left
    // unread and fails the check for a blank or line end.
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
  char head[kHeaderLimit];
  size_t size = 0;
  int64_t fileSize = 0;
  int64_t writtenAt = 0;
  if (!ReadFileHead(file, head, sizeof head, &size, &fileSize, &writtenAt) || size == 0) return false;
  const size_t magic = sizeof kMagic - 1;
  if (size < magic || std::memcmp(head, kMagic, magic) != 0) return false;

  size_t at = magic;
  uint64_t number[6];
  // The longest path accepted is 259 bytes, which fits a 260-byte buffer with its NUL.
  if (!ReadNumberLine(head, size, &at, "path", number, 1) || number[0] >= 260) return false;
  const size_t pathLength = static_cast<size_t>(number[0]);
  if (at + pathLength >= size || head[at + pathLength] != '\n') return false;
  left->path.assign(head + at, pathLength);
  // Restoring hands the path on as a C string, so a NUL inside would cut it short.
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
  if (static_cast<uint64_t>(fileSize) != left->byteOffset + left->byteCount) return false;
  left->file = file;
  left->writtenAt = writtenAt;
  return true;
}

std::vector<LeftRecovery> FindLeftRecoveries() {
  std::vector<LeftRecovery> found;
  std::string folder = RecoveryFolder();
  if (folder.empty()) return found;
  for (const std::string& name : FolderEntryNames(folder)) {
    long pid = 0;
    unsigned long long start = 0;
    std::string kind;
    // An editor that still runs keeps its files, whatever their kind.
    if (!ParseName(name, &pid, &start, &kind) || RecoveryOwnerRuns(pid, start)) continue;
    const std::string file = PathInFolder(folder, name);
    LeftRecovery left{};
    if (kind == "rec" && ReadRecoveryHeader(file, &left)) {
      found.push_back(left);
    } else if (kind == "rec" || kind == "tmp" || kind == "restore") {
      // A recovery file that fails the header check is deleted along with leftover temporary files
      // and restore copies; other kinds stay.
      RemoveFile(file.c_str());
    }
  }
  std::sort(found.begin(), found.end(),
            [](const LeftRecovery& a, const LeftRecovery& b) { return a.writtenAt > b.writtenAt; });
  return found;
}

bool CopyRecoveredBytes(const LeftRecovery& left, const std::string& nativeCopy) {
  // Leaves the header behind, so the copy can be read like an ordinary text file.
  return CopyFileRangeToPrivate(left.file, left.byteOffset, left.byteCount, nativeCopy);
}
