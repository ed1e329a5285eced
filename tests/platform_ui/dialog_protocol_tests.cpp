/*
 * Checks the rules between a dialog, its procedure and its controls: result words, close and
 * cancel, button clicks, Tab and group order, the default button and a page nested in a frame. The
 * dialogs are built mostly from templates in this file, and one comes from the resources. They
 * share one procedure, which records WM_COMMAND in a list that lives for the whole program, so
 * tests that read it clear it first. Destroying the owner window takes the dialogs with it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/backend_ui.h"
#include "platform/core/dialog_manager.h"
#include "platform/win32.h"
#include "resources/resource.h"
#include "tests/platform_ui/recording_window.h"

namespace {

std::vector<WPARAM>& Commands() {
  static std::vector<WPARAM> commands;
  return commands;
}

// Answers WM_NOTIFY through the result word and leaves everything else to the
// dialog manager.
INT_PTR NotifyingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_NOTIFY:
      // The return value only says whether the message was handled. The answer the sender gets is
      // read from the result word, so it has to be stored before returning TRUE.
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 77);
      return TRUE;
    case WM_COMMAND:
      Commands().push_back(wParam);
      return TRUE;
    default:
      return FALSE;
  }
}

// The order of the items is the order of the Tab and arrow keys. WS_GROUP on 14 opens the radio
// group and WS_GROUP on 16 ends it, so the group is 14 and 15. The second radio button has no
// WS_TABSTOP of its own.
const ResDialogItem kButtons[] = {
    {"BUTTON", "push", 10, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 40, 14},
    {"BUTTON", "auto", 11, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 0, 20, 40, 10},
    {"BUTTON", "manual", 12, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX, 0, 0, 30, 40, 10},
    {"BUTTON", "group", 13, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0, 50, 0, 60, 40},
    {"BUTTON", "one", 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0, 55, 10, 40, 10},
    {"BUTTON", "two", 15, WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 55, 22, 40, 10},
    {"BUTTON", "off", 16, WS_CHILD | WS_VISIBLE | WS_DISABLED | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, 0, 0, 44, 40,
     14},
};
// The last number is the count of items and must follow the array above.
const ResDialog kButtonsTemplate = {0, "buttons", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, "", 0, 0, 0, 120, 60,
                                    kButtons, 7};

class DialogProtocol : public ::testing::Test {
 protected:
  void SetUp() override {
    Commands().clear();
    owner_ = MakeRecordingWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    dialog_ = CreateDialogFromTemplate(&kButtonsTemplate, nullptr, owner_, NotifyingProc, 0, false);
    ASSERT_NE(dialog_, nullptr);
  }
  void TearDown() override { DestroyWindow(owner_); }
  HWND owner_ = nullptr;
  HWND dialog_ = nullptr;
};

TEST_F(DialogProtocol, HandledMessagesAnswerWithTheResultWord) {
  NMHDR header{dialog_, 1, static_cast<UINT>(-202)};
  EXPECT_EQ(SendMessageA(dialog_, WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&header)), 77);
}

TEST_F(DialogProtocol, CloseLeftToTheManagerBecomesCancel) {
  SendMessageA(dialog_, WM_CLOSE, 0, 0);
  // The cancel command is not there yet when SendMessageA returns, so pending messages are
  // dispatched before the list is checked.
  DispatchPending();
  ASSERT_EQ(Commands().size(), 1u);
  EXPECT_EQ(LOWORD(Commands()[0]), IDCANCEL);
  // The procedure only records the command and destroys nothing, so the dialog must still be
  // there.
  EXPECT_TRUE(IsWindow(dialog_));
}

TEST_F(DialogProtocol, ClicksByKindOfButton) {
  // The cases run in order on one dialog. Button 11 appears twice because the first click checks
  // it and the second clears it. Button 12 notifies but leaves its check mark to the program, the
  // group box 13 does neither, and the disabled 16 ignores the click.
  const struct {
    int id;
    UINT checkAfter;
    bool notifies;
  } cases[] = {
      {10, BST_UNCHECKED, true}, {11, BST_CHECKED, true},  {11, BST_UNCHECKED, true}, {12, BST_UNCHECKED, true},
      {13, BST_UNCHECKED, false}, {14, BST_CHECKED, true}, {16, BST_UNCHECKED, false},
  };
  for (const auto& c : cases) {
    Commands().clear();
    SendMessageA(GetDlgItem(dialog_, c.id), BM_CLICK, 0, 0);
    EXPECT_EQ(IsDlgButtonChecked(dialog_, c.id), c.checkAfter) << "button " << c.id;
    EXPECT_EQ(Commands().size(), c.notifies ? 1u : 0u) << "button " << c.id;
    if (c.notifies && !Commands().empty()) {
      EXPECT_EQ(Commands()[0], MAKEWPARAM(c.id, BN_CLICKED)) << "button " << c.id;
    }
  }
  SendMessageA(GetDlgItem(dialog_, 15), BM_CLICK, 0, 0);  // the other radio button of the group
  EXPECT_EQ(IsDlgButtonChecked(dialog_, 14), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dialog_, 15), static_cast<UINT>(BST_CHECKED));
}

TEST_F(DialogProtocol, TabSkipsDisabledControlsAndLandsOnTheCheckedRadio) {
  CheckRadioButton(dialog_, 14, 15, 15);
  // From 12 the search passes the group box 13 and the unchecked radio button 14, and stops at the
  // checked 15.
  EXPECT_EQ(GetNextDlgTabItem(dialog_, GetDlgItem(dialog_, 12), FALSE), GetDlgItem(dialog_, 15));
  // 16 is disabled, so the search wraps round to the first control.
  EXPECT_EQ(GetNextDlgTabItem(dialog_, GetDlgItem(dialog_, 15), FALSE), GetDlgItem(dialog_, 10));
  // 16 starts a new group, so the next control after 15 is the group's first, 14.
  EXPECT_EQ(GetNextDlgGroupItem(dialog_, GetDlgItem(dialog_, 15), FALSE), GetDlgItem(dialog_, 14));
}

TEST_F(DialogProtocol, DefaultButtonCanBeMoved) {
  // The template has no default push button, so the answer is 0 without the DC_HASDEFID mark in
  // the high word.
  EXPECT_EQ(SendMessageA(dialog_, DM_GETDEFID, 0, 0), 0);
  SendMessageA(dialog_, DM_SETDEFID, 10, 0);
  EXPECT_EQ(SendMessageA(dialog_, DM_GETDEFID, 0, 0), MAKELRESULT(10, DC_HASDEFID));
  EXPECT_TRUE(DescribeControl(GetDlgItem(dialog_, 10)).isDefault);
}

TEST(IconControl, ShowsItsIconResource) {
  HWND owner = MakeRecordingWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND about = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_ABOUT), owner, NotifyingProc, 0);
  ASSERT_NE(about, nullptr);
  HWND icon = nullptr;
  // The icon is looked for by its kind, so the test does not depend on its control id.
  for (HWND child = GetWindow(about, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (DescribeControl(child).kind == ControlKind::kIcon) {
      icon = child;
    }
  }
  ASSERT_NE(icon, nullptr);
  const IconImage* image = IconFromHandle(reinterpret_cast<HICON>(SendMessageA(icon, STM_GETICON, 0, 0)));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->resourceId, IDI_RUVO);
  DestroyWindow(owner);
  EXPECT_FALSE(IsWindow(about));  // owned windows go with their owner
}

}  // namespace

namespace {

const ResDialogItem kFrameItems[] = {
    {"BUTTON", "OK", IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 100, 80, 40, 14},
    {"BUTTON", "Cancel", IDCANCEL, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 150, 80, 40, 14},
};
const ResDialog kFrame = {0, "sheet", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, "", 0, 0, 0, 200, 100, kFrameItems, 2};
// The page has no push button, so an Enter pressed inside it can only reach the frame's OK.
const ResDialogItem kPageItems[] = {
    {"EDIT", "", 50, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 4, 4, 40, 12},
    {"BUTTON", "x", 51, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 4, 20, 40, 10},
};
const ResDialog kPage = {0, "page", WS_CHILD | WS_VISIBLE, 0, "", 0, 4, 4, 190, 70, kPageItems, 2};

TEST(NestedDialog, PageControlsTakePartInTheFramesKeys) {
  Commands().clear();
  HWND owner = MakeRecordingWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND frame = CreateDialogFromTemplate(&kFrame, nullptr, owner, NotifyingProc, 0, false);
  // The page is made after the frame's own buttons and therefore follows them in Tab order: Cancel
  // leads to the page's edit box, and the page's last control leads back to OK.
  HWND page = CreateDialogFromTemplate(&kPage, nullptr, frame, NotifyingProc, 0, false);
  ASSERT_NE(page, nullptr);
  HWND edit = GetDlgItem(page, 50);
  EXPECT_EQ(GetNextDlgTabItem(frame, GetDlgItem(frame, IDCANCEL), FALSE), edit);
  EXPECT_EQ(GetNextDlgTabItem(frame, GetDlgItem(page, 51), FALSE), GetDlgItem(frame, IDOK));
  MSG enter{edit, WM_KEYDOWN, VK_RETURN, 1, 0, {0, 0}};
  EXPECT_TRUE(IsDialogMessageA(frame, &enter));
  // Frame and page use the same procedure, so a count of one also shows that the command was not
  // delivered to both.
  ASSERT_EQ(Commands().size(), 1u);
  EXPECT_EQ(LOWORD(Commands()[0]), IDOK);
  DestroyWindow(owner);
}

}  // namespace
