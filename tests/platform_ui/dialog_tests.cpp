/*
 * Puts a modeless dialog through its keyboard handling, its edit boxes and the helpers for numbers
 * and units. Key messages are built by hand and passed to IsDialogMessageA, the way a message loop
 * would do it, and the results are read back from the focus, the control texts and two lists the
 * dialog procedure fills. Those lists, the UI script and the key state are shared between tests,
 * so the fixture resets them. The owner window is destroyed last and takes the dialog with it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/dialog_manager.h"
#include "platform/headless/headless_window.h"
#include "platform/headless/ui_script.h"
#include "platform/win32.h"
#include "tests/platform_ui/recording_window.h"

namespace {

constexpr int kEdit = 100;
constexpr int kCheck = 101;
constexpr int kLabel = 102;
constexpr int kNumber = 103;

// The label stands directly before the edit box because its mnemonic passes the focus to the
// control that follows. Tab visits the edit box, the check box, the number box, OK and Cancel in
// that order.
const ResDialogItem kItems[] = {
    {"STATIC", "&Name:", kLabel, WS_CHILD | WS_VISIBLE, 0, 4, 4, 30, 8},
    {"EDIT", "", kEdit, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 40, 4, 60, 12},
    {"BUTTON", "&Case", kCheck, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 4, 20, 60, 10},
    {"EDIT", "", kNumber, WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_NUMBER, 0, 4, 34, 30, 12},
    {"BUTTON", "OK", IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 110, 4, 40, 14},
    {"BUTTON", "Cancel", IDCANCEL, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 110, 22, 40, 14},
};
const ResDialog kTemplate = {0,  "test", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, "font", 9, 10, 10, 160, 50,
                             kItems, 6};

std::vector<WPARAM>& Commands() {
  static std::vector<WPARAM> commands;
  return commands;
}

// Every WM_COMMAND the dialog got, notifications of its controls included.
std::vector<WPARAM>& Notifications() {
  static std::vector<WPARAM> notifications;
  return notifications;
}

// OK and Cancel land in both lists and are reported as handled. Other commands are only noted and
// go on to the dialog manager.
INT_PTR RecordingDialogProc(HWND, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    return TRUE;
  }
  if (message == WM_COMMAND) {
    Notifications().push_back(wParam);
  }
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    Commands().push_back(LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

class ModelessDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetUiScript();
    Commands().clear();
    Notifications().clear();
    owner_ = MakeRecordingWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    dialog_ = CreateDialogFromTemplate(&kTemplate, GetModuleHandleA(nullptr), owner_, RecordingDialogProc, 0, false);
    ASSERT_NE(dialog_, nullptr);
  }
  void TearDown() override {
    ReleaseAllKeys();
    DestroyWindow(owner_);
  }

  HWND Item(int id) const { return GetDlgItem(dialog_, id); }

  BOOL Key(UINT message, WPARAM key, HWND target = nullptr) {
    // Without a target the key goes to the focused control, as real keyboard input would. The
    // result tells whether the dialog claimed the message.
    MSG msg{target != nullptr ? target : GetFocus(), message, key, 1, 0, {0, 0}};
    return IsDialogMessageA(dialog_, &msg);
  }

  void TypeInto(HWND edit, const std::string& bytes) {
    // The bytes are read as unsigned so that a double-byte lead such as 0x82 does not become a
    // negative number in wParam.
    for (unsigned char byte : bytes) {
      Key(WM_CHAR, byte, edit);
    }
  }

  std::string TextOf(int id) const {
    char buffer[256];
    GetDlgItemTextA(dialog_, id, buffer, sizeof buffer);
    return buffer;
  }

  HWND owner_ = nullptr;
  HWND dialog_ = nullptr;
};

TEST_F(ModelessDialog, FocusStartsAtTheFirstTabStopAndTabMovesAlong) {
  EXPECT_EQ(GetFocus(), Item(kEdit));
  EXPECT_TRUE(Key(WM_KEYDOWN, VK_TAB));
  EXPECT_EQ(GetFocus(), Item(kCheck));
  // These three steps go through the number box and OK to Cancel.
  EXPECT_TRUE(Key(WM_KEYDOWN, VK_TAB));
  EXPECT_TRUE(Key(WM_KEYDOWN, VK_TAB));
  EXPECT_TRUE(Key(WM_KEYDOWN, VK_TAB));
  EXPECT_EQ(GetFocus(), Item(IDCANCEL));
  EXPECT_TRUE(Key(WM_KEYDOWN, VK_TAB));
  EXPECT_EQ(GetFocus(), Item(kEdit));  // round again
  // The direction comes from the key state of Shift, since the Tab message is the same both ways.
  // TearDown releases the key.
  SetKeyDown(VK_SHIFT, true);
  EXPECT_TRUE(Key(WM_KEYDOWN, VK_TAB));
  EXPECT_EQ(GetFocus(), Item(IDCANCEL));
}

TEST_F(ModelessDialog, EnterPressesTheDefaultButtonAndEscapeCancels) {
  EXPECT_TRUE(Key(WM_KEYDOWN, VK_RETURN));
  EXPECT_TRUE(Key(WM_KEYDOWN, VK_ESCAPE));
  SetFocus(Item(IDCANCEL));
  EXPECT_TRUE(Key(WM_KEYDOWN, VK_RETURN));  // a focused push button is the one pressed
  // The first IDOK came from the edit box, where Enter goes to the default button.
  EXPECT_EQ(Commands(), (std::vector<WPARAM>{IDOK, IDCANCEL, IDCANCEL}));
}

TEST_F(ModelessDialog, ClaimsEveryMessageOfItsWindowsAndNoOther) {
  HWND edit = Item(kEdit);
  SetKeyDown(VK_CONTROL, true);
  MSG ctrlF{edit, WM_KEYDOWN, 'F', 1, 0, {0, 0}};
  EXPECT_TRUE(IsDialogMessageA(dialog_, &ctrlF));  // the dialog takes it: no accelerator
  SetKeyDown(VK_CONTROL, false);
  MSG forOwner{owner_, WM_KEYDOWN, VK_RETURN, 1, 0, {0, 0}};
  EXPECT_FALSE(IsDialogMessageA(dialog_, &forOwner));
  EXPECT_FALSE(IsDialogMessageA(nullptr, &forOwner));
  // Even a message that has nothing to do with keys is claimed, as long as it is for the dialog.
  MSG paint{dialog_, WM_NULL, 0, 0, 0, {0, 0}};
  EXPECT_TRUE(IsDialogMessageA(dialog_, &paint));
  EXPECT_TRUE(Commands().empty());
}

TEST_F(ModelessDialog, MnemonicsFocusAndClick) {
  SetFocus(Item(IDOK));
  // The lower-case c matches the "&Case" label, and the button is both clicked and focused.
  EXPECT_TRUE(Key(WM_CHAR, 'c'));
  EXPECT_EQ(IsDlgButtonChecked(dialog_, kCheck), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(GetFocus(), Item(kCheck));
  EXPECT_TRUE(Key(WM_CHAR, 'n'));  // a label hands the focus on
  EXPECT_EQ(GetFocus(), Item(kEdit));
  TypeInto(Item(kEdit), "cn");  // an edit box takes the characters as text
  EXPECT_EQ(TextOf(kEdit), "cn");
}

TEST_F(ModelessDialog, EditKeepsDoubleByteCharactersWhole) {
  HWND edit = Item(kEdit);
  // The literal is split because a hex escape takes in every hex digit that follows, so the b
  // would become part of it.
  TypeInto(edit, "a\x8a\x4a" "b");  // a, 開, b
  EXPECT_EQ(TextOf(kEdit), "a\x8a\x4a" "b");
  // The first backspace removes b, the second both bytes of the double-byte character.
  TypeInto(edit, "\b\b");
  EXPECT_EQ(TextOf(kEdit), "a");
  TypeInto(edit, "\x82");  // a lead byte alone shows nothing yet
  EXPECT_EQ(TextOf(kEdit), "a");
  TypeInto(edit, "\x05z");  // not a trail byte: the lead is dropped
  EXPECT_EQ(TextOf(kEdit), "az");
}

TEST_F(ModelessDialog, NumberBoxTakesDigitsOnlyAndBeeps) {
  HWND number = Item(kNumber);
  SendMessageA(number, EM_LIMITTEXT, 2, 0);
  // The limit of 2 counts accepted bytes: 1 and 2 fill the box, so the 3 no longer fits.
  TypeInto(number, "1a\x82\x4f" "23");  // 1, a, full-width zero, 2, 3
  EXPECT_EQ(TextOf(kNumber), "12");
  EXPECT_EQ(BeepCount(), 3);  // a, the full-width zero, and 3 past the limit
}

TEST_F(ModelessDialog, SelectionAndReplace) {
  HWND edit = Item(kEdit);
  SetDlgItemTextA(dialog_, kEdit, "\x8a\x4a\x82\xad" "ab");
  // An end of -1 means the end of the text, which is 6 bytes long: two double-byte characters and
  // "ab".
  SendMessageA(edit, EM_SETSEL, 1, -1);  // inside the first pair: snaps to its start
  // The 9 is no possible answer here, so an untouched variable would show up.
  DWORD start = 9;
  DWORD end = 9;
  SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 6u);
  // Bytes 2 to 4 are exactly the second double-byte character, so "xy" replaces it whole.
  SendMessageA(edit, EM_SETSEL, 2, 4);
  SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("xy"));
  EXPECT_EQ(TextOf(kEdit), "\x8a\x4axyab");
}

TEST_F(ModelessDialog, EditTellsItsParentOfChangesOnly) {
  HWND number = Item(kNumber);
  // Creating the dialog and setting the focus may already have sent notifications, and the
  // comparison below is exact.
  Notifications().clear();
  TypeInto(number, "7x");
  // One accepted digit gives exactly two notifications, the update before the change.
  const std::vector<WPARAM> expected = {MAKEWPARAM(kNumber, EN_UPDATE), MAKEWPARAM(kNumber, EN_CHANGE)};
  EXPECT_EQ(Notifications(), expected);  // the refused x changed nothing
  EXPECT_TRUE(SendMessageA(number, EM_GETMODIFY, 0, 0));
}

struct IntCase {
  const char* text;
  BOOL isSigned;
  UINT value;
  BOOL translated;
};

TEST_F(ModelessDialog, GetDlgItemIntReadsOnlyWholeNumbers) {
  // The limits are tested on both sides: 4294967295 is the largest unsigned value and one more
  // fails, and 2147483648 is one too many for a signed number while its negative still fits.
  const IntCase cases[] = {
      {"", FALSE, 0, FALSE},
      {"0", FALSE, 0, TRUE},
      {"42", FALSE, 42, TRUE},
      {" 42 ", FALSE, 42, TRUE},
      {"4294967295", FALSE, 4294967295u, TRUE},
      {"4294967296", FALSE, 0, FALSE},
      {"99999999999999999999", FALSE, 0, FALSE},
      {"12a", FALSE, 0, FALSE},
      {"-1", FALSE, 0, FALSE},
      {"-1", TRUE, static_cast<UINT>(-1), TRUE},
      {"2147483648", TRUE, 0, FALSE},
      {"-2147483648", TRUE, 0x80000000u, TRUE},
  };
  for (const IntCase& c : cases) {
    SetDlgItemTextA(dialog_, kEdit, c.text);
    // The 7 is neither TRUE nor FALSE, so the check proves the flag is written on failure too.
    BOOL translated = 7;
    EXPECT_EQ(GetDlgItemInt(dialog_, kEdit, &translated, c.isSigned), c.value) << '"' << c.text << '"';
    EXPECT_EQ(translated, c.translated) << '"' << c.text << '"';
  }
  // A control that does not exist gives 0, and the flag pointer may be null.
  EXPECT_EQ(GetDlgItemInt(dialog_, 999, nullptr, FALSE), 0u);
  SetDlgItemInt(dialog_, kEdit, 4294967295u, FALSE);
  EXPECT_EQ(TextOf(kEdit), "4294967295");
  // The same 32 bits would print as 4294967291 without the signed flag.
  SetDlgItemInt(dialog_, kEdit, static_cast<UINT>(-5), TRUE);
  EXPECT_EQ(TextOf(kEdit), "-5");
}

TEST_F(ModelessDialog, DialogUnitsBecomePixelsFromTheFont) {
  // Horizontal units are quarters of the font width and vertical units eighths of its height: 4 *
  // 8 / 4 gives 8 and 8 * 16 / 8 gives 16.
  RECT rect{4, 8, 40, 16};
  ASSERT_TRUE(MapDialogRect(dialog_, &rect));
  // The headless dialog font is 8 x 16 pixels: 2 pixels per unit both ways.
  EXPECT_EQ(rect.left, 8);
  EXPECT_EQ(rect.top, 16);
  EXPECT_EQ(rect.right, 80);
  EXPECT_EQ(rect.bottom, 32);
  RECT check;
  GetClientRect(Item(kCheck), &check);
  // The check box is 60 units wide in the template, which makes 120 pixels.
  EXPECT_EQ(check.right - check.left, 120);
  // The owner is an ordinary window without a dialog font, so there is nothing to convert with.
  EXPECT_FALSE(MapDialogRect(owner_, &rect));
}

TEST_F(ModelessDialog, ResultWordOfANotification) {
  SetWindowLongPtrA(dialog_, DWLP_MSGRESULT, 5);
  EXPECT_EQ(GetWindowLongPtrA(dialog_, DWLP_MSGRESULT), 5);
}

}  // namespace
