// Accelerator table 103: its entries in stored order, and agreement with the shortcut
// texts the menu shows.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "platform/core/resource_tables.h"
#include "platform/win32.h"
#include "resources/resource.h"

namespace {

// Checks the accelerator table against a written list, entry by entry, and then against the menu.
// For the second check ShortcutText turns an entry back into the words a menu shows, and an item
// passes when one entry has both its command id and its shortcut text. The last test makes sure
// that other ids find no accelerator table.
constexpr BYTE KEY = FVIRTKEY | FNOINVERT;

// Four commands have a second key the menu does not show: 40006 is Ctrl+Z and Alt+Backspace, 40009
// is Ctrl+C and Ctrl+Insert. The check therefore runs from menu to table, not back.
const ResAccel kAccelerators[] = {
    {KEY | FCONTROL, 'A', 40012},      {KEY | FCONTROL, 'C', 40009},
    {KEY | FCONTROL, 'F', 40021},      {KEY | FCONTROL, 'G', 40024},
    {KEY | FCONTROL, 'N', 40001},      {KEY | FCONTROL, 'O', 40002},
    {KEY | FCONTROL, 'R', 40025},      {KEY | FCONTROL, 'S', 40003},
    {KEY | FCONTROL, 'V', 40010},      {KEY | FCONTROL, 'W', 40033},
    {KEY | FALT, VK_BACK, 40006},
    {KEY, VK_DELETE, 40011},           {KEY | FSHIFT, VK_DELETE, 40008},
    {KEY, VK_F3, 40022},               {KEY | FSHIFT, VK_F3, 40023},
    {KEY | FCONTROL, VK_INSERT, 40009}, {KEY | FSHIFT, VK_INSERT, 40010},
    {KEY | FCONTROL, 'X', 40008},      {KEY | FCONTROL, 'Y', 40007},
    {KEY | FCONTROL, 'Z', 40006},
};

TEST(AcceleratorResource, TwentyEntriesInStoredOrder) {
  const ResAccelTable* table = FindAccelResource(IDR_ACCEL);
  ASSERT_NE(table, nullptr);
  // Fatal, because the loop uses the stored count to index the expected list.
  ASSERT_EQ(table->count, static_cast<int>(std::size(kAccelerators)));
  for (int i = 0; i < table->count; ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    EXPECT_EQ(table->entries[i].fVirt, kAccelerators[i].fVirt);
    EXPECT_EQ(table->entries[i].key, kAccelerators[i].key);
    EXPECT_EQ(table->entries[i].cmd, kAccelerators[i].cmd);
  }
}

// The text a menu writes after the tab for an accelerator.
std::string ShortcutText(const ResAccel& a) {
  std::string text;
  if (a.fVirt & FCONTROL) text += "Ctrl+";
  if (a.fVirt & FSHIFT) text += "Shift+";
  if (a.fVirt & FALT) text += "Alt+";
  // Letter keys have their capital's ASCII code as key code, so a cast is enough. The named keys
  // need words: VK_DELETE is 0x2E, which would print as a full stop.
  switch (a.key) {
    case VK_DELETE: return text + "Delete";
    case VK_INSERT: return text + "Insert";
    case VK_BACK: return text + "Backspace";
    case VK_F3: return text + "F3";
    default: return text + static_cast<char>(a.key);
  }
}

TEST(AcceleratorResource, EveryShortcutShownInTheMenuIsInTheTable) {
  const ResMenu* menu = FindMenuResource(IDR_MENU);
  const ResAccelTable* table = FindAccelResource(IDR_ACCEL);
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(table, nullptr);
  int shown = 0;
  for (int i = 0; i < menu->count; ++i) {
    std::string text = menu->items[i].text;
    size_t tab = text.find('\t');
    if (tab == std::string::npos) continue;
    std::string shortcut = text.substr(tab + 1);
    if (shortcut == "Alt+F4") continue;  // the system's own close key
    ++shown;
    bool found = false;
    for (int j = 0; j < table->count; ++j) {
      found |= table->entries[j].cmd == menu->items[i].id && ShortcutText(table->entries[j]) == shortcut;
    }
    EXPECT_TRUE(found) << "no accelerator " << shortcut << " for command " << menu->items[i].id;
  }
  // Twenty entries less the four second keys. The count also stops the test from passing when no
  // item has a tab.
  EXPECT_EQ(shown, 16);
}

TEST(AcceleratorResource, OnlyTable103IsThere) {
  EXPECT_EQ(FindAccelResource(IDR_MENU), nullptr);
  EXPECT_EQ(FindAccelResource(102), nullptr);
}

}  // namespace
