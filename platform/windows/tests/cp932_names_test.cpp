// File names in CP932 reach the real file system under Wine whatever the
// system's code page: ctest runs this program on code page 932 and on 1252.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/private_files.h"
#include "platform/win32.h"
#include "tests/support/file_bytes.h"

namespace {

struct Name {
  const char* cp932;
  const wchar_t* wide;
};

// Kana, kanji, half-width katakana, and trail bytes 0x5C (ソ 835C, 表 955C,
// 能 945C) that a code-page-bound call would take for a separator, one of them
// at the very end of the name.
const Name kNames[] = {
    {"\x83\x5C.txt", L"\u30BD.txt"},
    {"\x95\x5C\x8E\xA6.txt", L"\u8868\u793A.txt"},
    {"\x94\x5C\x97\xCD", L"\u80FD\u529B"},
    {"\x82\xA9\x82\xC8\x8A\xBF\x8E\x9A.txt", L"\u304B\u306A\u6F22\u5B57.txt"},
    {"\xB1\xB2 \x83\x5C", L"\uFF71\uFF72 \u30BD"},
};

// A folder whose own name ends in a 0x5C trail byte: "表ソ".
const char kFolderCp932[] = "\x95\x5C\x83\x5C";
const wchar_t kFolderWide[] = L"\u8868\u30BD";

std::string ReadStream(FILE* stream) {
  std::string bytes;
  char buffer[256];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) bytes.append(buffer, got);
  return bytes;
}

auto Writes(const std::string& bytes) {
  return [bytes](FILE* stream) { return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size(); };
}

// A folder in both forms.
struct Place {
  std::string cp932;
  std::filesystem::path wide;
};

class Cp932Names : public ::testing::Test {
 protected:
  void SetUp() override {
    char base[MAX_PATH];
    DWORD length = GetTempPathA(sizeof base, base);
    ASSERT_GT(length, 0u);
    // A folder of its own for each test: one a tool's console host still holds
    // must not stand in the next test's way.
    static int tests = 0;
    std::string root = std::string(base) + "ruvo-names-" + std::to_string(GetCurrentProcessId()) + "-" +
                       std::to_string(++tests);
    root_ = root;
    std::filesystem::remove_all(root_);
    folder_.cp932 = root + "\\" + kFolderCp932;
    folder_.wide = root_ / kFolderWide;
    std::filesystem::create_directories(folder_.wide);
  }
  void TearDown() override {
    // Under Wine a started tool's console host may stay in the folder a moment
    // after the tool has ended: the folder goes once it has left.
    // Wine's prefix is thrown away after the run, so a folder still held after
    // ten seconds is only reported.
    std::error_code failed;
    for (int attempt = 0; attempt < 500; ++attempt) {
      std::filesystem::remove_all(root_, failed);
      if (!failed) return;
      Sleep(20);
    }
    std::fprintf(stderr, "note: %s is still in use: %s\n", root_.string().c_str(), failed.message().c_str());
  }

  std::string Cp932Path(const Name& name) const { return folder_.cp932 + "\\" + name.cp932; }
  std::filesystem::path WidePath(const Name& name) const { return folder_.wide / name.wide; }

  std::filesystem::path root_;  // in the temporary folder, ASCII
  Place folder_;                // "表ソ" in root_
};

}  // namespace

// ctest names the code page each run is meant for; the run must really have it.
TEST(Cp932NamesCodePage, TheRunHasTheCodePageItIsFor) {
  const char* expected = std::getenv("RUVO_EXPECT_ACP");
  if (expected == nullptr) GTEST_SKIP() << "run without a code page to check";
  EXPECT_EQ(GetACP(), static_cast<UINT>(std::atoi(expected)));
}

TEST_F(Cp932Names, SavedOpenedListedAndRemovedUnderTheirOwnNames) {
  for (const Name& name : kNames) {
    SCOPED_TRACE(testing::PrintToString(name.cp932));
    const std::string path = Cp932Path(name);
    ASSERT_EQ(WriteFileAtomically(path.c_str(), Writes("first\r\n")), 1);
    // The safe save over the file that is now there.
    ASSERT_EQ(WriteFileAtomically(path.c_str(), Writes("\x83\x5C\r\n")), 1);
    EXPECT_EQ(FileBytes(WidePath(name)), "\x83\x5C\r\n");

    uint64_t size = 0;
    FILE* stream = OpenFileForReading(path.c_str(), &size);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(ReadStream(stream), "\x83\x5C\r\n");
    std::fclose(stream);
    EXPECT_EQ(size, 4u);
    FileStamp stamp{};
    EXPECT_TRUE(StampOfFile(path.c_str(), &stamp));
    EXPECT_EQ(stamp.size, 4);
  }
  std::vector<std::string> listed = FolderEntryNames(folder_.cp932);
  for (const Name& name : kNames) {
    EXPECT_NE(std::find(listed.begin(), listed.end(), name.cp932), listed.end()) << name.cp932;
  }
  for (const Name& name : kNames) {
    EXPECT_TRUE(RemoveFile(Cp932Path(name).c_str())) << name.cp932;
    EXPECT_FALSE(std::filesystem::exists(WidePath(name))) << name.cp932;
  }
  // Only the saved files were ever there: no temporary was left beside them.
  EXPECT_TRUE(std::filesystem::is_empty(folder_.wide));
}

TEST_F(Cp932Names, TheNameCallsAnswerInCp932) {
  for (const Name& name : kNames) {
    SCOPED_TRACE(testing::PrintToString(name.cp932));
    std::ofstream(WidePath(name), std::ios::binary) << "x";
    const std::string path = Cp932Path(name);
    EXPECT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);

    char full[MAX_PATH];
    char* filePart = nullptr;
    ASSERT_EQ(GetFullPathNameA(path.c_str(), sizeof full, full, &filePart), path.size());
    EXPECT_EQ(std::string(full), path);
    ASSERT_NE(filePart, nullptr);
    EXPECT_STREQ(filePart, name.cp932);
    // Too small a buffer: the size it needs, NUL included.
    EXPECT_EQ(GetFullPathNameA(path.c_str(), 4, full, nullptr), path.size() + 1);

    char longName[MAX_PATH];
    ASSERT_EQ(GetLongPathNameA(path.c_str(), longName, sizeof longName), path.size());
    EXPECT_EQ(std::string(longName), path);

    char title[MAX_PATH];
    ASSERT_EQ(GetFileTitleA(path.c_str(), title, sizeof title), 0);
    // The system may leave the extension out of a title.
    const std::string whole = name.cp932;
    EXPECT_TRUE(title == whole || title == whole.substr(0, whole.rfind('.'))) << title;
  }
}

TEST_F(Cp932Names, NamesWithNoCp932FormAreRefusedNotMangled) {
  // "café" has no CP932 form; the system would have given "cafe" or "caf?".
  std::ofstream(folder_.wide / L"caf\u00E9.txt", std::ios::binary) << "x";
  std::ofstream(folder_.wide / kNames[0].wide, std::ios::binary) << "x";
  std::vector<std::string> listed = FolderEntryNames(folder_.cp932);
  EXPECT_NE(std::find(listed.begin(), listed.end(), kNames[0].cp932), listed.end());
  for (const std::string& name : listed) {
    EXPECT_EQ(name.find("caf"), std::string::npos) << name;
  }
  // Bytes that are not CP932 name no file at all.
  const std::string broken = folder_.cp932 + "\\\xFF.txt";
  char full[MAX_PATH];
  SetLastError(0);
  EXPECT_EQ(GetFullPathNameA(broken.c_str(), sizeof full, full, nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  EXPECT_EQ(WriteFileAtomically(broken.c_str(), Writes("x")), 0);
  EXPECT_EQ(OpenFileForReading(broken.c_str()), nullptr);
}

TEST_F(Cp932Names, ASystemNameWithNoCp932FormComesInItsShortForm) {
  const std::filesystem::path cafe = folder_.wide / L"caf\u00E9";
  std::filesystem::create_directory(cafe);
  std::ofstream(cafe / L"f.txt", std::ios::binary) << "x";
  wchar_t shortName[MAX_PATH];
  if (GetShortPathNameW(cafe.c_str(), shortName, MAX_PATH) == 0 || cafe == shortName) {
    GTEST_SKIP() << "this file system keeps no short names";
  }
  ASSERT_TRUE(SetEnvironmentVariableW(L"RUVO_NAMES_TEST", cafe.c_str()));
  char value[MAX_PATH];
  ASSERT_GT(GetEnvironmentVariableA("RUVO_NAMES_TEST", value, sizeof value), 0u);
  // The same folder, under a name CP932 can write.
  EXPECT_NE(GetFileAttributesA((std::string(value) + "\\f.txt").c_str()), INVALID_FILE_ATTRIBUTES) << value;
  // A name of nothing that is there has no short form: refused.
  ASSERT_TRUE(SetEnvironmentVariableW(L"RUVO_NAMES_TEST", (cafe / L"missing\u00E9").c_str()));
  SetLastError(0);
  EXPECT_EQ(GetEnvironmentVariableA("RUVO_NAMES_TEST", value, sizeof value), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  SetEnvironmentVariableW(L"RUVO_NAMES_TEST", nullptr);
}

TEST_F(Cp932Names, TheModuleNameAndTheEnvironmentCrossInCp932) {
  char module[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, module, sizeof module);
  ASSERT_GT(length, 0u);
  ASSERT_LT(length, sizeof module);
  EXPECT_NE(GetFileAttributesA(module), INVALID_FILE_ATTRIBUTES);

  ASSERT_TRUE(SetEnvironmentVariableA("RUVO_NAMES_TEST", folder_.cp932.c_str()));
  wchar_t wide[MAX_PATH];
  ASSERT_GT(GetEnvironmentVariableW(L"RUVO_NAMES_TEST", wide, MAX_PATH), 0u);
  EXPECT_EQ(std::filesystem::path(wide), folder_.wide);
  char value[MAX_PATH];
  ASSERT_EQ(GetEnvironmentVariableA("RUVO_NAMES_TEST", value, sizeof value), folder_.cp932.size());
  EXPECT_EQ(std::string(value), folder_.cp932);
  char expanded[MAX_PATH];
  const std::string pattern = "%RUVO_NAMES_TEST%\\\x83\x5C";
  ASSERT_EQ(ExpandEnvironmentStringsA(pattern.c_str(), expanded, sizeof expanded), folder_.cp932.size() + 4);
  EXPECT_EQ(std::string(expanded), folder_.cp932 + "\\\x83\x5C");
  SetEnvironmentVariableA("RUVO_NAMES_TEST", nullptr);
}

TEST_F(Cp932Names, AToolStartsInAFolderWithAJapaneseName) {
  // cmd makes an empty file in its current folder, named on its command line.
  std::string line = std::string("cmd.exe /c type nul > ") + kNames[1].cp932;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                             folder_.cp932.c_str(), &startup, &process));
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  EXPECT_TRUE(std::filesystem::exists(WidePath(kNames[1])));
}

TEST_F(Cp932Names, TheToolsFileIsReadAsCp932UnderItsOwnName) {
  // A value with a 0x5C trail byte and a kana label, in a file named in kanji.
  std::ofstream(folder_.wide / L"\u80FD.ini", std::ios::binary)
      << "[Command1]\r\nLabel=\x83\x5C\x83\x74\x83\x67\r\nExeName=\"\x95\x5C.exe\"\r\nInsPos=3\r\n";
  const std::string ini = folder_.cp932 + "\\\x94\x5C.ini";
  char value[64];
  ASSERT_EQ(GetPrivateProfileStringA("Command1", "Label", "", value, sizeof value, ini.c_str()), 6u);
  EXPECT_STREQ(value, "\x83\x5C\x83\x74\x83\x67");
  GetPrivateProfileStringA("command1", "exename", "", value, sizeof value, ini.c_str());
  EXPECT_STREQ(value, "\x95\x5C.exe");
  EXPECT_EQ(GetPrivateProfileIntA("Command1", "InsPos", 0, ini.c_str()), 3u);
  EXPECT_FALSE(IsProfileFileRefused(ini.c_str()));
  EXPECT_TRUE(IsProfileFileRefused(folder_.cp932.c_str()));
}

TEST_F(Cp932Names, RegistryStringsKeepTheirCp932Bytes) {
  const std::string keyName = "Software\\ruvo-names-test-" + std::to_string(GetCurrentProcessId());
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, keyName.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  const std::string path = Cp932Path(kNames[2]);
  EXPECT_EQ(RegSetValueExA(key, "file 0", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                           static_cast<DWORD>(path.size() + 1)),
            ERROR_SUCCESS);
  // Stored as the text it is, for every other program to read.
  wchar_t stored[MAX_PATH];
  DWORD storedSize = sizeof stored;
  ASSERT_EQ(RegQueryValueExW(key, L"file 0", nullptr, nullptr, reinterpret_cast<BYTE*>(stored), &storedSize),
            ERROR_SUCCESS);
  EXPECT_EQ(std::filesystem::path(stored), WidePath(kNames[2]));

  DWORD type = REG_NONE;
  DWORD size = 0;
  ASSERT_EQ(RegQueryValueExA(key, "file 0", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, path.size() + 1);
  char small[4];
  DWORD smallSize = sizeof small;
  EXPECT_EQ(RegQueryValueExA(key, "file 0", nullptr, nullptr, reinterpret_cast<BYTE*>(small), &smallSize),
            ERROR_MORE_DATA);
  char read[MAX_PATH];
  size = sizeof read;
  ASSERT_EQ(RegQueryValueExA(key, "file 0", nullptr, &type, reinterpret_cast<BYTE*>(read), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(std::string(read, size), path + '\0');
  RegCloseKey(key);
  RegDeleteKeyA(HKEY_CURRENT_USER, keyName.c_str());
}
