/*
 * Checks how key messages become WM_COMMAND through accelerator tables, both built by hand and
 * loaded from the resources. The fixture makes a main window with a child and a table of five
 * entries; a test sets the key state, translates a message addressed to the child and looks in the
 * shared message record for what arrived. That record and the key state outlive a single case, so
 * they are reset between cases and tests.
 */
#include <gtest/gtest.h>

#include "platform/headless/headless_window.h"
#include "platform/win32.h"
#include "resources/resource.h"
#include "tests/platform_ui/recording_window.h"

namespace {

struct KeyCase {
  WPARAM key;
  bool shift, control, alt;
  UINT message;
  WORD expected;  // 0: no command
};

class Accelerators : public ::testing::Test {
 protected:
  void SetUp() override {
    main_ = MakeRecordingWindow();
    child_ = MakeRecordingWindow(WS_CHILD | WS_VISIBLE, main_, 4);
    ACCEL entries[] = {
        {FVIRTKEY | FNOINVERT | FCONTROL, 'A', 40012},
        {FVIRTKEY | FNOINVERT, VK_DELETE, 40011},
        {FVIRTKEY | FNOINVERT | FSHIFT, VK_DELETE, 40008},
        {FVIRTKEY | FNOINVERT | FALT, VK_BACK, 40006},
        {FVIRTKEY | FNOINVERT | FCONTROL | FSHIFT, 'T', 40100},
    };
    table_ = CreateAcceleratorTableA(entries, 5);
    // Creating the windows may have left messages in the record, and the tests count from zero.
    ReceivedMessages().clear();
  }
  void TearDown() override {
    ReleaseAllKeys();
    DestroyAcceleratorTable(table_);
    DestroyWindow(main_);
  }

  HWND main_ = nullptr;
  HWND child_ = nullptr;
  HACCEL table_ = nullptr;
};

TEST_F(Accelerators, ExactModifiersMatchWhicheverChildHasTheFocus) {
  const KeyCase cases[] = {
      {'A', false, true, false, WM_KEYDOWN, 40012},
      {'A', false, false, false, WM_KEYDOWN, 0},
      {'A', true, true, false, WM_KEYDOWN, 0},  // an extra Shift is another key
      {VK_DELETE, false, false, false, WM_KEYDOWN, 40011},
      {VK_DELETE, true, false, false, WM_KEYDOWN, 40008},
      {VK_BACK, false, false, true, WM_SYSKEYDOWN, 40006},
      {'T', true, true, false, WM_KEYDOWN, 40100},
      {'T', true, true, false, WM_KEYUP, 0},
      {'Z', false, true, false, WM_KEYDOWN, 0},
  };
  for (const KeyCase& c : cases) {
    // The modifiers are taken from the key state and not from the message, so all three are set
    // for every case, including those that must be up.
    SetKeyDown(VK_SHIFT, c.shift);
    SetKeyDown(VK_CONTROL, c.control);
    SetKeyDown(VK_MENU, c.alt);
    ReceivedMessages().clear();
    // Bit 29 of lParam is the context code, which is set while Alt is held.
    MSG message{child_, c.message, c.key, c.alt ? (1 << 29) : 0, 0, {0, 0}};
    int translated = TranslateAcceleratorA(main_, table_, &message);
    std::vector<Received> commands = ReceivedOf(WM_COMMAND);
    if (c.expected == 0) {
      EXPECT_EQ(translated, 0) << "key " << c.key;
      EXPECT_TRUE(commands.empty()) << "key " << c.key;
      continue;
    }
    EXPECT_NE(translated, 0) << "key " << c.key;
    ASSERT_EQ(commands.size(), 1u) << "key " << c.key;
    EXPECT_EQ(commands[0].window, main_);  // never the child the key was for
    // The high word 1 marks a command that came from an accelerator; a menu would give 0.
    EXPECT_EQ(commands[0].wParam, MAKEWPARAM(c.expected, 1));
  }
}

TEST_F(Accelerators, CopyReportsTheCountAndCopiesInOrder) {
  // A null buffer asks only for the number of entries.
  EXPECT_EQ(CopyAcceleratorTableA(table_, nullptr, 0), 5);
  ACCEL copy[3];
  // Room for three of the five entries gives the first three, so copy[2] is Shift+Delete.
  EXPECT_EQ(CopyAcceleratorTableA(table_, copy, 3), 3);
  EXPECT_EQ(copy[2].key, VK_DELETE);
  EXPECT_EQ(copy[2].cmd, 40008);
  EXPECT_EQ(CopyAcceleratorTableA(nullptr, nullptr, 0), 0);
}

TEST_F(Accelerators, ResourceTableHasTwentyEntriesInStoredOrder) {
  HACCEL loaded = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_ACCEL));
  ASSERT_NE(loaded, nullptr);
  ACCEL entries[20];
  // The count is asserted before the copy because the array holds exactly 20 entries.
  ASSERT_EQ(CopyAcceleratorTableA(loaded, nullptr, 0), 20);
  CopyAcceleratorTableA(loaded, entries, 20);
  EXPECT_EQ(entries[0].key, 'A');
  EXPECT_EQ(entries[0].cmd, IDM_EDIT_SELECT_ALL);
  EXPECT_EQ(entries[0].fVirt, FVIRTKEY | FNOINVERT | FCONTROL);
  EXPECT_EQ(entries[9].cmd, IDM_VIEW_WRAP);
  EXPECT_EQ(entries[19].cmd, IDM_EDIT_UNDO);
  DestroyAcceleratorTable(loaded);
}

TEST_F(Accelerators, DestroyedTableTranslatesNothing) {
  // A table without entries is not created, so the result is null.
  HACCEL gone = CreateAcceleratorTableA(nullptr, 0);
  EXPECT_EQ(gone, nullptr);
  ACCEL one{FVIRTKEY, VK_F3, 40022};
  HACCEL table = CreateAcceleratorTableA(&one, 1);
  EXPECT_TRUE(DestroyAcceleratorTable(table));
  MSG message{child_, WM_KEYDOWN, VK_F3, 0, 0, {0, 0}};
  EXPECT_EQ(TranslateAcceleratorA(main_, table, &message), 0);
}

}  // namespace
