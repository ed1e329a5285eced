/*
 * Checks the values of window handles and the data kept for each window. Printed and Parsed turn a
 * handle into decimal text and back, once within this process and once to carry a handle over a
 * pipe from a forked child. The later tests use the child window that MakeWindow returns and its
 * parent frame to check ids, styles, user data and title bytes.
 */
#include "tests/platform_window/window_test_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <set>

using HandleTest = WindowTest;

namespace {

std::string Printed(HWND window) {
  char text[32];
  std::snprintf(text, sizeof text, "%ld", static_cast<long>(reinterpret_cast<LONG_PTR>(window)));
  return text;
}

HWND Parsed(const std::string& text) {
  return reinterpret_cast<HWND>(static_cast<LONG_PTR>(std::strtol(text.c_str(), nullptr, 10)));
}

}  // namespace

TEST_F(HandleTest, HandlesPrintAsPositive32BitDecimalsAndParseBack) {
  std::set<HWND> seen;
  for (int i = 0; i < 20; ++i) {
    HWND window = CreateWindowExA(0, "test window", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    std::string text = Printed(window);
    EXPECT_EQ(text.find('-'), std::string::npos);
    long long value = std::atoll(text.c_str());
    EXPECT_GT(value, 0);
    EXPECT_LE(value, 0x7FFFFFFFLL);
    EXPECT_EQ(Parsed(text), window);
    // The windows are not destroyed inside the loop, so the twenty handles must all differ.
    EXPECT_TRUE(seen.insert(window).second);
  }
}

TEST_F(HandleTest, AnotherRunningEditorGetsOtherHandles) {
  HWND here = CreateWindowExA(0, "test window", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  // The child inherits a copy of this process's window table. It has to be reset there first, or
  // the new handle would differ simply for being a later window in the same table.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A second editor: a fresh window table, the same kind of first window.
    ResetWindowCore();
    WNDCLASSEXA cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = DefWindowProcA;
    cls.lpszClassName = "other";
    RegisterClassExA(&cls);
    HWND there = CreateWindowExA(0, "other", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    std::string text = Printed(there);
    ssize_t written = write(pipeEnds[1], text.c_str(), text.size());
    // _exit leaves without running the exit handlers and stream flushing inherited from the test
    // program.
    _exit(written > 0 ? 0 : 1);
  }
  // The parent's write end must be closed before reading; otherwise a child that dies without
  // writing would leave read waiting instead of returning 0.
  close(pipeEnds[1]);
  char buffer[32] = {};
  // One byte of the zeroed buffer is held back, so the text is terminated when Parsed reads it.
  ssize_t n = read(pipeEnds[0], buffer, sizeof buffer - 1);
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_GT(n, 0);
  EXPECT_NE(Parsed(buffer), here);
  EXPECT_NE(Parsed(buffer), nullptr);
}

TEST_F(HandleTest, ChildIdsStylesAndWindowBytesAreKept) {
  HWND child = MakeWindow();
  HWND frame = GetParent(child);
  EXPECT_EQ(GetWindowLongA(child, GWL_ID), 4);
  EXPECT_EQ(FindChildWindow(frame, 4), child);
  EXPECT_EQ(FindChildWindow(frame, 5), nullptr);
  EXPECT_TRUE(GetWindowLongA(child, GWL_STYLE) & WS_CHILD);
  // The exclusive or toggles the style, so the next check relies on the frame starting without it.
  SetWindowLongA(frame, GWL_EXSTYLE, GetWindowLongA(frame, GWL_EXSTYLE) ^ WS_EX_CONTEXTHELP);
  EXPECT_TRUE(GetWindowLongA(frame, GWL_EXSTYLE) & WS_EX_CONTEXTHELP);
  SetWindowLongPtrA(child, GWLP_USERDATA, 1234);
  EXPECT_EQ(GetWindowLongPtrA(child, GWLP_USERDATA), 1234);
  // The class has no extra bytes: reading past them gives 0, writing changes nothing.
  EXPECT_EQ(SetWindowLongPtrA(child, 0, 99), 0);
  EXPECT_EQ(GetWindowLongPtrA(child, 0), 0);
}

TEST_F(HandleTest, TextIsStoredAsBytesAndNeverCutInsideACharacter) {
  HWND window = MakeWindow();
  SetWindowTextA(window, "ab\x93\xFA");
  EXPECT_EQ(GetWindowTextLengthA(window), 4);
  char buffer[4];
  // Four bytes leave three for text. The third would be the lead byte 0x93 without its trail byte,
  // so the copy stops after "ab".
  EXPECT_EQ(GetWindowTextA(window, buffer, sizeof buffer), 2);
  EXPECT_STREQ(buffer, "ab");
  char whole[8];
  EXPECT_EQ(GetWindowTextA(window, whole, sizeof whole), 4);
  EXPECT_STREQ(whole, "ab\x93\xFA");
}
