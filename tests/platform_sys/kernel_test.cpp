/*
 * Checks the Win32 calls for environment, paths and modules on a POSIX system. Callers pass and
 * get CP932, while the environment and the file system hold UTF-8, so the tests set up or inspect
 * the native side with calls such as getenv and mkdir. Much of the checking is about lengths:
 * whether a result counts its NUL, and what a buffer that is too small returns and contains.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "platform/win32_kernel.h"
#include "sys_test_folder.h"

namespace {

TEST(Environment, SetGetAndRemove) {
  ASSERT_TRUE(SetEnvironmentVariableA("RUVO_TEST_VAR", "12\x95\x5C"));
  EXPECT_STREQ(std::getenv("RUVO_TEST_VAR"), "12表");  // native, so children inherit it readable
  char buffer[8];
  EXPECT_EQ(GetEnvironmentVariableA("RUVO_TEST_VAR", buffer, sizeof buffer), 4u);
  EXPECT_STREQ(buffer, "12\x95\x5C");
  // Names are found without regard to case, although the native environment tells them apart.
  EXPECT_EQ(GetEnvironmentVariableA("ruvo_test_var", buffer, sizeof buffer), 4u);
  // The value has 4 bytes, so a buffer of 4 lacks room for the NUL. The result is then 5, the size
  // needed, while a call that fits returns 4.
  EXPECT_EQ(GetEnvironmentVariableA("RUVO_TEST_VAR", buffer, 4), 5u);  // size needed
  ASSERT_TRUE(SetEnvironmentVariableA("RUVO_TEST_VAR", nullptr));
  EXPECT_EQ(GetEnvironmentVariableA("RUVO_TEST_VAR", buffer, sizeof buffer), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));
  EXPECT_FALSE(SetEnvironmentVariableA("A=B", "x"));
}

TEST(Environment, Expansion) {
  setenv("RUVO_EXPAND_DIR", "/opt/tools", 1);
  setenv("RUVO_EMPTY", "", 1);
  // A name that is not set stays as written, with its percent signs. In the last case with names,
  // the second percent sign closes the unknown name and cannot open the known one behind it. A
  // variable set to nothing expands to nothing.
  const struct {
    const char* source;
    const char* expected;
  } cases[] = {
      {"%RUVO_EXPAND_DIR%/bin &F", "/opt/tools/bin &F"},
      {"%ruvo_expand_dir%", "/opt/tools"},
      {"a%RUVO_EMPTY%b", "ab"},
      {"%RUVO_UNKNOWN_NAME%/x", "%RUVO_UNKNOWN_NAME%/x"},
      {"100% sure", "100% sure"},
      {"%%", "%%"},
      {"%RUVO_UNKNOWN_NAME%RUVO_EXPAND_DIR%", "%RUVO_UNKNOWN_NAME%RUVO_EXPAND_DIR%"},
      {"", ""},
  };
  for (const auto& c : cases) {
    char buffer[64];
    DWORD needed = ExpandEnvironmentStringsA(c.source, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, c.expected) << c.source;
    // Unlike GetEnvironmentVariableA, this call counts the NUL even when the result fits.
    EXPECT_EQ(needed, std::string(c.expected).size() + 1) << c.source;
  }
  // Filled beforehand, so the empty string below must have been written by the call. "/opt/tools"
  // needs 10 bytes and a NUL, which makes 11.
  char small[8] = "xxxxxxx";
  EXPECT_EQ(ExpandEnvironmentStringsA("%RUVO_EXPAND_DIR%", small, sizeof small), 11u);
  EXPECT_STREQ(small, "");  // never a cut result
  unsetenv("RUVO_EXPAND_DIR");
  unsetenv("RUVO_EMPTY");
}

// Relative names are resolved against the working folder, so each test moves into its own.
// TearDown moves back before the folder member is destroyed. The working folder is shared by the
// whole process, so tests in one process must not run side by side.
class Paths : public ::testing::Test {
 protected:
  void SetUp() override {
    char buffer[PATH_MAX];
    ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
    saved = buffer;
    ASSERT_EQ(chdir(folder.path().c_str()), 0);
    char real[PATH_MAX];
    // The system reports the working folder with links resolved, so the expected paths are built
    // from the resolved name.
    ASSERT_NE(realpath(folder.path().c_str(), real), nullptr);
    here = real;
  }
  void TearDown() override { ASSERT_EQ(chdir(saved.c_str()), 0); }

  std::string saved;
  std::string here;
  TestFolder folder;
};

TEST_F(Paths, FullPathNames) {
  folder.Write("notes.", "");
  folder.Write("\xE8\xA1\xA8 ", "");  // "表 " exists with its blank
  mkdir((folder / "sub").c_str(), 0700);
  // Dots and blanks at the end of a name are dropped, unless a file exists under the name as given
  // or nothing would be left. A ".." at the root stays there, so "/x/../../y" gives "/y". A path
  // that ends in a slash has no file part.
  const struct {
    const char* name;
    std::string expected;
    std::string filePart;  // "" for none
  } cases[] = {
      {"memo.txt", here + "/memo.txt", "memo.txt"},
      {"memo.txt  ", here + "/memo.txt", "memo.txt"},   // trimmed: the name as given is not there
      {"memo.txt. .", here + "/memo.txt", "memo.txt"},
      {"notes.", here + "/notes.", "notes."},           // exists as given: kept
      {"\x95\x5C ", here + "/\x95\x5C ", "\x95\x5C "},  // exists as given: kept
      {"\x95\x5C.txt", here + "/\x95\x5C.txt", "\x95\x5C.txt"},
      {"sub/../sub/./a.txt", here + "/sub/a.txt", "a.txt"},
      {"/x/../../y", "/y", "y"},
      {"sub/", here + "/sub/", ""},
      {"/", "/", ""},
      {"...", here + "/...", "..."},                   // nothing would be left: kept
  };
  for (const auto& c : cases) {
    char buffer[MAX_PATH];
    // Starts as a value that is not null, so a null afterwards shows that the call set it.
    LPSTR filePart = reinterpret_cast<LPSTR>(1);
    DWORD length = GetFullPathNameA(c.name, sizeof buffer, buffer, &filePart);
    ASSERT_EQ(length, c.expected.size()) << c.name;
    EXPECT_EQ(std::string(buffer), c.expected) << c.name;
    if (c.filePart.empty()) {
      EXPECT_EQ(filePart, nullptr) << c.name;
    } else {
      ASSERT_NE(filePart, nullptr) << c.name;
      EXPECT_EQ(std::string(filePart), c.filePart) << c.name;
    }
  }
}

TEST_F(Paths, FullPathNameTooLongReportsTheSizeNeeded) {
  char buffer[8] = "keep";
  std::string expected = here + "/memo.txt";
  // The size needed includes the NUL, and the buffer keeps its old text.
  EXPECT_EQ(GetFullPathNameA("memo.txt", sizeof buffer, buffer, nullptr), expected.size() + 1);
  EXPECT_STREQ(buffer, "keep");
  EXPECT_EQ(GetFullPathNameA("", sizeof buffer, buffer, nullptr), 0u);
}

TEST_F(Paths, LongPathNameIsTheNameWhenItExists) {
  folder.Write("a b.txt", "");
  char buffer[MAX_PATH];
  EXPECT_EQ(GetLongPathNameA("a b.txt", buffer, sizeof buffer), 7u);
  EXPECT_STREQ(buffer, "a b.txt");
  // 7 characters and the NUL make 8; a missing file gives 0 whatever the buffer.
  EXPECT_EQ(GetLongPathNameA("a b.txt", buffer, 4), 8u);
  EXPECT_EQ(GetLongPathNameA("missing.txt", buffer, sizeof buffer), 0u);
}

TEST_F(Paths, CurrentFolderAndAttributes) {
  char buffer[MAX_PATH];
  EXPECT_EQ(GetCurrentDirectoryA(sizeof buffer, buffer), here.size());
  EXPECT_EQ(std::string(buffer), here);
  folder.Write("f", "");
  EXPECT_EQ(GetFileAttributesA("f"), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(GetFileAttributesA("."), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(GetFileAttributesA("missing"), INVALID_FILE_ATTRIBUTES);
}

TEST(Module, FileNameIsTheRunningProgram) {
  char buffer[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
  ASSERT_GT(length, 0u);
  // A length below the buffer size means the name was not cut, so the string made from it is
  // whole.
  ASSERT_LT(length, sizeof buffer);
  std::string path(buffer);
  // This is the test program's own file name, so renaming the program means changing it here.
  EXPECT_EQ(path.substr(path.rfind('/') + 1), "platform_sys_tests");

  char small[6];
  EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), sizeof small);  // cut: result is the size
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  // Five characters and a NUL fill the 6 bytes, so even a cut name is terminated.
  EXPECT_EQ(std::string(small), path.substr(0, 5));

  SetModuleFileNameOverride("/opt/\xE8\xA1\xA8/ruvo");
  // The override is given in UTF-8 and returned in CP932, where the kanji takes 2 bytes instead of
  // 3: 5 + 2 + 5 = 12.
  EXPECT_EQ(GetModuleFileNameA(GetModuleHandleA(nullptr), buffer, sizeof buffer), 12u);
  EXPECT_STREQ(buffer, "/opt/\x95\x5C/ruvo");
  // The override holds for the whole process, so null removes it before other tests ask for the
  // name.
  SetModuleFileNameOverride(nullptr);
  EXPECT_EQ(GetModuleHandleA(nullptr), RUVO_PROGRAM_INSTANCE);
}

TEST(Module, KernelLibraryOffersLongPathNames) {
  HMODULE library = LoadLibraryExA("Kernel32.dll", nullptr, 0);
  ASSERT_NE(library, nullptr);
  // The name matches without regard to case and without its ending, and gives the same handle. The
  // library is now loaded twice, hence the two FreeLibrary calls below.
  EXPECT_EQ(LoadLibraryA("KERNEL32"), library);
  using LongPathName = DWORD (*)(LPCSTR, LPSTR, DWORD);
  // The step through a plain function pointer avoids a compiler warning about casting between
  // unlike function types.
  auto call = reinterpret_cast<LongPathName>(reinterpret_cast<void (*)()>(GetProcAddress(library, "GetLongPathNameA")));
  ASSERT_NE(call, nullptr);
  char buffer[MAX_PATH];
  EXPECT_EQ(call("/", buffer, sizeof buffer), 1u);
  EXPECT_EQ(GetProcAddress(library, "NoSuchProc"), nullptr);
  EXPECT_TRUE(FreeLibrary(library));
  EXPECT_TRUE(FreeLibrary(library));
  // user32.dll is not offered, so loading it gives null.
  EXPECT_EQ(LoadLibraryExA("user32.dll", nullptr, 0), nullptr);
}

}  // namespace
