// Recovery files on Windows: written, found after their editor is gone, copied
// back and removed, in a private folder with a Japanese name.
#include <gtest/gtest.h>

#include <windows.h>
#include <aclapi.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "files/recovery_store.h"
#include "platform/private_files.h"
#include "tests/support/file_bytes.h"

namespace {

// The first call only measures, the second fills. CP932 is named outright because a path built
// from a narrow string would be read in the process's own code page. The length is passed
// explicitly, so no terminator is counted in the result.
std::filesystem::path Wide(const std::string& cp932) {
  int length = MultiByteToWideChar(932, 0, cp932.data(), static_cast<int>(cp932.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(932, 0, cp932.data(), static_cast<int>(cp932.size()), wide.data(), length);
  return wide;
}

// The process id in root_ keeps test programs that run at once apart, and SetUp removes what an
// earlier process with the same id may have left. Both characters in the folder name end in byte
// 0x5C, the code of a backslash, so splitting the path at plain backslash bytes would cut them in
// half.
class WindowsRecovery : public ::testing::Test {
 protected:
  void SetUp() override {
    char base[MAX_PATH];
    GetTempPathA(sizeof base, base);
    root_ = std::string(base) + "ruvo-recovery-" + std::to_string(GetCurrentProcessId());
    std::filesystem::remove_all(Wide(root_));
    // "表ソ\recovery", not there yet: the store makes it.
    folder_ = root_ + "\\\x95\x5C\x83\x5C\\recovery";
    SetRecoveryFolder(folder_.c_str());
  }
  void TearDown() override {
    SetRecoveryFolder(nullptr);
    std::filesystem::remove_all(Wide(root_));
  }
  std::string root_;
  std::string folder_;
};

// The bytes are captured by value, so the callback stays usable after the argument is gone. A
// short write gives false.
auto Writes(const std::string& bytes) {
  return [bytes](FILE* stream) { return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size(); };
}

// Whether the folder's access list lets the user in and no one but the user and
// the system itself (which the list may name beside the user).
bool OnlyTheUserMayEnter(const std::filesystem::path& folder, PSID user) {
  // The list points into the descriptor, so it is not freed by itself and must not be used after
  // LocalFree.
  PACL list = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &list,
                            nullptr, &descriptor) != ERROR_SUCCESS) {
    return false;
  }
  SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
  PSID system = nullptr;
  AllocateAndInitializeSid(&authority, 1, SECURITY_LOCAL_SYSTEM_RID, 0, 0, 0, 0, 0, 0, 0, &system);
  bool userIn = false;
  // A null list grants access to everyone, so it counts as a failure from the start. An empty list
  // lets nobody in and fails through userIn.
  bool othersOut = list != nullptr;
  for (DWORD i = 0; othersOut && i < list->AceCount; ++i) {
    void* entry = nullptr;
    if (!GetAce(list, i, &entry)) return false;
    auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
    // A deny entry lets nobody in, so it does not count against the folder.
    if (allowed->Header.AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
    // The SID starts in this field and runs on past the struct, so its address is taken, not its
    // value.
    PSID sid = &allowed->SidStart;
    if (EqualSid(sid, user)) {
      userIn = true;
    } else if (!EqualSid(sid, system)) {
      othersOut = false;
    }
  }
  FreeSid(system);
  LocalFree(descriptor);
  return userIn && othersOut;
}

}  // namespace

TEST_F(WindowsRecovery, WrittenFoundWhenItsEditorIsGoneCopiedAndRemoved) {
  const std::string document = "C:\\\x94\x5C\\\x83\x5C.txt";
  const std::string bytes = "a\r\n\x83\x5C\r\n";
  // The numbers differ from one another, so a mixed-up field shows when the header is read back:
  // inode must be 8.
  FileIdentity identity{1, 7, 8, 9, 10, 11};
  ASSERT_EQ(WriteOwnRecoveryFile(document.c_str(), identity, bytes.size(), Writes(bytes)), 1);
  const std::string own = OwnRecoveryFile();
  EXPECT_EQ(own.rfind(folder_ + "\\", 0), 0u) << own;
  ASSERT_TRUE(std::filesystem::exists(Wide(own)));

  LeftRecovery read{};
  ASSERT_TRUE(ReadRecoveryHeader(own, &read));
  EXPECT_EQ(read.path, document);
  EXPECT_EQ(read.byteCount, bytes.size());
  EXPECT_EQ(read.identity.inode, 8u);
  // This editor still runs: its own file is not a left one.
  EXPECT_TRUE(FindLeftRecoveries().empty());

  // The same file under the name of an editor that ended (same number, other
  // start), and a temporary file that one left.
  const std::string tag = OwnProcessTag();
  const std::string pid = tag.substr(0, tag.find('-'));
  // The tag is the process number, a dash and the start. With start + 1 the number belongs to a
  // running process but the start does not match, which must count as an editor that is gone.
  const std::string gone = pid + "-" + std::to_string(ProcessStartOf(std::stol(pid)) + 1);
  std::filesystem::copy_file(Wide(own), Wide(PathInFolder(folder_, gone + ".rec")));
  std::ofstream(Wide(PathInFolder(folder_, gone + ".tmp"))) << "half";
  std::vector<LeftRecovery> left = FindLeftRecoveries();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].path, document);
  // The search itself deletes the temporary file of an ended editor.
  EXPECT_FALSE(std::filesystem::exists(Wide(PathInFolder(folder_, gone + ".tmp"))));

  const std::string copy = OwnRestoreCopy();
  ASSERT_TRUE(CopyRecoveredBytes(left[0], copy));
  EXPECT_EQ(FileBytes(Wide(copy)), bytes);

  RemoveOwnRecoveryFile();
  EXPECT_FALSE(std::filesystem::exists(Wide(own)));
  // Nothing but the left file and the copy: the writes left no temporary.
  size_t entries = 0;
  for (auto it = std::filesystem::directory_iterator(Wide(folder_)); it != std::filesystem::directory_iterator();
       ++it) {
    ++entries;
  }
  EXPECT_EQ(entries, 2u);
}

TEST_F(WindowsRecovery, TheFolderIsTheUsersAlone) {
  // Nothing later in this test makes the folders, so they must exist once this call returns.
  ASSERT_EQ(RecoveryFolder(), folder_);
  HANDLE token = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
  // The SID that User.Sid points to lies in this same buffer, behind the struct. The buffer must
  // therefore be larger than TOKEN_USER and outlive user.
  alignas(TOKEN_USER) BYTE buffer[256];
  DWORD got = 0;
  ASSERT_TRUE(GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &got));
  CloseHandle(token);
  PSID user = reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid;
  // The parent is checked too, since it did not exist before either.
  for (const std::string& made : {folder_, root_ + "\\\x95\x5C\x83\x5C"}) {
    EXPECT_TRUE(OnlyTheUserMayEnter(Wide(made), user)) << made;
  }
}

TEST_F(WindowsRecovery, AnEditorRunsUntilItEndsAndOnlyUnderItsOwnStart) {
  const std::string tag = OwnProcessTag();
  const long pid = std::stol(tag.substr(0, tag.find('-')));
  const unsigned long long start = std::stoull(tag.substr(tag.find('-') + 1));
  ASSERT_NE(start, 0u);
  EXPECT_TRUE(RecoveryOwnerRuns(pid, start));
  // A start of 0 matches on the process number alone.
  EXPECT_TRUE(RecoveryOwnerRuns(pid, 0));
  EXPECT_FALSE(RecoveryOwnerRuns(pid, start + 1));

  // CreateProcessW may write into its command line, so this cannot be a literal.
  wchar_t line[] = L"cmd.exe /c exit 0";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(nullptr, line, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                             &process));
  const long child = static_cast<long>(process.dwProcessId);
  // The open process handle keeps the number from being reused, so the start read here is the
  // child's even if it has already ended.
  const unsigned long long childStart = ProcessStartTicks(child);
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hThread);
  // Windows keeps an ended process findable by number while a handle to it is open, so both are
  // closed before the check.
  CloseHandle(process.hProcess);
  EXPECT_FALSE(RecoveryOwnerRuns(child, childStart));
}
