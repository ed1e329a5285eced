/*
 * Checks reading of ini files through the GetPrivateProfile calls. The fixture writes one sample
 * file before each test, and the tests compare lookups in it with the expected text, number or
 * list. Further files cover what the sample cannot: a missing file, one at or over the size limit,
 * things that are not regular files, and a path given in CP932.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/win32_kernel.h"
#include "sys_test_folder.h"

namespace {

// Line endings are mixed on purpose, CRLF at the top and LF below. Command1 appears twice, the
// second time in lower case; InsPos=5 and Later stand only in that copy, so a lookup that returns
// either has searched past the first section.
const char kIni[] =
    "; tools\r\n"
    "[Initialize]\r\n"
    "NumOfCommand = 3\r\n"
    "[Command1]\r\n"
    "  InsMenu=tools  \r\n"
    "InsPos=-1\n"
    "Label=\"  quoted  \"\n"
    "Single='x'\n"
    "Mixed=\"x'\n"
    "Empty=\n"
    "Inline=a ; not a comment\n"
    "Plus=+7\n"
    "Junk=12abc\n"
    "Word=abc\n"
    "noequals\n"
    "Dup=first\n"
    "Dup=second\n"
    "[\x95\x5D]\n"  // a section named by a kanji whose trail byte is ']'
    "K=kanji section\n"
    "[command1]\n"
    "InsPos=5\n"
    "Later=only in the second copy\n";

class Profile : public ::testing::Test {
 protected:
  void SetUp() override { folder.Write("ruvo.ini", kIni); }
  std::string file() const { return folder / "ruvo.ini"; }

  std::string Read(const char* section, const char* key, const char* fallback = "default") {
    char buffer[64];
    DWORD length = GetPrivateProfileStringA(section, key, fallback, buffer, sizeof buffer, file().c_str());
    // The returned count leaves out the closing NUL, so it must equal the length of the text in
    // the buffer.
    EXPECT_EQ(length, std::string(buffer).size());
    return buffer;
  }

  TestFolder folder;
};

TEST_F(Profile, StringRules) {
  const struct {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"Command1", "InsMenu", "tools"},           // blanks trimmed
      {"COMMAND1", "insmenu", "tools"},           // names ignore case
      {" Command1 ", " InsMenu ", "tools"},
      {"Command1", "Label", "  quoted  "},        // quotes removed, inside kept
      {"Command1", "Single", "x"},
      {"Command1", "Mixed", "\"x'"},              // quotes that do not match stay
      {"Command1", "Empty", ""},                  // present but empty: not the default
      {"Command1", "Inline", "a ; not a comment"},
      {"Command1", "Dup", "first"},               // the first key counts
      {"Command1", "Later", "default"},           // the first section counts
      {"Command1", "noequals", "default"},
      {"\x95\x5D", "K", "kanji section"},
      {"Command2", "InsMenu", "default"},         // missing section
      {"Command1", "Missing", "default"},         // missing key
  };
  for (const auto& c : cases) EXPECT_EQ(Read(c.section, c.key), c.expected) << c.section << "/" << c.key;
  // The fallback loses its trailing blanks too, and a null fallback counts as an empty string.
  EXPECT_EQ(Read("Command1", "Missing", "dflt  "), "dflt");
  EXPECT_EQ(Read("Command1", "Missing", nullptr), "");
}

TEST_F(Profile, MissingFileGivesTheDefault) {
  char buffer[16];
  EXPECT_EQ(GetPrivateProfileStringA("Initialize", "NumOfCommand", "none", buffer, sizeof buffer,
                                     (folder / "absent.ini").c_str()),
            4u);
  EXPECT_STREQ(buffer, "none");
  EXPECT_EQ(GetPrivateProfileIntA("Initialize", "NumOfCommand", 0, (folder / "absent.ini").c_str()), 0u);
}

TEST_F(Profile, OnlyARegularFileWithinTheLimitIsRead) {
  std::string line = "[Initialize]\nNumOfCommand=2\n";
  // The padding is one long comment line, so the file is exactly PROFILE_FILE_LIMIT bytes and its
  // count still reads as 2. The next file is one byte longer and is refused as a whole, although
  // its first lines are the same.
  folder.Write("limit.ini", line + std::string(PROFILE_FILE_LIMIT - line.size(), ';'));
  folder.Write("over.ini", line + std::string(PROFILE_FILE_LIMIT - line.size() + 1, ';'));
  ASSERT_EQ(mkfifo((folder / "fifo.ini").c_str(), 0600), 0);
  std::filesystem::create_directory(folder / "folder.ini");
  struct Case {
    std::string path;
    UINT count;
    BOOL refused;
  } cases[] = {{folder / "limit.ini", 2, FALSE}, {folder / "absent.ini", 0, FALSE},
               {folder / "over.ini", 0, TRUE},   {folder / "fifo.ini", 0, TRUE},
               {"/dev/zero", 0, TRUE},           {folder / "folder.ini", 0, TRUE}};
  // Nothing writes the FIFO: a blocking open would never return.
  for (const Case& c : cases) {
    EXPECT_EQ(GetPrivateProfileIntA("Initialize", "NumOfCommand", 0, c.path.c_str()), c.count) << c.path;
    // The count alone cannot tell a missing file from a refused one, since both give 0. This call
    // separates them: absent.ini is not refused.
    EXPECT_EQ(IsProfileFileRefused(c.path.c_str()), c.refused) << c.path;
  }
}

TEST_F(Profile, FileNameIsCp932) {
  // On disk the folder has a UTF-8 name, while the call below gets the same name as 0x95 0x5C. It
  // is found only if the path is converted and the 0x5C is not taken for a separator.
  std::filesystem::create_directory(folder / "\xE8\xA1\xA8");  // 表, trail byte 0x5C
  folder.Write("\xE8\xA1\xA8/ruvo.ini", "[Initialize]\nNumOfCommand=2\n");
  std::string cp932 = folder.path() + "/\x95\x5C/ruvo.ini";
  EXPECT_EQ(GetPrivateProfileIntA("Initialize", "NumOfCommand", 0, cp932.c_str()), 2u);
}

TEST_F(Profile, BufferLimit) {
  // Filled with 'z' so that a missing NUL would show. Of the value "a ; not a comment" three
  // characters fit, and the fourth byte is the terminator.
  char buffer[4] = {'z', 'z', 'z', 'z'};
  EXPECT_EQ(GetPrivateProfileStringA("Command1", "Inline", "", buffer, 4, file().c_str()), 3u);
  EXPECT_EQ(std::string(buffer), "a ;");
  // With a size of zero there is no room even for the NUL, and the count is 0.
  EXPECT_EQ(GetPrivateProfileStringA("Command1", "Inline", "", buffer, 0, file().c_str()), 0u);
}

TEST_F(Profile, Integers) {
  // Negative numbers come back wrapped into UINT, so -1 is 4294967295. A value with no leading
  // digits gives 0 and ignores the fallback, whereas an empty value counts as absent and gives the
  // fallback.
  const struct {
    const char* key;
    int fallback;
    UINT expected;
  } cases[] = {
      {"InsPos", 0, static_cast<UINT>(-1)},
      {"Plus", 0, 7},
      {"Junk", 0, 12},   // leading digits
      {"Word", 5, 0},    // no digits
      {"Empty", 5, 5},   // nothing there
      {"Missing", -3, static_cast<UINT>(-3)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetPrivateProfileIntA("Command1", c.key, c.fallback, file().c_str()), c.expected) << c.key;
  }
  EXPECT_EQ(GetPrivateProfileIntA("initialize", "numofcommand", 0, file().c_str()), 3u);
}

TEST_F(Profile, NullNamesListSectionsAndKeys) {
  char buffer[128];
  DWORD length = GetPrivateProfileStringA("Initialize", nullptr, "", buffer, sizeof buffer, file().c_str());
  // The length counts the name and its own NUL, 12 + 1 = 13, but not the extra NUL that ends the
  // list. Reading length + 1 bytes checks that one as well.
  EXPECT_EQ(std::string(buffer, length + 1), std::string("NumOfCommand\0\0", 14));
  length = GetPrivateProfileStringA(nullptr, nullptr, "", buffer, sizeof buffer, file().c_str());
  // Sections come in file order and a repeated one is listed again: 11 + 9 + 3 + 9 = 32 bytes with
  // their NULs.
  EXPECT_EQ(std::string(buffer, length), std::string("Initialize\0Command1\0\x95\x5D\0command1\0", 32));
  // Cut to fit, ending in two NULs.
  length = GetPrivateProfileStringA(nullptr, nullptr, "", buffer, 8, file().c_str());
  // Two of the 8 bytes are kept for the NULs, which leaves 6 for text.
  EXPECT_EQ(length, 6u);
  EXPECT_EQ(std::string(buffer, 8), std::string("Initia\0\0", 8));
}

}  // namespace
