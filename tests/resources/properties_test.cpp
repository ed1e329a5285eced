// What holds for every entry of the compiled resources, whatever the script says
// entry by entry: every text is CP932, every shortcut and every menu command names
// a command once, and the ids inside a dialog do not repeat.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/core/cp932_convert.h"
#include "platform/core/resource_tables.h"
#include "platform/win32.h"
#include "resources/resource.h"

namespace {

// Sweeps the resource tables for rules that hold whatever the entries are, so most additions need
// no change here. Two helpers gather the dialogs, by trying ids 1 to 999, and the command ids of
// the menu. The tests decode the texts, look for repeats by inserting into a set, and match
// shortcuts with menu commands. A null text ends this helper but not the test that called it.
void ExpectCp932(const char* text, const std::string& where) {
  ASSERT_NE(text, nullptr) << where;
  std::string utf8;
  size_t bad = 0;
  EXPECT_TRUE(Cp932ToUtf8(text, &utf8, &bad)) << where << ": no CP932 at byte " << bad;
}

std::vector<const ResDialog*> AllDialogs() {
  std::vector<const ResDialog*> dialogs;
  for (int id = 1; id < 1000; ++id) {
    if (const ResDialog* dialog = FindDialogResource(id)) dialogs.push_back(dialog);
  }
  return dialogs;
}

std::set<UINT> MenuCommands() {
  std::set<UINT> commands;
  const ResMenu* menu = FindMenuResource(IDR_MENU);
  // Without a menu the result is an empty set, and the shortcut test then fails at its first
  // entry.
  for (int i = 0; menu != nullptr && i < menu->count; ++i) {
    if (menu->items[i].id != 0) commands.insert(menu->items[i].id);
  }
  return commands;
}

TEST(ResourceProperties, EveryTextIsCp932) {
  const ResMenu* menu = FindMenuResource(IDR_MENU);
  ASSERT_NE(menu, nullptr);
  for (int i = 0; i < menu->count; ++i) {
    // Only separators are passed over. Pop-ups also have id 0, but their text is shown and has to
    // decode.
    if (!(menu->items[i].flags & MF_SEPARATOR)) ExpectCp932(menu->items[i].text, "menu item " + std::to_string(i));
  }
  int strings = 0;
  // The counter must be wider than 16 bits: a WORD would go from 0xFFFF back to 0 and the loop
  // would not end.
  for (UINT id = 0; id <= 0xFFFF; ++id) {
    if (const ResString* entry = FindStringResource(id)) {
      ++strings;
      ExpectCp932(entry->text, "string " + std::to_string(id));
    }
  }
  // Guards against a pass in which no string was looked at.
  EXPECT_GT(strings, 0);
  const std::vector<const ResDialog*> dialogs = AllDialogs();
  EXPECT_FALSE(dialogs.empty());
  for (const ResDialog* dialog : dialogs) {
    const std::string name = "dialog " + std::to_string(dialog->id);
    ExpectCp932(dialog->caption, name);
    ExpectCp932(dialog->fontName, name + " font");
    for (int i = 0; i < dialog->count; ++i) ExpectCp932(dialog->items[i].text, name + " item " + std::to_string(i));
  }
}

TEST(ResourceProperties, EveryMenuCommandIsThereOnce) {
  const ResMenu* menu = FindMenuResource(IDR_MENU);
  ASSERT_NE(menu, nullptr);
  std::set<UINT> seen;
  for (int i = 0; i < menu->count; ++i) {
    const ResMenuItem& item = menu->items[i];
    if (item.id == 0) continue;
    EXPECT_TRUE(seen.insert(item.id).second) << "command " << item.id << " twice";
  }
}

TEST(ResourceProperties, EveryShortcutNamesAMenuCommand) {
  const ResAccelTable* table = FindAccelResource(IDR_ACCEL);
  ASSERT_NE(table, nullptr);
  const std::set<UINT> commands = MenuCommands();
  // Modifiers and key form the pair, so Delete and Shift+Delete are different entries. A command
  // may come twice, as 40008 does with Ctrl+X and Shift+Delete.
  std::set<std::pair<BYTE, WORD>> keys;
  for (int i = 0; i < table->count; ++i) {
    const ResAccel& entry = table->entries[i];
    EXPECT_TRUE(commands.count(entry.cmd)) << "shortcut " << i << " names no menu command: " << entry.cmd;
    EXPECT_TRUE(keys.insert({entry.fVirt, entry.key}).second) << "shortcut " << i << " repeats a key";
  }
}

TEST(ResourceProperties, NoIdRepeatsInsideADialog) {
  for (const ResDialog* dialog : AllDialogs()) {
    std::set<int> ids;
    for (int i = 0; i < dialog->count; ++i) {
      // -1 and 0xFFFF are the same 16 bits read as signed and as unsigned, so both forms are
      // passed over.
      const int id = dialog->items[i].id;
      // Static texts share the one id that no code addresses.
      if (id == -1 || id == 0xFFFF) continue;
      EXPECT_TRUE(ids.insert(id).second) << "dialog " << dialog->id << " item " << i << " repeats id " << id;
    }
  }
}

}  // namespace
