// The private files of platform/private_files.h, for Windows. Names are CP932
// and reach the system as UTF-16. The folders are made so that only the user
// has any access, and their files inherit that; a file becomes whole under its
// name by a write-through move from a temporary name beside it.
#include "platform/private_files.h"

#include <windows.h>
#include <sddl.h>

#include <algorithm>

#include "platform/windows/cp932_file_names.h"
#include "platform/windows/new_file_stream.h"
#include "platform/windows/wide_text.h"

namespace {

constexpr size_t kCopyBuffer = 256 * 1024;
constexpr uint64_t kTicksPerSecond = 10000000;  // file times count 100 ns
constexpr uint64_t kUnixEpochTicks = 116444736000000000ULL;

uint64_t Ticks(const FILETIME& time) {
  return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// A descriptor that gives the user, and no one else, full access to a folder
// and everything made in it; null when it cannot be had.
PSECURITY_DESCRIPTOR OwnerOnlyDescriptor() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return nullptr;
  alignas(TOKEN_USER) BYTE buffer[256];
  DWORD got = 0;
  BOOL known = GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &got);
  CloseHandle(token);
  LPWSTR sid = nullptr;
  if (!known || !ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &sid)) return nullptr;
  std::wstring text = std::wstring(L"D:P(A;OICI;FA;;;") + sid + L")";
  LocalFree(sid);
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(text.c_str(), SDDL_REVISION_1, &descriptor, nullptr)) {
    return nullptr;
  }
  return descriptor;
}

// A file opened without following a link at its name, when it is a plain file.
HANDLE OpenPlainFile(const std::string& path) {
  std::wstring wide;
  if (!Cp932ToWide(path, &wide) || wide.empty()) return INVALID_HANDLE_VALUE;
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return file;
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
    CloseHandle(file);
    return INVALID_HANDLE_VALUE;
  }
  return file;
}

// A new file named wide; an old one of the same name (our own, from before) goes first.
HANDLE CreatePrivate(const std::wstring& wide) {
  DeleteFileW(wide.c_str());
  return CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool ReadWhole(HANDLE file, char* buffer, DWORD want, DWORD* got) {
  *got = 0;
  while (*got < want) {
    DWORD step = 0;
    if (!ReadFile(file, buffer + *got, want - *got, &step, nullptr)) return false;
    if (step == 0) break;
    *got += step;
  }
  return true;
}

}  // namespace

std::string DefaultRecoveryFolder() {
  const std::string folder = LocalProgramFolder();
  return folder.empty() ? folder : folder + "\\recovery";
}

std::string PathInFolder(const std::string& folder, const std::string& name) { return folder + "\\" + name; }

bool MakePrivateFolders(const std::string& folder) {
  std::wstring wide;
  if (!Cp932ToWide(folder, &wide) || wide.empty()) return false;
  PSECURITY_DESCRIPTOR descriptor = OwnerOnlyDescriptor();
  if (descriptor == nullptr) return false;
  SECURITY_ATTRIBUTES security{sizeof security, descriptor, FALSE};
  // Every missing folder on the way; the ones that are there (the drive, the
  // user's own) stay as they are.
  for (size_t at = wide.find_first_of(L"\\/", 1);; at = wide.find_first_of(L"\\/", at + 1)) {
    std::wstring part = wide.substr(0, at);
    if (GetFileAttributesW(part.c_str()) == INVALID_FILE_ATTRIBUTES) CreateDirectoryW(part.c_str(), &security);
    if (at == std::wstring::npos) break;
  }
  LocalFree(descriptor);
  DWORD attributes = GetFileAttributesW(wide.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The moves into place are written through; the folder has nothing more to flush.
void SyncFolder(const std::string&) {}

std::vector<std::string> FolderEntryNames(const std::string& folder) {
  std::vector<std::string> names;
  std::wstring wide;
  if (!Cp932ToWide(folder, &wide) || wide.empty()) return names;
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileExW((wide + L"\\*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                   nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    // A name with no CP932 form is left out: under a mangled name it would be
    // some other file, or none.
    std::string name;
    if (WideToCp932(found.cFileName, &name)) names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

std::string OwnProcessTag() {
  DWORD pid = GetCurrentProcessId();
  return std::to_string(pid) + "-" + std::to_string(ProcessStartOf(static_cast<long>(pid)));
}

unsigned long long ProcessStartOf(long pid) {
  if (pid <= 0) return 0;
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  if (process == nullptr) return 0;
  FILETIME created{}, ended{}, kernel{}, user{};
  BOOL got = GetProcessTimes(process, &created, &ended, &kernel, &user);
  CloseHandle(process);
  return got ? Ticks(created) : 0;
}

bool ProcessStillRuns(long pid, unsigned long long startTicks) {
  if (pid <= 0 || pid > 0x7FFFFFFF) return false;
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
  // A process the user may not look at has the number: whether it is the one
  // that wrote the files cannot be told, so they are left alone.
  if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
  FILETIME created{}, ended{}, kernel{}, user{};
  bool runs = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  // A different start is a new process under a reused number.
  if (runs && startTicks != 0 && GetProcessTimes(process, &created, &ended, &kernel, &user)) {
    runs = Ticks(created) == startTicks;
  }
  CloseHandle(process);
  return runs;
}

bool WritePrivateFileWhole(const std::string& temporary, const std::string& target,
                           const std::function<bool(FILE*)>& writeContent) {
  std::wstring wideTemporary;
  std::wstring wideTarget;
  if (!Cp932ToWide(temporary, &wideTemporary) || !Cp932ToWide(target, &wideTarget)) return false;
  HANDLE file = CreatePrivate(wideTemporary);
  if (file == INVALID_HANDLE_VALUE) return false;
  FILE* stream = StreamOverNewFile(file, wideTemporary);
  if (stream == nullptr) return false;
  bool ok = writeContent(stream);
  ok = std::fflush(stream) == 0 && ok && !std::ferror(stream);
  ok = ok && FlushFileBuffers(file);
  ok = std::fclose(stream) == 0 && ok;
  if (!ok || !MoveFileExW(wideTemporary.c_str(), wideTarget.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(wideTemporary.c_str());
    return false;
  }
  return true;
}

bool ReadFileHead(const std::string& path, char* buffer, size_t capacity, size_t* length,
                  int64_t* size, int64_t* mtimeSeconds) {
  HANDLE file = OpenPlainFile(path);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  DWORD got = 0;
  bool ok = GetFileInformationByHandle(file, &info) &&
            ReadWhole(file, buffer, static_cast<DWORD>(std::min<size_t>(capacity, MAXDWORD)), &got);
  CloseHandle(file);
  if (!ok) return false;
  *length = got;
  *size = static_cast<int64_t>((static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
  *mtimeSeconds = (static_cast<int64_t>(Ticks(info.ftLastWriteTime)) - static_cast<int64_t>(kUnixEpochTicks)) /
                  static_cast<int64_t>(kTicksPerSecond);
  return true;
}

bool CopyFileRangeToPrivate(const std::string& from, uint64_t offset, uint64_t count,
                            const std::string& to) {
  std::wstring wideTo;
  if (!Cp932ToWide(to, &wideTo) || wideTo.empty()) return false;
  HANDLE in = OpenPlainFile(from);
  if (in == INVALID_HANDLE_VALUE) return false;
  HANDLE out = CreatePrivate(wideTo);
  if (out == INVALID_HANDLE_VALUE) {
    CloseHandle(in);
    return false;
  }
  LARGE_INTEGER start;
  start.QuadPart = static_cast<LONGLONG>(offset);
  bool ok = SetFilePointerEx(in, start, nullptr, FILE_BEGIN);
  std::vector<char> buffer(kCopyBuffer);
  uint64_t done = 0;
  while (ok && done < count) {
    DWORD want = static_cast<DWORD>(std::min<uint64_t>(buffer.size(), count - done));
    DWORD got = 0;
    DWORD written = 0;
    ok = ReadWhole(in, buffer.data(), want, &got) && got == want &&
         WriteFile(out, buffer.data(), got, &written, nullptr) && written == got;
    if (ok) done += got;
  }
  CloseHandle(in);
  ok = CloseHandle(out) && ok;
  if (!ok) DeleteFileW(wideTo.c_str());
  return ok;
}
