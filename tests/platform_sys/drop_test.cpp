/*
 * Covers a file drop from the list of UTF-8 paths to the CP932 names a program reads from it. One
 * test queries a drop made directly, one switches a window's acceptance on and off, and the last
 * sends a drop through the message queue to a real window. A drop is released with DragFinish once
 * its names are read.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/drop_files.h"
#include "platform/headless/sys_backend.h"
#include "platform/win32_kernel.h"
#include "platform/win32_window.h"
#include "platform/win32_shell.h"

namespace {

TEST(DroppedFiles, CountsNamesAndSizes) {
  HDROP drop = CreateFileDrop({"/home/me/a b.txt", "/home/me/表.txt", "/home/me/😀.txt"}, POINT{3, 4});
  // The index 0xFFFFFFFF asks for the number of names.
  EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 2u);
  EXPECT_EQ(DragQueryUnrepresentableCount(drop), 1u);  // left out, never mangled

  // Without a buffer only the length is returned: 9 bytes for the folder, 2 for the kanji and 4
  // for ".txt", with no NUL counted.
  EXPECT_EQ(DragQueryFileA(drop, 1, nullptr, 0), 15u);
  char buffer[260];
  EXPECT_EQ(DragQueryFileA(drop, 1, buffer, sizeof buffer), 15u);
  EXPECT_STREQ(buffer, "/home/me/\x95\x5C.txt");

  char small[6];
  EXPECT_EQ(DragQueryFileA(drop, 0, small, sizeof small), 5u);  // cut: the caller compares lengths
  EXPECT_STREQ(small, "/home");
  // The path left out takes no index, so 2 is already past the end.
  EXPECT_EQ(DragQueryFileA(drop, 2, buffer, sizeof buffer), 0u);

  POINT point{};
  EXPECT_TRUE(DragQueryPoint(drop, &point));
  EXPECT_EQ(point.x, 3);
  EXPECT_EQ(point.y, 4);
  DragFinish(drop);
  EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 0u);
}

TEST(DroppedFiles, AcceptingWindows) {
  HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1234));
  DragAcceptFiles(window, TRUE);
  EXPECT_TRUE(WindowAcceptsFiles(window));
  DragAcceptFiles(window, FALSE);
  EXPECT_FALSE(WindowAcceptsFiles(window));
}

}  // namespace

namespace {

TEST(DroppedFiles, ADesktopDropArrivesAsWmDropFiles) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "ruvo sys drop test";
  ASSERT_NE(RegisterClassExA(&windowClass), 0);
  // WS_EX_ACCEPTFILES has the same effect as a call to DragAcceptFiles.
  HWND window = CreateWindowExA(WS_EX_ACCEPTFILES, "ruvo sys drop test", "", WS_OVERLAPPEDWINDOW, 0, 0, 100,
                                100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(WindowAcceptsFiles(window));

  ASSERT_TRUE(HeadlessDropFiles(window, {"/a/表.txt", "/b/c.txt"}));
  MSG message{};
  // The filter takes only the drop, past anything else queued for the new window.
  ASSERT_TRUE(PeekMessageA(&message, window, WM_DROPFILES, WM_DROPFILES, PM_REMOVE));
  HDROP drop = reinterpret_cast<HDROP>(message.wParam);
  EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 2u);
  char name[MAX_PATH];
  DragQueryFileA(drop, 0, name, sizeof name);
  EXPECT_STREQ(name, "/a/\x95\x5C.txt");
  DragFinish(drop);
  // The window goes first, because a class cannot be unregistered while a window of it exists.
  DestroyWindow(window);
  UnregisterClassA("ruvo sys drop test", GetModuleHandleA(nullptr));
}

}  // namespace
