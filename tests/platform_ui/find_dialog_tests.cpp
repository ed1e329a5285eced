/*
 * Drives the find and replace dialogs opened by FindTextA and ReplaceTextA. The fixture fills a
 * FINDREPLACEA record that points at its own buffers, and the dialog reports to the owner window
 * through the registered FINDMSGSTRINGA message. OwnerProc copies what each notification carries
 * into the list behind Notices(), then runs the reaction held by OnNotice() if one is set. Buttons
 * are pressed with SendMessageA, so their notifications are already recorded when Press returns
 * and no message loop is needed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/ui_script.h"
#include "platform/win32.h"

namespace {

constexpr int kFindEdit = 0x480;
constexpr int kReplaceEdit = 0x481;
constexpr int kMatchCase = 0x411;
constexpr int kUp = 0x420;
constexpr int kDown = 0x421;
constexpr int kWholeWord = 0x410;
constexpr int kReplaceButton = 0x400;
constexpr int kReplaceAllButton = 0x401;

// A snapshot taken while the notification is handled. The texts are copied because the record
// points at buffers that a later press overwrites; kept pointers would make older notices show the
// newest text.
struct Notice {
  DWORD flags;
  std::string findWhat;
  std::string replaceWith;
  LPARAM record;
};

std::vector<Notice>& Notices() {
  static std::vector<Notice> notices;
  return notices;
}

// What the owner does when a notification comes, after recording it.
std::function<void(FINDREPLACEA*)>& OnNotice() {
  static std::function<void(FINDREPLACEA*)> react;
  return react;
}

LRESULT OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The number behind the string is settled at run time, so it cannot be a case label; the same
  // string gives the same number on every call.
  if (message == RegisterWindowMessageA(FINDMSGSTRINGA)) {
    auto* record = reinterpret_cast<FINDREPLACEA*>(lParam);
    // Recorded before the reaction runs, so a notification raised from inside that reaction lands
    // after this one. A find record has no replacement buffer, and a std::string cannot be built
    // from a null pointer.
    Notices().push_back(Notice{record->Flags, record->lpstrFindWhat,
                               record->lpstrReplaceWith != nullptr ? record->lpstrReplaceWith : "", lParam});
    if (OnNotice()) {
      OnNotice()(record);
    }
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeOwner() {
  WNDCLASSEXA known{};
  // A class stays registered between tests, and registering the name twice would fail, so only the
  // first call registers it.
  if (!GetClassInfoExA(nullptr, "find owner", &known)) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = OwnerProc;
    windowClass.lpszClassName = "find owner";
    RegisterClassExA(&windowClass);
  }
  return CreateWindowExA(0, "find owner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400, nullptr,
                         nullptr, nullptr, nullptr);
}

class FindDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    Notices().clear();
    OnNotice() = nullptr;
    owner_ = MakeOwner();
    std::strcpy(findWhat_, "old");
    std::strcpy(replaceWith_, "new");
    // The replacement pointer and length stay null and zero, which suits FindTextA only;
    // OpenReplace fills them in for ReplaceTextA.
    record_ = FINDREPLACEA{40, owner_, nullptr, FR_DOWN | FR_HIDEWHOLEWORD, findWhat_, nullptr, 256, 0, 0, nullptr,
                           nullptr};
  }
  void TearDown() override {
    // Cleared before the owner goes, since destroying it can still bring a last notification, and
    // a reaction may refer to locals of the finished test.
    OnNotice() = nullptr;
    DestroyWindow(owner_);
  }

  HWND OpenReplace() {
    // FR_DOWN is left out here, so a notice that carries it got it from the dialog and not from
    // this record.
    record_.Flags = FR_HIDEWHOLEWORD;
    record_.lpstrReplaceWith = replaceWith_;
    record_.wReplaceWithLen = 256;
    return ReplaceTextA(&record_);
  }

  static void Press(HWND dialog, int id) { SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

  static std::string TextOf(HWND dialog, int id) {
    char buffer[512];
    GetDlgItemTextA(dialog, id, buffer, sizeof buffer);
    return buffer;
  }

  HWND owner_ = nullptr;
  char findWhat_[256];
  char replaceWith_[256];
  // Notifications carry the address of this record, so it has to outlive the dialog opened with
  // it.
  FINDREPLACEA record_{};
};

TEST_F(FindDialogs, OpensShowingTheBuffersWithoutAWholeWordOption) {
  HWND dialog = FindTextA(&record_);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(TextOf(dialog, kFindEdit), "old");
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kFindEdit));
  EXPECT_EQ(IsDlgButtonChecked(dialog, kDown), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dialog, kMatchCase), static_cast<UINT>(BST_UNCHECKED));
  // GetDlgItem also finds hidden children, so null means the control is not in the dialog at all.
  EXPECT_EQ(GetDlgItem(dialog, kWholeWord), nullptr);
  DestroyWindow(dialog);
}

TEST_F(FindDialogs, EachPressCopiesTheTextsAndSetsTheFlags) {
  HWND dialog = FindTextA(&record_);
  SetDlgItemTextA(dialog, kFindEdit, "\x8c\x9f\x8d\xf5");  // 検索
  CheckDlgButton(dialog, kMatchCase, BST_CHECKED);
  Press(dialog, IDOK);
  // The radio button changes the direction without notifying: three presses give two notices.
  Press(dialog, kUp);
  Press(dialog, IDOK);
  ASSERT_EQ(Notices().size(), 2u);
  // The mask holds FR_DIALOGTERM but the expected value does not, so this also checks that the
  // flag is clear.
  EXPECT_EQ(Notices()[0].flags & (FR_FINDNEXT | FR_MATCHCASE | FR_DOWN | FR_DIALOGTERM),
            static_cast<DWORD>(FR_FINDNEXT | FR_MATCHCASE | FR_DOWN));
  EXPECT_EQ(Notices()[0].findWhat, "\x8c\x9f\x8d\xf5");
  EXPECT_EQ(Notices()[0].record, reinterpret_cast<LPARAM>(&record_));
  EXPECT_EQ(Notices()[1].flags & FR_DOWN, 0u);
  DestroyWindow(dialog);
}

TEST_F(FindDialogs, PatternIsCutToTheBufferOnACharacterBoundary) {
  HWND dialog = FindTextA(&record_);
  std::string wide;
  for (int i = 0; i < 200; ++i) {
    wide += "\x82\xa0";  // あ
  }
  // 200 pairs are 400 bytes. The 256-byte buffer leaves 255 before the terminator, which would
  // split the 128th pair, so 127 pairs, 254 bytes, remain.
  SetDlgItemTextA(dialog, kFindEdit, wide.c_str());
  Press(dialog, IDOK);
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0].findWhat.size(), 254u);
  DestroyWindow(dialog);
}

TEST_F(FindDialogs, ReplaceButtonsNotifyOncePerPress) {
  HWND dialog = OpenReplace();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(TextOf(dialog, kReplaceEdit), "new");
  SetDlgItemTextA(dialog, kReplaceEdit, "newer");
  Press(dialog, kReplaceButton);
  Press(dialog, IDOK);
  ASSERT_EQ(Notices().size(), 2u);
  EXPECT_TRUE(Notices()[0].flags & FR_REPLACE);
  EXPECT_FALSE(Notices()[0].flags & FR_FINDNEXT);
  EXPECT_EQ(Notices()[0].replaceWith, "newer");
  EXPECT_TRUE(Notices()[1].flags & FR_FINDNEXT);
  EXPECT_TRUE(Notices()[1].flags & FR_DOWN);  // the replace dialog looks forward
  DestroyWindow(dialog);
}

TEST_F(FindDialogs, CancelAndCloseEndWithOneDialogTerm) {
  HWND dialog = FindTextA(&record_);
  Press(dialog, IDCANCEL);
  EXPECT_FALSE(IsWindow(dialog));
  HWND second = FindTextA(&record_);
  SendMessageA(second, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(second));
  ASSERT_EQ(Notices().size(), 2u);
  EXPECT_TRUE(Notices()[0].flags & FR_DIALOGTERM);
  EXPECT_TRUE(Notices()[1].flags & FR_DIALOGTERM);
}

TEST_F(FindDialogs, ClosedFromItsOwnNotificationItGoesAfterwards) {
  HWND dialog = OpenReplace();
  std::vector<bool> aliveDuring;
  // Reacts to FR_REPLACEALL only; the closing notice that arrives inside the SendMessageA call
  // must not close the dialog again.
  OnNotice() = [&](FINDREPLACEA* record) {
    if (record->Flags & FR_REPLACEALL) {
      SendMessageA(dialog, WM_CLOSE, 0, 0);
      // WM_CLOSE has returned, yet the window still exists: it is destroyed only once the button
      // press has been handled.
      aliveDuring.push_back(IsWindow(dialog) != FALSE);
    }
  };
  Press(dialog, kReplaceAllButton);
  ASSERT_EQ(Notices().size(), 2u);
  EXPECT_TRUE(Notices()[0].flags & FR_REPLACEALL);
  EXPECT_TRUE(Notices()[1].flags & FR_DIALOGTERM);  // came while WM_CLOSE was sent
  EXPECT_EQ(aliveDuring, std::vector<bool>{true});
  EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(FindDialogs, OwnerDestroyedStillHearsTheEnd) {
  HWND dialog = FindTextA(&record_);
  DestroyWindow(owner_);
  EXPECT_FALSE(IsWindow(dialog));
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_TRUE(Notices()[0].flags & FR_DIALOGTERM);
  // Gives TearDown a live window to destroy.
  owner_ = MakeOwner();
}

TEST_F(FindDialogs, BadRecordsOpenNothing) {
  // Each copy spoils a single field, so a refusal can be put down to that field.
  FINDREPLACEA noBuffer = record_;
  noBuffer.lpstrFindWhat = nullptr;
  EXPECT_EQ(FindTextA(&noBuffer), nullptr);
  FINDREPLACEA noLength = record_;
  noLength.wFindWhatLen = 0;
  EXPECT_EQ(FindTextA(&noLength), nullptr);
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FRERR_BUFFERLENGTHZERO));
  EXPECT_EQ(ReplaceTextA(&record_), nullptr);  // no replacement buffer
  EXPECT_EQ(FindTextA(nullptr), nullptr);
}

TEST_F(FindDialogs, EmptyPatternDisablesTheSearchButtons) {
  HWND dialog = OpenReplace();
  SetDlgItemTextA(dialog, kFindEdit, "");
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kReplaceAllButton)));
  SetDlgItemTextA(dialog, kFindEdit, "x");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
  DestroyWindow(dialog);
}

}  // namespace
