/*
 * Stores registry values of chosen types and bytes, loads them into the global settings, and
 * checks what was taken; the saving half fills settings, saves, and reads the key back. A refused
 * value shows only as the default left standing, so tests that try several stored values call
 * ResetSettingsToDefaults before each further load, or an earlier result would pass for the new
 * one. Loading can also set viewState.viewFont and settings.toolButtons, which stay null when
 * nothing usable was stored.
 */
#include <cstring>
#include <string>
#include <vector>

#include "tests/settings/registry_fixture.h"
#include "view/view_state.h"

namespace {

// Takes ints so that rows can mix numbers such as 0xFF with characters such as '8' without casts;
// each keeps only its low eight bits. An empty list gives an empty value.
std::vector<BYTE> Bytes(std::initializer_list<int> values) {
  std::vector<BYTE> bytes;
  for (int v : values) bytes.push_back(static_cast<BYTE>(v));
  return bytes;
}

// Cuts or pads the 60-byte font record to size: 59 loses the last byte of the face name, 61 gains
// one 'x' after the record. For size 0 nothing is copied, as data() of an empty vector may be
// null.
std::vector<BYTE> FontBytes(const LOGFONTA& font, size_t size) {
  std::vector<BYTE> bytes(size, 'x');
  if (size > 0) std::memcpy(bytes.data(), &font, size < sizeof font ? size : sizeof font);
  return bytes;
}

LOGFONTA SampleFont() {
  // Zeroing first gives the bytes behind the face name's terminator a fixed value, which the
  // memcmp checks on whole fonts rely on.
  LOGFONTA font = {};
  font.lfHeight = -16;
  font.lfWeight = 700;
  font.lfCharSet = 128;
  std::strcpy(font.lfFaceName, "IPAGothic");
  return font;
}

using SettingsLoad = RegistrySettingsTest;

TEST_F(SettingsLoad, WithoutKeyEveryFieldKeepsItsDefault) {
  // 0 reports that there was no key; a key holding a single value is enough for 1.
  EXPECT_EQ(LoadSettings(), 0);
  EXPECT_EQ(settings.tabCount, 4);
  EXPECT_EQ(settings.showTab, 1);
  EXPECT_EQ(settings.showDbsp, 1);
  EXPECT_EQ(settings.showCrlf, 1);
  EXPECT_EQ(settings.showEof, 1);
  EXPECT_EQ(settings.markColor, 0x00C0C0C0u);
  EXPECT_EQ(settings.toolStrings, 0);
  EXPECT_EQ(settings.largeIcons, 0);
  EXPECT_EQ(settings.showToolBar, 1);
  EXPECT_EQ(settings.toolButtons, nullptr);
  EXPECT_EQ(settings.showStatusBar, 1);
  EXPECT_EQ(settings.autoIndent, 0);
  EXPECT_EQ(settings.autoDeleteSpaces, 0);
  EXPECT_EQ(settings.autoImOpen, 0);
  EXPECT_EQ(settings.fullPathName, 0);
  EXPECT_EQ(viewState.viewFont, nullptr);
}

TEST_F(SettingsLoad, KeyWithOnlyTabCountChangesOnlyTheTabWidth) {
  StoreDword("tab count", 8);
  EXPECT_EQ(LoadSettings(), 1);
  Settings expected = DefaultSettings();
  expected.tabCount = 8;
  // Comparing the raw bytes of the record catches a change in a field that nobody thought to list.
  EXPECT_EQ(std::memcmp(&settings, &expected, sizeof settings), 0);
  EXPECT_EQ(viewState.viewFont, nullptr);
}

struct DwordCase {
  const char* name;
  DWORD type;
  std::vector<BYTE> bytes;
  // A pointer to member, so that each row can name the int it checks and one loop serves them all.
  int Settings::*field;
  int expected;
};

TEST_F(SettingsLoad, FourByteValuesAreTakenOnlyWithTheirTypeSizeAndRange) {
  // Bytes are little-endian. Tab counts are pulled into 1 to 16: 200 becomes 16, and four 0xFF
  // bytes become 1, so they count as -1 and not as a huge unsigned number. A wrong type or size
  // leaves the default 4. Flags accept just 0 and 1: 0x01000001 leaves auto indent at 0, and 5
  // leaves show TAB at its default 1.
  const DwordCase cases[] = {
      {"tab count", REG_DWORD, Bytes({0, 0, 0, 0}), &Settings::tabCount, 1},
      {"tab count", REG_DWORD, Bytes({200, 0, 0, 0}), &Settings::tabCount, 16},
      {"tab count", REG_DWORD, Bytes({0xFF, 0xFF, 0xFF, 0xFF}), &Settings::tabCount, 1},
      {"tab count", REG_DWORD, Bytes({16, 0, 0, 0}), &Settings::tabCount, 16},
      {"tab count", REG_BINARY, Bytes({8, 0, 0, 0}), &Settings::tabCount, 4},
      {"tab count", REG_DWORD, Bytes({8, 0}), &Settings::tabCount, 4},
      {"tab count", REG_DWORD, Bytes({8, 0, 0, 0, 0, 0, 0, 0}), &Settings::tabCount, 4},
      {"tab count", REG_SZ, Bytes({'8', 0, 0, 0}), &Settings::tabCount, 4},
      {"show TAB", REG_DWORD, Bytes({0, 0, 0, 0}), &Settings::showTab, 0},
      {"show TAB", REG_DWORD, Bytes({5, 0, 0, 0}), &Settings::showTab, 1},
      {"auto indent", REG_DWORD, Bytes({1, 0, 0, 0}), &Settings::autoIndent, 1},
      {"auto indent", REG_DWORD, Bytes({1, 0, 0, 1}), &Settings::autoIndent, 0},
      {"full path name", REG_DWORD, Bytes({1, 0, 0, 0}), &Settings::fullPathName, 1},
      {"wrap lines", REG_DWORD, Bytes({1, 0, 0, 0}), &Settings::wrapLines, 1},
      {"regular expression", REG_DWORD, Bytes({1, 0, 0, 0}), &Settings::regexSearch, 1},
      {"regular expression", REG_DWORD, Bytes({2, 0, 0, 0}), &Settings::regexSearch, 0},
      {"regular expression", REG_BINARY, Bytes({1, 0, 0, 0}), &Settings::regexSearch, 0},
      {"show status bar", REG_DWORD, Bytes({0, 0, 0, 0}), &Settings::showStatusBar, 0},
  };
  for (const DwordCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " size " + std::to_string(c.bytes.size()));
    ResetSettingsToDefaults();
    StoreValue(c.name, c.type, c.bytes);
    LoadSettings();
    EXPECT_EQ(settings.*c.field, c.expected);
  }
}

TEST_F(SettingsLoad, MarkColourIsTakenOnlyAsAColourReference) {
  StoreDword("cc color", 0x00123456);
  LoadSettings();
  EXPECT_EQ(settings.markColor, 0x00123456u);
  ResetSettingsToDefaults();
  // A colour reference has a zero top byte. This value is refused whole, not masked down to
  // 0x00123456.
  StoreDword("cc color", 0x01123456);
  LoadSettings();
  EXPECT_EQ(settings.markColor, 0x00C0C0C0u);
}

TEST_F(SettingsLoad, FontIsTakenWhenExactlySixtyBytesAndMakesTheViewFont) {
  StoreValue("logfont", REG_BINARY, FontBytes(SampleFont(), 60));
  LoadSettings();
  LOGFONTA expected = SampleFont();
  EXPECT_EQ(std::memcmp(&settings.logFont, &expected, 60), 0);
  EXPECT_NE(viewState.viewFont, nullptr);
}

TEST_F(SettingsLoad, FontOfAnotherSizeIsIgnored) {
  // Empty, one byte short, one byte long and twice the size. All but the empty one still carry the
  // face name, so an empty lfFaceName shows that nothing was copied in part.
  for (size_t size : {0, 59, 61, 120}) {
    SCOPED_TRACE(size);
    ResetSettingsToDefaults();
    StoreValue("logfont", REG_BINARY, FontBytes(SampleFont(), size));
    LoadSettings();
    EXPECT_EQ(settings.logFont.lfFaceName[0], '\0');
    EXPECT_EQ(viewState.viewFont, nullptr);
  }
}

TEST_F(SettingsLoad, FaceNameIsAlwaysTerminatedWithinItsField) {
  LOGFONTA font = SampleFont();
  // Fills all 32 bytes and leaves no terminator. The load must give up the last byte for a NUL,
  // hence 31 characters.
  std::memset(font.lfFaceName, 'A', sizeof font.lfFaceName);
  StoreValue("logfont", REG_BINARY, FontBytes(font, 60));
  LoadSettings();
  EXPECT_EQ(std::strlen(settings.logFont.lfFaceName), 31u);
}

struct LayoutCase {
  std::vector<BYTE> stored;
  bool taken;
  // Buttons before the 0xFF terminator; looked at only when taken is true.
  int count;
};

TEST_F(SettingsLoad, ToolBarLayoutIsTakenOnlyWhenEveryPositionNamesAButton) {
  // Positions hold button numbers 0 to 13, and repeats are allowed, as 3 shows. One bad number, 14
  // or 0xFE, drops the whole layout. A lone 0xFF is a valid layout of no buttons and gives a
  // non-null pointer, while an empty value gives null.
  const LayoutCase cases[] = {
      {Bytes({0, 1, 2, 3, 4, 5, 6, 3, 8, 9, 3, 11, 0xFF}), true, 12},
      {Bytes({13, 0xFF}), true, 1},
      {Bytes({0xFF}), true, 0},  // the user emptied the bar
      {Bytes({}), false, 0},
      {Bytes({0, 14, 0xFF}), false, 0},
      {Bytes({0, 1, 0xFE, 0xFF}), false, 0},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.stored.size());
    ResetSettingsToDefaults();
    StoreValue("tool buttons", REG_BINARY, c.stored);
    LoadSettings();
    if (!c.taken) {
      EXPECT_EQ(settings.toolButtons, nullptr);
      continue;
    }
    ASSERT_NE(settings.toolButtons, nullptr);
    EXPECT_EQ(settings.toolButtonCount, c.count);
    // The compared length includes the terminator, so the loaded buffer holds toolButtonCount + 1
    // bytes.
    EXPECT_EQ(std::memcmp(settings.toolButtons, c.stored.data(), c.stored.size()), 0);
  }
}

TEST_F(SettingsLoad, LayoutWithoutItsTerminatorGetsOne) {
  StoreValue("tool buttons", REG_BINARY, Bytes({0, 1, 2}));
  LoadSettings();
  ASSERT_NE(settings.toolButtons, nullptr);
  // The terminator takes the place of the last stored byte: 0, 1, 2 becomes 0, 1, 0xFF, which
  // leaves two buttons.
  EXPECT_EQ(settings.toolButtonCount, 2);
  EXPECT_EQ(settings.toolButtons[2], 0xFF);
}

using SettingsSave = RegistrySettingsTest;

TEST_F(SettingsSave, WritesAllSeventeenValuesWithTheirTypesAndSizes) {
  settings.toolButtons = static_cast<BYTE*>(std::malloc(3));
  settings.toolButtons[0] = 0;
  settings.toolButtons[1] = 3;
  settings.toolButtons[2] = 0xFF;
  settings.toolButtonCount = 2;
  ASSERT_EQ(SaveSettings(), 1);
  // Saving leaves the pointer null, so code that still needs the layout afterwards has to load it
  // again.
  EXPECT_EQ(settings.toolButtons, nullptr);

  struct Expected {
    const char* name;
    DWORD type;
    size_t size;
  };
  // Rows stand in the order in which the values are enumerated, so a new value must be added at
  // its right place, and the end index 18 below raised with it.
  const Expected expected[] = {
      {"logfont", REG_BINARY, 60},        {"tab count", REG_DWORD, 4},
      {"show TAB", REG_DWORD, 4},         {"show DBSP", REG_DWORD, 4},
      {"show CRLF", REG_DWORD, 4},        {"show EOF", REG_DWORD, 4},
      {"cc color", REG_DWORD, 4},         {"tool strings", REG_DWORD, 4},
      {"large icons", REG_DWORD, 4},      {"show tool bar", REG_DWORD, 4},
      {"tool buttons", REG_BINARY, 3},    {"show status bar", REG_DWORD, 4},
      {"auto indent", REG_DWORD, 4},      {"auto delete spaces", REG_DWORD, 4},
      {"auto im open", REG_DWORD, 4},     {"full path name", REG_DWORD, 4},
      {"wrap lines", REG_DWORD, 4},
      {"regular expression", REG_DWORD, 4},
  };
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKeyPath, 0, KEY_READ, &key), ERROR_SUCCESS);
  for (DWORD i = 0;; i++) {
    char name[64];
    // RegEnumValueA overwrites nameSize with the length of the name, so it has to be set to the
    // full buffer again for each value.
    DWORD nameSize = sizeof name;
    DWORD type = 0;
    DWORD size = 0;
    LONG result = RegEnumValueA(key, i, name, &nameSize, nullptr, &type, nullptr, &size);
    // Asking once past the last row proves that no further value was written. The loop must leave
    // here, since expected[18] does not exist.
    if (i == 18) {
      EXPECT_EQ(result, ERROR_NO_MORE_ITEMS);
      break;
    }
    ASSERT_EQ(result, ERROR_SUCCESS);
    EXPECT_STREQ(name, expected[i].name);
    EXPECT_EQ(type, expected[i].type) << name;
    EXPECT_EQ(size, expected[i].size) << name;
  }
  RegCloseKey(key);
}

// A null toolButtons means that no layout is known, which differs from an empty one, so saving
// must not touch the stored value.
TEST_F(SettingsSave, WithoutALayoutTheStoredOneIsKept) {
  StoreValue("tool buttons", REG_BINARY, Bytes({4, 0xFF}));
  ASSERT_EQ(SaveSettings(), 1);
  DWORD type = 0;
  std::vector<BYTE> bytes;
  ASSERT_TRUE(ReadValue("tool buttons", &type, &bytes));
  EXPECT_EQ(bytes, Bytes({4, 0xFF}));
}

TEST_F(SettingsSave, SavedRecordLoadsBackUnchanged) {
  settings.logFont = SampleFont();
  settings.tabCount = 7;
  settings.showDbsp = 0;
  settings.markColor = 0x00102030;
  settings.largeIcons = 1;
  settings.autoDeleteSpaces = 1;
  settings.fullPathName = 1;
  settings.regexSearch = 1;
  Settings saved = settings;
  ASSERT_EQ(SaveSettings(), 1);
  // This clears the settings in memory but not the store, so the equal bytes below can come only
  // from the registry.
  ResetSettingsToDefaults();
  ASSERT_EQ(LoadSettings(), 1);
  // The byte comparison works because no layout is set: toolButtons is null on both sides, where
  // two loaded buffers would differ in address.
  EXPECT_EQ(std::memcmp(&settings, &saved, sizeof settings), 0);
}

}  // namespace
