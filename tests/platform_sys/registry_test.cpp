/*
 * Checks the registry calls as a program sees them: typed values, the in-and-out size parameter,
 * access rights, key creation and deletion, and listing. Each test works on a store file in its
 * own fixture's folder, opens keys through handles and must close them itself. Values are written
 * through one handle and often read back through another, and the first test also resets the store
 * path in between so that they come from the file.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win32_registry.h"
#include "sys_test_folder.h"

namespace {

const char kKey[] = "SOFTWARE\\velmor\\ruvo";

class Registry : public ::testing::Test {
 protected:
  void SetUp() override { SetRegistryStorePath((folder / "registry").c_str()); }
  void TearDown() override {
    SetRegistryStorePath(nullptr);
    // Discards a pending report, which would otherwise show up in a later test of this process.
    TakeRegistryStoreReport();
  }

  // A failure is recorded but does not stop the test, and the caller then gets the null handle.
  // The caller closes the key.
  HKEY Create(const char* path = kKey, REGSAM access = KEY_READ | KEY_WRITE) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    return key;
  }

  TestFolder folder;
};

TEST_F(Registry, EachTypeRoundTripsThroughTheFile) {
  HKEY key = Create();
  DWORD tab = 8;
  unsigned char logfont[60];
  // Multiples of 37 cut to a byte: i = 7 gives 259, stored as 3. Since 37 is odd, all 60 bytes
  // differ, so a swapped or lost byte shows.
  for (int i = 0; i < 60; ++i) logfont[i] = static_cast<unsigned char>(i * 37);
  const char path[] = "C:\\\x95\x5C\\%\"[]\x81";  // every escaped kind of byte
  ASSERT_EQ(RegSetValueExA(key, "tab count", 0, REG_DWORD, reinterpret_cast<BYTE*>(&tab), 4), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(key, "logfont", 0, REG_BINARY, logfont, 60), ERROR_SUCCESS);
  // sizeof counts the closing NUL, and the store keeps it as part of the data. The text before it
  // ends in a lone lead byte, 0x81.
  ASSERT_EQ(RegSetValueExA(key, "file 0", 0, REG_SZ, reinterpret_cast<const BYTE*>(path), sizeof path),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(key, "empty", 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1), ERROR_SUCCESS);
  // Three bytes are too few for a REG_DWORD, yet type and size must come back as given, not padded
  // to 4.
  ASSERT_EQ(RegSetValueExA(key, "odd dword", 0, REG_DWORD, logfont, 3), ERROR_SUCCESS);
  RegCloseKey(key);

  // A second look through a fresh cache, as another editor would read it.
  SetRegistryStorePath((folder / "registry").c_str());
  // Spelled in another case than it was created with, since key names ignore case.
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "software\\VELMOR\\Ruvo", 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD type = 0;
  DWORD value = 0;
  // Holds the buffer's room on the way in and the value's size on the way out, so it is set again
  // before each query.
  DWORD size = 4;
  ASSERT_EQ(RegQueryValueExA(key, "TAB COUNT", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(value, 8u);
  unsigned char font[60] = {};
  size = 60;
  ASSERT_EQ(RegQueryValueExA(key, "logfont", nullptr, nullptr, font, &size), ERROR_SUCCESS);
  EXPECT_EQ(std::memcmp(font, logfont, 60), 0);
  char text[260];
  size = sizeof text;
  ASSERT_EQ(RegQueryValueExA(key, "file 0", nullptr, &type, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(size, sizeof path);
  EXPECT_EQ(std::memcmp(text, path, sizeof path), 0);
  size = sizeof text;
  ASSERT_EQ(RegQueryValueExA(key, "empty", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
  // An empty string still has one byte, its NUL.
  EXPECT_EQ(size, 1u);
  size = sizeof text;
  ASSERT_EQ(RegQueryValueExA(key, "odd dword", nullptr, &type, reinterpret_cast<BYTE*>(text), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(size, 3u);
  RegCloseKey(key);
  EXPECT_EQ(TakeRegistryStoreReport(), nullptr);
}

TEST_F(Registry, QuerySizeRules) {
  HKEY key = Create();
  const BYTE bytes[5] = {1, 2, 3, 4, 5};
  ASSERT_EQ(RegSetValueExA(key, "tool buttons", 0, REG_BINARY, bytes, 5), ERROR_SUCCESS);

  DWORD size = 0;
  // A null buffer asks for the size only, and that counts as success.
  EXPECT_EQ(RegQueryValueExA(key, "tool buttons", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 5u);

  BYTE small[4] = {9, 9, 9, 9};
  size = 4;
  // With a buffer that is too small the call fails but still gives the size needed, 5, so a caller
  // can allocate and ask again.
  EXPECT_EQ(RegQueryValueExA(key, "tool buttons", nullptr, nullptr, small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(small[0], 9);  // nothing copied

  BYTE exact[5] = {};
  size = 5;
  EXPECT_EQ(RegQueryValueExA(key, "tool buttons", nullptr, nullptr, exact, &size), ERROR_SUCCESS);
  EXPECT_EQ(exact[4], 5);

  size = 4;
  EXPECT_EQ(RegQueryValueExA(key, "missing", nullptr, nullptr, small, &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

TEST_F(Registry, KeysAndAccess) {
  HKEY key = nullptr;
  // Opening never creates the key, unlike RegCreateKeyExA below.
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);

  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\velmor\\ruvo\\most recently used", 0, nullptr,
                            REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  RegCloseKey(key);
  // The parents came into being with it.
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\velmor", 0, KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  // Creating the nested key also made this one, so it is reported as existing although no call has
  // named it before.
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  RegCloseKey(key);

  HKEY readOnly = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &readOnly), ERROR_SUCCESS);
  DWORD one = 1;
  // The rights asked for at opening decide, not the key: the same key was opened for writing just
  // above.
  EXPECT_EQ(RegSetValueExA(readOnly, "x", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4), ERROR_ACCESS_DENIED);
  RegCloseKey(readOnly);
  // The handle ended with the first close.
  EXPECT_EQ(RegCloseKey(readOnly), ERROR_INVALID_HANDLE);

  // Deletion does not reach down, so the subkey has to go first and then its parent can follow.
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, kKey), ERROR_ACCESS_DENIED);  // it has a subkey
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "software\\velmor\\ruvo\\MOST RECENTLY USED"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, kKey), ERROR_SUCCESS);
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

TEST_F(Registry, TrailByteIsNoSeparatorAndNotFolded) {
  // 表 ends in 0x5C; ア (0x83 0x41) and ヂ (0x83 0x61) differ only in a trail byte.
  HKEY key = Create("SOFTWARE\\\x95\x5C");
  DWORD a = 1, b = 2;
  ASSERT_EQ(RegSetValueExA(key, "\x83\x41", 0, REG_DWORD, reinterpret_cast<BYTE*>(&a), 4), ERROR_SUCCESS);
  // Folding 0x61 to 0x41 would make this the same name as the one above, and the value read below
  // would be 2 instead of 1.
  ASSERT_EQ(RegSetValueExA(key, "\x83\x61", 0, REG_DWORD, reinterpret_cast<BYTE*>(&b), 4), ERROR_SUCCESS);
  RegCloseKey(key);
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "software\\\x95\x5C", 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD value = 0, size = 4;
  ASSERT_EQ(RegQueryValueExA(key, "\x83\x41", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(value, 1u);
  RegCloseKey(key);
  // Both bytes of the character are escaped in the file, as a percent sign and two lower-case hex
  // digits, so no bare backslash ends the name.
  EXPECT_NE(folder.Read("registry").find("[SOFTWARE\\%95%5c]"), std::string::npos);
}

TEST_F(Registry, DeleteAndEnumerateValues) {
  HKEY key = Create();
  DWORD n = 0;
  // Stores b = 0, a = 1 and c = 2, out of alphabetical order, so that listing by insertion can be
  // told from listing by name.
  for (const char* name : {"b", "a", "c"}) {
    ASSERT_EQ(RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<BYTE*>(&n), 4), ERROR_SUCCESS);
    ++n;
  }
  // Value names ignore case here too, and the second attempt shows that the value is really gone.
  EXPECT_EQ(RegDeleteValueA(key, "A"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueA(key, "a"), ERROR_FILE_NOT_FOUND);
  char name[8];
  DWORD nameSize = sizeof name;
  DWORD value = 0, size = 4, type = 0;
  // With a deleted, b is at index 0 and c has moved up to index 1, still holding its value 2.
  ASSERT_EQ(RegEnumValueA(key, 1, name, &nameSize, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(name, "c");
  // The size went in as the room including the NUL, 8, and comes out as the length without it.
  EXPECT_EQ(nameSize, 1u);
  EXPECT_EQ(value, 2u);
  // The call before left 1 here, which would be too little room for the next one.
  nameSize = sizeof name;
  // Two values remain, so index 2 is the first past the end, which is how a listing loop knows to
  // stop.
  EXPECT_EQ(RegEnumValueA(key, 2, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  RegCloseKey(key);
}

}  // namespace
