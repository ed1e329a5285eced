// Dialog templates 105 (About), 106 (display page), 108 (jump) and 109 (behaviour
// page): frame, font, and every control with its class, text, id, style and place.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "tests/support/expect_cp932.h"
#include "platform/core/resource_tables.h"
#include "platform/win32.h"
#include "resources/resource.h"

namespace {

// Up-down styles: sets the buddy's number, sits on its right, takes the control before
// it as buddy, answers the arrow keys.
constexpr DWORD kUpDownStyle = 0x02 | 0x04 | 0x10 | 0x20;

// These sets are compared as whole values with the stored style, so a row has to name every bit,
// WS_VISIBLE included.
constexpr DWORD CHILD = WS_CHILD | WS_VISIBLE;
constexpr DWORD LABEL = CHILD | SS_LEFT | WS_GROUP;
constexpr DWORD CHECK = CHILD | BS_AUTOCHECKBOX | WS_TABSTOP;
// BS_PUSHBUTTON is 0, as is SS_LEFT above; they add no bits and just say which kind of control is
// meant.
constexpr DWORD PUSH = CHILD | BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD DEFPUSH = CHILD | BS_DEFPUSHBUTTON | WS_TABSTOP;
constexpr DWORD NUMBER_BOX = CHILD | WS_BORDER | WS_TABSTOP | ES_NUMBER;

// One expected control. Place and size are in dialog units, counted from the dialog's upper left
// corner, and an id of -1 marks a control that is not addressed by id.
struct Control {
  const char* className;
  const char* text;  // UTF-8
  int id;
  DWORD style;
  short x, y, cx, cy;
};

// The controls stand in creation order, which is also their tab order, so moving a row changes
// what the test demands.
struct Dialog {
  int id;
  const char* caption;  // UTF-8
  DWORD style;
  short cx, cy;
  std::vector<Control> controls;
};

// The Latin letters are full-width, two bytes each in CP932; a name typed with ASCII letters would
// not match.
const char* const kFont = "ＭＳ Ｐゴシック";

// Built at the first call and shared after that. The text "104" of the first control is no label:
// with SS_ICON the text names the icon resource to show. On the display page the number box ends
// at 145 + 25 = 170, which is where its up-down control begins.
const std::vector<Dialog>& ExpectedDialogs() {
  static const std::vector<Dialog> dialogs = {
      {IDD_ABOUT,
       "バージョン情報",
       DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
       156,
       57,
       {
           {"STATIC", "104", -1, CHILD | SS_ICON, 12, 10, 21, 20},
           {"STATIC", "ruvo Version 1.0", -1, LABEL, 44, 16, 100, 8},
           {"BUTTON", "OK", IDOK, DEFPUSH, 53, 36, 50, 14},
       }},
      {IDD_OPTIONS_DISPLAY,
       "表示",
       DS_SETFONT | WS_CHILD | WS_CAPTION,
       187,
       105,
       {
           {"BUTTON", "特殊記号の表示", -1, CHILD | BS_GROUPBOX, 7, 7, 84, 72},
           {"BUTTON", "タブ(&T)", 1000, CHECK, 14, 21, 36, 10},
           {"BUTTON", "改行(&L)", 1001, CHECK, 14, 35, 38, 10},
           {"BUTTON", "ファイルの終わり(&E)", 1002, CHECK, 14, 49, 74, 10},
           {"BUTTON", "全角の空白(&S)", 1003, CHECK, 14, 63, 59, 10},
           {"BUTTON", "色(&C)...", 1006, PUSH, 58, 25, 26, 14},
           {"BUTTON", "折り返し(&W)", 1012, CHECK, 100, 21, 60, 10},
           {"STATIC", "タブの桁数(&B):", -1, LABEL, 96, 68, 49, 8},
           {"EDIT", "", 1004, NUMBER_BOX, 145, 65, 25, 14},
           {"msctls_updown32", "", 1005, CHILD | kUpDownStyle, 170, 65, 9, 14},
           {"BUTTON", "キャプションのファイル名をフルパスで表示する(&F)", 1011, CHECK, 10, 90, 170, 10},
       }},
      {IDD_JUMP,
       "ジャンプ",
       DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
       149,
       45,
       {
           {"STATIC", "行番号(&L):", -1, LABEL, 5, 13, 35, 8},
           {"EDIT", "", 1007, NUMBER_BOX | ES_AUTOHSCROLL, 45, 10, 35, 14},
           {"BUTTON", "OK", IDOK, DEFPUSH, 90, 5, 50, 14},
           {"BUTTON", "キャンセル", IDCANCEL, PUSH, 90, 22, 50, 14},
       }},
      {IDD_OPTIONS_BEHAVIOUR,
       "動作",
       DS_SETFONT | WS_CHILD | WS_CAPTION,
       187,
       85,
       {
           {"BUTTON", "自動インデント(&I)", 1008, CHECK, 10, 10, 164, 10},
           {"BUTTON", "改行したとき前の行の行末の空白を削除する(&D)", 1009, CHECK, 10, 25, 164, 10},
           {"BUTTON", "起動時に日本語入力システムをオンにする(&O)", 1010, CHECK, 10, 40, 164, 10},
       }},
  };
  return dialogs;
}

TEST(DialogResource, FramesAndEveryControl) {
  for (const Dialog& want : ExpectedDialogs()) {
    SCOPED_TRACE("dialog " + std::to_string(want.id));
    const ResDialog* d = FindDialogResource(want.id);
    ASSERT_NE(d, nullptr);
    // The table holds CP932 bytes and this source UTF-8, so the expected text is converted first.
    // Making std::string objects compares the contents, not the pointers.
    EXPECT_EQ(std::string(d->caption), Cp932(want.caption));
    EXPECT_EQ(d->style, want.style);
    EXPECT_EQ(d->exStyle, 0u);
    EXPECT_EQ(std::string(d->fontName), Cp932(kFont));
    EXPECT_EQ(d->pointSize, 9);
    EXPECT_EQ(d->x, 0);
    EXPECT_EQ(d->y, 0);
    EXPECT_EQ(d->cx, want.cx);
    EXPECT_EQ(d->cy, want.cy);
    // Fatal, since the loop below indexes the expected controls with the stored count.
    ASSERT_EQ(d->count, static_cast<int>(want.controls.size()));
    for (int i = 0; i < d->count; ++i) {
      const ResDialogItem& item = d->items[i];
      const Control& c = want.controls[i];
      SCOPED_TRACE("control " + std::to_string(i) + " id " + std::to_string(c.id));
      // This comparison minds case, although Windows itself does not when it looks up a class
      // name.
      EXPECT_STREQ(item.className, c.className);
      EXPECT_EQ(std::string(item.text), Cp932(c.text));
      // An id of -1 must come back as -1; the same 16 bits read as 65535 would fail here.
      EXPECT_EQ(item.id, c.id);
      EXPECT_EQ(item.style, c.style);
      EXPECT_EQ(item.exStyle, 0u);
      EXPECT_EQ(item.x, c.x);
      EXPECT_EQ(item.y, c.y);
      EXPECT_EQ(item.cx, c.cx);
      EXPECT_EQ(item.cy, c.cy);
    }
  }
}

// The up-down control takes the control created just before it as its buddy.
TEST(DialogResource, TabWidthUpDownFollowsItsEditBox) {
  const ResDialog* d = FindDialogResource(IDD_OPTIONS_DISPLAY);
  ASSERT_NE(d, nullptr);
  int updown = -1;
  for (int i = 0; i < d->count; ++i) {
    if (d->items[i].id == IDC_TAB_COUNT_UPDOWN) updown = i;
  }
  // One check for two cases: -1 means the control was not found, and 0 would leave no item before
  // it to read below.
  ASSERT_GT(updown, 0);
  EXPECT_EQ(d->items[updown - 1].id, IDC_TAB_COUNT);
  EXPECT_STREQ(d->items[updown - 1].className, "EDIT");
}

// Controls must lie inside their dialog, or part of them cannot be seen or clicked.
TEST(DialogResource, ControlsLieInsideTheirDialog) {
  for (int id : {IDD_ABOUT, IDD_OPTIONS_DISPLAY, IDD_JUMP, IDD_OPTIONS_BEHAVIOUR}) {
    const ResDialog* d = FindDialogResource(id);
    ASSERT_NE(d, nullptr);
    for (int i = 0; i < d->count; ++i) {
      const ResDialogItem& item = d->items[i];
      EXPECT_GE(item.x, 0) << id << "/" << item.id;
      EXPECT_GE(item.y, 0) << id << "/" << item.id;
      // The shorts are added as int, so a large sum cannot wrap round and pass. Touching the edge
      // is allowed. The path check box of the display page gives 10 + 170 = 180 against a width of
      // 187.
      EXPECT_LE(item.x + item.cx, d->cx) << id << "/" << item.id;
      EXPECT_LE(item.y + item.cy, d->cy) << id << "/" << item.id;
    }
  }
}

TEST(DialogResource, NoOtherDialogs) {
  // 101, 103, 104 and 107 are ids of the menu, the accelerator table and the two icons, which a
  // dialog lookup must not return.
  for (int id : {100, 101, 103, 104, 107, 110}) {
    EXPECT_EQ(FindDialogResource(id), nullptr) << id;
  }
}

}  // namespace
