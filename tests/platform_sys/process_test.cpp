/*
 * Checks the splitting of a Windows command line into arguments and the starting of real programs
 * through CreateProcessA on a host with fork-style processes and /proc. The splitting test is a
 * plain table, while the launch tests judge a child by what it leaves behind: a record file, its
 * /proc entry or the last error code. CreateProcessA returns while the child may still be running,
 * so the tests poll with a time limit instead of looking once.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/process_command_line.h"
#include "platform/win32_kernel.h"
#include "sys_test_folder.h"

namespace {

TEST(CommandLine, SplitsByTheWindowsRules) {
  using Args = std::vector<std::string>;
  // Quotes switch blank-splitting off and on without ending an argument, so a"b c"d gives the
  // single argument ab cd. In the 0x95 0x5C row the second byte equals a backslash; read as one,
  // it would escape the closing quote and run the two arguments together. A blank line gives no
  // arguments at all, not an empty program name.
  const struct {
    const char* line;
    Args expected;
  } cases[] = {
      {"prog a b", {"prog", "a", "b"}},
      {"  prog\t a  ", {"prog", "a"}},
      {"\"C:\\Program Files\\x.exe\" /c", {"C:\\Program Files\\x.exe", "/c"}},
      {"prog \"a b\" c", {"prog", "a b", "c"}},
      {"prog a\"b c\"d", {"prog", "ab cd"}},
      {"prog \"\"", {"prog", ""}},
      {"prog a\\\\b", {"prog", "a\\\\b"}},            // backslashes alone are plain
      {"prog a\\\"b", {"prog", "a\"b"}},              // \" is a quote
      {"prog a\\\\\"b c\"", {"prog", "a\\b c"}},       // \\" is a backslash, then a quote opens
      {"prog a\\\\\\\"b", {"prog", "a\\\"b"}},        // \\\" is a backslash and a quote
      {"prog \"a\"\"b\"", {"prog", "a\"b"}},          // doubled quote inside quotes
      {"prog \"C:\\My Files\\\\\"", {"prog", "C:\\My Files\\"}},
      {"C:\\dir\\prog.exe x", {"C:\\dir\\prog.exe", "x"}},  // the program keeps its backslashes
      {"prog \"\x95\x5C\" \x95\x5C\"x y\"", {"prog", "\x95\x5C", "\x95\x5Cx y"}},  // trail 0x5C is no escape
      {"", {}},
      {"   ", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitWindowsCommandLine(c.line), c.expected) << c.line;
}

// Waits for the helper's record file (written whole, then renamed into place).
std::vector<std::string> WaitForRecord(const std::string& path) {
  // Gives up after about ten seconds (1000 waits of 10 ms). The open then fails and an empty list
  // comes back, so the caller's comparison fails instead of the test hanging.
  for (int i = 0; i < 1000 && !std::filesystem::exists(path); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::vector<std::string> lines;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

TEST(CreateProcess, StartsTheProgramWithItsArgumentsFolderAndEnvironment) {
  TestFolder folder;
  std::filesystem::create_directory(folder / "work dir");
  std::string record = folder / "record.txt";
  // Must be set before the launch: the null environment pointer below makes the child inherit this
  // process's variables.
  ASSERT_TRUE(SetEnvironmentVariableA("HWND_RUVO", "-123456"));
  // A file name with blanks, quotes and shell characters reaches the program whole.
  std::string line = std::string("\"") + RECORD_ARGS_PROGRAM + "\" \"" + record +
                     "\" \"a b\" \\\"q\\\" $HOME;`x` \x95\x5C";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = 7;
  PROCESS_INFORMATION info{};
  std::string cwd = folder / "work dir";
  // The command line parameter is a writable buffer, hence line.data() and not a literal.
  ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, cwd.c_str(), &startup,
                             &info));
  EXPECT_NE(info.hProcess, nullptr);
  EXPECT_TRUE(CloseHandle(info.hProcess));
  EXPECT_TRUE(CloseHandle(info.hThread));
  // The first close used up the thread handle, so a second one has to be rejected.
  EXPECT_FALSE(CloseHandle(info.hThread));

  std::vector<std::string> lines = WaitForRecord(record);
  char real[PATH_MAX];
  // The child reports its folder with symbolic links resolved, so the expected path is resolved
  // too.
  ASSERT_NE(realpath(cwd.c_str(), real), nullptr);
  // Six arguments are the program, the record path and the four listed here. The CP932 bytes 0x95
  // 0x5C arrive as UTF-8.
  std::vector<std::string> expected = {"cwd=" + std::string(real), "HWND_RUVO=-123456", "argc=6",
                                       "arg=a b",  "arg=\"q\"",         "arg=$HOME;`x`",
                                       "arg=表"};
  EXPECT_EQ(lines, expected);
  // Removed again so that later tests in this process do not inherit it.
  SetEnvironmentVariableA("HWND_RUVO", nullptr);
}

TEST(CreateProcess, FindsProgramsOnThePath) {
  std::string line = "env true";  // env runs true: both are found on PATH
  PROCESS_INFORMATION info{};
  STARTUPINFOA startup{};
  ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
  CloseHandle(info.hProcess);
  CloseHandle(info.hThread);
}

TEST(CreateProcess, FinishedProgramsLeaveNoZombie) {
  std::string line = "true";
  STARTUPINFOA startup{};
  PROCESS_INFORMATION info{};
  ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
  CloseHandle(info.hProcess);
  CloseHandle(info.hThread);
  // A zombie keeps its /proc entry until it is reaped; nobody here waits for it.
  std::string entry = "/proc/" + std::to_string(info.dwProcessId);
  for (int i = 0; i < 1000 && std::filesystem::exists(entry); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(std::filesystem::exists(entry));
}

TEST(CreateProcess, FailsWithNothingStarted) {
  TestFolder folder;
  // Each row breaks one thing. "true" does exist, so its failure can come only from the working
  // folder.
  const struct {
    std::string line;
    const char* folder;
    DWORD error;
  } cases[] = {
      {"ruvo-no-such-program-anywhere x", nullptr, ERROR_FILE_NOT_FOUND},
      {folder / "missing", nullptr, ERROR_FILE_NOT_FOUND},
      {folder.path(), nullptr, ERROR_ACCESS_DENIED},  // a folder is no program
      {"true", "/no/such/folder", ERROR_DIRECTORY},
      {"", nullptr, ERROR_FILE_NOT_FOUND},
  };
  for (const auto& c : cases) {
    // A fresh copy, because the table is const and the call needs a writable buffer.
    std::string line = c.line;
    STARTUPINFOA startup{};
    PROCESS_INFORMATION info{};
    // Cleared first, so the code checked below cannot be left over from an earlier row.
    SetLastError(0);
    EXPECT_FALSE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, c.folder, &startup,
                                &info))
        << c.line;
    EXPECT_EQ(GetLastError(), c.error) << c.line;
    EXPECT_EQ(info.hProcess, nullptr);
  }
}

}  // namespace
