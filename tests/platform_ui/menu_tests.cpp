/*
 * Checks menus as bare handles, as loaded resources and as parts of a window. The Menus tests need
 * no window and look at order, state and which call destroys which handle. MenuNotifications
 * attaches a bar to a recording window, scripts a choice or opens a pop-up, and reads back the
 * messages the window received. Commands are posted and not sent, so DispatchPending has to run
 * before WM_COMMAND shows up in the list. The last test takes its bar from the window class.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/headless/ui_script.h"
#include "platform/win32.h"
#include "resources/resource.h"
#include "tests/platform_ui/recording_window.h"

namespace {

// Cuts texts to 63 bytes. An unknown item gives an empty string, because the call ends the buffer
// even when it returns 0, as GetMenuStringLimits checks.
std::string Text(HMENU menu, UINT item, UINT flags) {
  char buffer[64];
  GetMenuStringA(menu, item, buffer, sizeof buffer, flags);
  return buffer;
}

// A pop-up with commands 1, 2, a separator, and command 3.
HMENU MakeSample() {
  HMENU popup = CreatePopupMenu();
  AppendMenuA(popup, MF_STRING, 1, "one");
  AppendMenuA(popup, MF_STRING, 2, "two");
  AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(popup, MF_STRING, 3, "three");
  return popup;
}

TEST(Menus, InsertByPositionAndByCommand) {
  HMENU popup = MakeSample();
  ASSERT_TRUE(InsertMenuA(popup, 0, MF_BYPOSITION | MF_STRING, 10, "first"));
  // Position -1 appends. By command, the new item goes in front of the item named, so 12 lands
  // before 3, and the separator then lands before 12.
  ASSERT_TRUE(InsertMenuA(popup, static_cast<UINT>(-1), MF_BYPOSITION | MF_STRING, 11, "last"));
  ASSERT_TRUE(InsertMenuA(popup, 3, MF_BYCOMMAND | MF_STRING, 12, "before three"));
  ASSERT_TRUE(InsertMenuA(popup, 12, MF_BYCOMMAND | MF_SEPARATOR, 0, nullptr));
  // An unknown command inserts nothing, so the count below stays at 8.
  EXPECT_FALSE(InsertMenuA(popup, 99, MF_BYCOMMAND | MF_STRING, 13, "nowhere"));

  // The zeros are the two separators: the one from MakeSample at position 3 and the added one at
  // position 4.
  const UINT expected[] = {10, 1, 2, 0, 0, 12, 3, 11};
  ASSERT_EQ(GetMenuItemCount(popup), 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(GetMenuItemID(popup, i), expected[i]) << "position " << i;
  }
  EXPECT_TRUE(GetMenuState(popup, 4, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_EQ(Text(popup, 5, MF_BYPOSITION), "before three");
  DestroyMenu(popup);
}

TEST(Menus, PositionsPastTheEndAppend) {
  HMENU popup = MakeSample();
  // As an unsigned number -5 is 4294967291, far beyond the four items, so the new one lands at
  // position 4.
  ASSERT_TRUE(InsertMenuA(popup, static_cast<UINT>(-5), MF_BYPOSITION | MF_STRING, 20, "far"));
  EXPECT_EQ(GetMenuItemID(popup, GetMenuItemCount(popup) - 1), 20u);
  DestroyMenu(popup);
}

TEST(Menus, CommandsAreFoundInsideSubMenus) {
  HMENU bar = CreateMenu();
  HMENU sub = MakeSample();
  HMENU inner = CreatePopupMenu();
  AppendMenuA(inner, MF_STRING, 40028, "&1\tC:\\memo.txt");
  AppendMenuA(sub, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), "recent");
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "File");

  EXPECT_EQ(GetSubMenu(bar, 0), sub);
  // MakeSample fills positions 0 to 3, so the appended pop-up is at 4.
  EXPECT_EQ(GetSubMenu(sub, 4), inner);
  EXPECT_EQ(GetSubMenu(sub, 0), nullptr);
  // A pop-up item has no command number to report, hence -1.
  EXPECT_EQ(GetMenuItemID(sub, 4), static_cast<UINT>(-1));
  // The search starts at the bar and goes down two levels, through sub, to find the item in inner.
  EXPECT_EQ(Text(bar, 40028, MF_BYCOMMAND), "&1\tC:\\memo.txt");
  // A pop-up item reports its item count in the high byte.
  EXPECT_EQ(GetMenuState(sub, 4, MF_BYPOSITION), (1u << 8) | MF_POPUP);

  // Changing a command through the bar changes the nested menu that holds it.
  ASSERT_TRUE(ModifyMenuA(bar, 40028, MF_BYCOMMAND | MF_STRING, 40029, "changed"));
  EXPECT_EQ(GetMenuItemID(inner, 0), 40029u);
  ASSERT_TRUE(DeleteMenu(sub, 4, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(inner));  // deleting a pop-up item destroys its menu
  // Only the bar is destroyed here; sub is still attached and goes with it.
  DestroyMenu(bar);
  EXPECT_FALSE(IsMenu(sub));
}

TEST(Menus, RemoveKeepsThePopupAlive) {
  HMENU bar = CreateMenu();
  HMENU sub = MakeSample();
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "File");
  // Unlike DeleteMenu, RemoveMenu only detaches the pop-up. The bar no longer owns it, so
  // destroying the bar leaves it alive and the test has to destroy it.
  ASSERT_TRUE(RemoveMenu(bar, 0, MF_BYPOSITION));
  EXPECT_EQ(GetMenuItemCount(bar), 0);
  EXPECT_TRUE(IsMenu(sub));
  DestroyMenu(bar);
  EXPECT_TRUE(IsMenu(sub));
  DestroyMenu(sub);
}

TEST(Menus, GreyCheckAndRadioStates) {
  HMENU popup = MakeSample();
  // The return value is the state before the call: greying command 2 reports enabled, and enabling
  // it again reports grey. A missing item gives -1.
  EXPECT_EQ(EnableMenuItem(popup, 2, MF_BYCOMMAND | MF_GRAYED), static_cast<BOOL>(MF_ENABLED));
  EXPECT_EQ(EnableMenuItem(popup, 2, MF_BYCOMMAND | MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
  // Position 0 is command 1. It stays grey until the end, where the last check relies on it.
  EXPECT_EQ(EnableMenuItem(popup, 0, MF_BYPOSITION | MF_GRAYED), static_cast<BOOL>(MF_ENABLED));
  EXPECT_EQ(GetMenuState(popup, 1, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
  EXPECT_EQ(EnableMenuItem(popup, 77, MF_BYCOMMAND | MF_GRAYED), -1);

  EXPECT_EQ(CheckMenuItem(popup, 3, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
  EXPECT_EQ(CheckMenuItem(popup, 3, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
  EXPECT_EQ(GetMenuState(popup, 77, MF_BYCOMMAND), static_cast<UINT>(-1));

  // Marks one command in the range 1 to 3 and clears the others, so the second call moves the mark
  // from 2 to 3.
  ASSERT_TRUE(CheckMenuRadioItem(popup, 1, 3, 2, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuState(popup, 2, MF_BYCOMMAND) & (MF_CHECKED | MFT_RADIOCHECK),
            static_cast<UINT>(MF_CHECKED | MFT_RADIOCHECK));
  ASSERT_TRUE(CheckMenuRadioItem(popup, 1, 3, 3, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuState(popup, 2, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_TRUE(GetMenuState(popup, 3, MF_BYCOMMAND) & MF_CHECKED);
  // The grey state is untouched by checking.
  EXPECT_TRUE(GetMenuState(popup, 1, MF_BYCOMMAND) & MF_GRAYED);
  DestroyMenu(popup);
}

TEST(Menus, GetMenuStringLimits) {
  HMENU popup = CreatePopupMenu();
  // "開く(&O)" : a double-byte pair first.
  AppendMenuA(popup, MF_STRING, 7, "\x8a\x4a\x82\xad(&O)");
  char buffer[8];
  // Without a buffer the call returns the full length: two pairs and four single bytes make 8.
  EXPECT_EQ(GetMenuStringA(popup, 7, nullptr, 0, MF_BYCOMMAND), 8);
  std::memset(buffer, 'x', sizeof buffer);
  // A limit of 4 leaves 3 bytes for text. The third would be the first half of the second pair, so
  // only one pair is copied.
  EXPECT_EQ(GetMenuStringA(popup, 7, buffer, 4, MF_BYCOMMAND), 2);  // a pair is never split
  EXPECT_STREQ(buffer, "\x8a\x4a");
  // A limit of 3 leaves room for exactly one pair and the terminator.
  EXPECT_EQ(GetMenuStringA(popup, 7, buffer, 3, MF_BYCOMMAND), 2);
  // The buffer still holds the earlier text, so the empty string below shows that a failed lookup
  // overwrites it.
  EXPECT_EQ(GetMenuStringA(popup, 8, buffer, sizeof buffer, MF_BYCOMMAND), 0);
  EXPECT_STREQ(buffer, "");
  DestroyMenu(popup);
}

TEST(Menus, LoadMenuBuildsTheResourceTree) {
  HMENU bar = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MENU));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(GetMenuItemCount(bar), 6);
  HMENU file = GetSubMenu(bar, 0);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(GetMenuItemID(file, 0), static_cast<UINT>(IDM_FILE_NEW));
  // GetSubMenu gives null for an item that is not a pop-up, so the check below also proves what
  // kind of item is at position 5.
  HMENU recent = GetSubMenu(file, 5);
  ASSERT_NE(recent, nullptr);
  EXPECT_EQ(GetMenuItemID(recent, 0), static_cast<UINT>(IDM_FILE_MRU_FIRST));
  HMENU toolBar = GetSubMenu(GetSubMenu(bar, 2), 0);
  ASSERT_NE(toolBar, nullptr);
  EXPECT_EQ(GetMenuItemCount(toolBar), 7);
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(bar, 4)), 1);
  // "元に戻す(&U)\tCtrl+Z"
  EXPECT_EQ(Text(bar, IDM_EDIT_UNDO, MF_BYCOMMAND), "\x8c\xb3\x82\xc9\x96\xdf\x82\xb7(&U)\tCtrl+Z");
  EXPECT_EQ(LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(999)), nullptr);
  DestroyMenu(bar);
}

class MenuNotifications : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetUiScript();
    owner_ = MakeRecordingWindow();
    bar_ = CreateMenu();
    edit_ = MakeSample();
    // An empty pop-up takes position 0, which puts edit_ at position 1 of the bar.
    AppendMenuA(bar_, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), "File");
    AppendMenuA(bar_, MF_POPUP, reinterpret_cast<UINT_PTR>(edit_), "Edit");
    SetMenu(owner_, bar_);
    // Messages caused by the set-up are drained first and forgotten afterwards; in the other order
    // they would be counted in the tests.
    DispatchPending();
    ReceivedMessages().clear();
  }
  // The window takes its bar and the pop-ups in it along, so no menu is destroyed by hand.
  void TearDown() override { DestroyWindow(owner_); }

  HWND owner_ = nullptr;
  HMENU bar_ = nullptr;
  HMENU edit_ = nullptr;
};

TEST_F(MenuNotifications, TrackPopupMenuSendsInitThenPostsTheCommand) {
  // Queued beforehand, because TrackPopupMenu returns only after the pop-up has closed.
  QueuePopupChoice(2);
  ASSERT_TRUE(TrackPopupMenu(edit_, TPM_RIGHTBUTTON, 50, 60, 0, owner_, nullptr));
  std::vector<Received> init = ReceivedOf(WM_INITMENUPOPUP);
  ASSERT_EQ(init.size(), 1u);
  EXPECT_EQ(reinterpret_cast<HMENU>(init[0].wParam), edit_);
  std::vector<Received> select = ReceivedOf(WM_MENUSELECT);
  ASSERT_FALSE(select.empty());
  // A flag word of 0xFFFF with a null menu handle tells the window that the menu has closed.
  EXPECT_EQ(HIWORD(select.back().wParam), 0xFFFF);
  EXPECT_EQ(select.back().lParam, 0);
  EXPECT_TRUE(ReceivedOf(WM_COMMAND).empty());  // posted, not sent
  DispatchPending();
  std::vector<Received> commands = ReceivedOf(WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].wParam, 2u);
  ASSERT_EQ(TrackedPopups().size(), 1u);
  EXPECT_EQ(TrackedPopups()[0].x, 50);
  EXPECT_EQ(TrackedPopups()[0].flags, static_cast<UINT>(TPM_RIGHTBUTTON));
}

TEST_F(MenuNotifications, AGreyedItemCannotBeChosen) {
  EnableMenuItem(edit_, 2, MF_BYCOMMAND | MF_GRAYED);
  QueuePopupChoice(2);
  TrackPopupMenu(edit_, TPM_RIGHTBUTTON, 0, 0, 0, owner_, nullptr);
  DispatchPending();
  EXPECT_TRUE(ReceivedOf(WM_COMMAND).empty());
  // A direct choice is refused as well as the scripted one above.
  EXPECT_FALSE(ChooseMenuCommand(owner_, 2));
}

TEST_F(MenuNotifications, MenuBarPopupReportsItsPosition) {
  ASSERT_TRUE(OpenMenuBarPopup(owner_, 1));
  std::vector<Received> init = ReceivedOf(WM_INITMENUPOPUP);
  ASSERT_EQ(init.size(), 1u);
  EXPECT_EQ(reinterpret_cast<HMENU>(init[0].wParam), edit_);
  EXPECT_EQ(LOWORD(init[0].lParam), 1);
  std::vector<Received> select = ReceivedOf(WM_MENUSELECT);
  ASSERT_EQ(select.size(), 1u);
  EXPECT_EQ(LOWORD(select[0].wParam), 1);  // a pop-up item: its position
  EXPECT_TRUE(HIWORD(select[0].wParam) & MF_POPUP);
  EXPECT_EQ(reinterpret_cast<HMENU>(select[0].lParam), bar_);
  // The bar has only positions 0 and 1.
  EXPECT_FALSE(OpenMenuBarPopup(owner_, 6));
  EXPECT_EQ(ShownMenuBar(owner_), bar_);
}

TEST_F(MenuNotifications, ChoosingACommandOpensItsPopupAndPostsIt) {
  ASSERT_TRUE(ChooseMenuCommand(owner_, 3));
  EXPECT_EQ(ReceivedOf(WM_INITMENUPOPUP).size(), 1u);
  std::vector<Received> select = ReceivedOf(WM_MENUSELECT);
  // Also guards the index below, since size() - 2 would wrap around on a shorter list.
  ASSERT_GE(select.size(), 2u);
  // The last message reports the closing, so the highlighted command is in the one before it.
  EXPECT_EQ(LOWORD(select[select.size() - 2].wParam), 3);
  EXPECT_EQ(HIWORD(select.back().wParam), 0xFFFF);
  DispatchPending();
  std::vector<Received> commands = ReceivedOf(WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(LOWORD(commands[0].wParam), 3);
  EXPECT_FALSE(ChooseMenuCommand(owner_, 99));
}

TEST_F(MenuNotifications, TheMenuBarGoesWithItsWindow) {
  HWND other = MakeRecordingWindow();
  HMENU menu = MakeSample();
  SetMenu(other, menu);
  EXPECT_EQ(GetMenu(other), menu);
  DestroyWindow(other);
  EXPECT_FALSE(IsMenu(menu));
}

}  // namespace

namespace {

LRESULT PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(ClassMenu, LoadedWhenTheWindowIsCreated) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = PlainProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszMenuName = MAKEINTRESOURCEA(IDR_MENU);
  windowClass.lpszClassName = "ui menu class";
  WNDCLASSEXA known{};
  if (!GetClassInfoExA(nullptr, windowClass.lpszClassName, &known)) {
    RegisterClassExA(&windowClass);
  }
  // The menu argument is null, so the bar comes from lpszMenuName of the class. It still belongs
  // to the window and is destroyed with it.
  HWND window = CreateWindowExA(0, "ui menu class", "m", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  HMENU bar = GetMenu(window);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(GetMenuItemCount(bar), 6);
  EXPECT_EQ(ShownMenuBar(window), bar);
  DestroyWindow(window);
  EXPECT_FALSE(IsMenu(bar));
}

}  // namespace
