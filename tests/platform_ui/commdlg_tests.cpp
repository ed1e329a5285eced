/*
 * Drives the common dialogs through a script instead of a user: a test queues an answer, calls the
 * dialog function, then checks the caller's record and the request the dialog saw. A call with
 * nothing queued counts as cancelled. Script and request lists are shared state, so each dialog
 * test resets them first. The file title test needs no script and goes through a table of paths,
 * including double-byte names whose second byte equals a backslash.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/headless/ui_script.h"
#include "platform/win32.h"

namespace {

class FileDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetUiScript();
    std::strcpy(path_, "/home/u/old.txt");
    std::strcpy(title_, "old.txt");
    // The filter is a list of strings with zeros between them, which strcpy would cut at the first
    // one. The 21 bytes include the zero the literal adds by itself.
    std::memcpy(filter_, "Text\0*.txt\0All\0*.*\0\0", 21);
    record_ = OPENFILENAMEA{};
    record_.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    record_.lpstrFilter = filter_;
    record_.lpstrFile = path_;
    record_.nMaxFile = sizeof path_;
    record_.lpstrFileTitle = title_;
    record_.nMaxFileTitle = sizeof title_;
    record_.lpstrDefExt = "txt";
  }

  char path_[260];
  char title_[260];
  char filter_[32];
  OPENFILENAMEA record_{};
};

TEST_F(FileDialogs, OpenFillsPathTitleOffsetsAndTheReadOnlyBox) {
  QueueFileAnswer("/home/u/\x95\x5c/memo.txt", true);  // a folder 表 whose trail byte is '\'
  record_.Flags = OFN_FILEMUSTEXIST;
  ASSERT_TRUE(GetOpenFileNameA(&record_));
  EXPECT_STREQ(path_, "/home/u/\x95\x5c/memo.txt");
  EXPECT_STREQ(title_, "memo.txt");
  // The folder part takes 8 bytes for "/home/u/", 2 for the double-byte character and 1 for the
  // slash, so the name starts at 11. "memo." adds 5, which puts the extension at 16.
  EXPECT_EQ(record_.nFileOffset, 11);
  EXPECT_EQ(record_.nFileExtension, 16);
  EXPECT_TRUE(record_.Flags & OFN_READONLY);
  const FileDialogRequest& request = FileDialogRequests().back();
  EXPECT_FALSE(request.save);
  EXPECT_EQ(request.proposedPath, "/home/u/old.txt");
  ASSERT_EQ(request.filters.size(), 2u);
  EXPECT_EQ(request.filters[1].description, "All");
  EXPECT_EQ(request.filters[1].pattern, "*.*");
  // nFilterIndex was left at 0, yet the request names the first filter, counted from 1.
  EXPECT_EQ(request.filterIndex, 1);
}

TEST_F(FileDialogs, CancelOrAPathTooLongLeavesTheBuffersAlone) {
  EXPECT_FALSE(GetOpenFileNameA(&record_));  // nothing scripted: cancelled
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  QueueFileAnswer("/" + std::string(300, 'a') + ".txt");
  EXPECT_FALSE(GetOpenFileNameA(&record_));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
  EXPECT_STREQ(path_, "/home/u/old.txt");
  EXPECT_STREQ(title_, "old.txt");
  // Exactly 259 bytes still fit.
  std::string longest = "/" + std::string(254, 'b') + ".txt";
  QueueFileAnswer(longest);
  EXPECT_TRUE(GetOpenFileNameA(&record_));
  EXPECT_EQ(std::string(path_), longest);
}

TEST_F(FileDialogs, SaveAddsTheDefaultExtensionAndHasNoReadOnlyBox) {
  // The answer ticks the read-only box, but OFN_HIDEREADONLY takes the box away, so the flag must
  // not come back set.
  QueueFileAnswer("/tmp/notes", true);
  record_.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
  ASSERT_TRUE(GetSaveFileNameA(&record_));
  EXPECT_STREQ(path_, "/tmp/notes.txt");
  EXPECT_FALSE(record_.Flags & OFN_READONLY);
  EXPECT_TRUE(FileDialogRequests().back().save);
  EXPECT_TRUE(FileDialogRequests().back().flags & OFN_OVERWRITEPROMPT);
  QueueFileAnswer("/tmp/data.csv");
  ASSERT_TRUE(GetSaveFileNameA(&record_));
  EXPECT_STREQ(path_, "/tmp/data.csv");
  // The typed extension csv is kept, and the flag reports that it is not the default txt.
  EXPECT_TRUE(record_.Flags & OFN_EXTENSIONDIFFERENT);
}

TEST(FileTitle, NamePartOfAPath) {
  const struct {
    const char* path;
    short result;
    const char* title;
  } cases[] = {
      {"C:\\dir\\memo.txt", 0, "memo.txt"},
      {"/home/u/a b.txt", 0, "a b.txt"},
      {"\x95\x5c.txt", 0, "\x95\x5c.txt"},  // 表.txt: its trail byte is no separator
      {"plain", 0, "plain"},
      {"C:\\dir\\", -1, ""},
  };
  for (const auto& c : cases) {
    char title[260] = "";
    EXPECT_EQ(GetFileTitleA(c.path, title, sizeof title), c.result) << c.path;
    if (c.result == 0) {
      EXPECT_STREQ(title, c.title) << c.path;
    }
  }
  char small[4];
  // A buffer that is too small gives the size needed: 8 bytes for "memo.txt" and 1 for the
  // terminator.
  EXPECT_EQ(GetFileTitleA("/x/memo.txt", small, sizeof small), 9);
}

TEST(FontDialog, StartsFromTheGivenFontAndWritesTheChoice) {
  ResetUiScript();
  LOGFONTA current{};
  current.lfHeight = -16;
  std::strcpy(current.lfFaceName, "Old");
  LOGFONTA chosen{};
  chosen.lfHeight = -24;
  chosen.lfWeight = 700;
  std::strcpy(chosen.lfFaceName, "New");
  QueueFontAnswer(chosen);
  CHOOSEFONTA record{};
  record.lStructSize = 60;
  record.lpLogFont = &current;
  record.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_FIXEDPITCHONLY;
  ASSERT_TRUE(ChooseFontA(&record));
  EXPECT_STREQ(current.lfFaceName, "New");
  EXPECT_EQ(current.lfHeight, -24);
  // iPointSize counts tenths of a point. A height of 24 pixels at 96 pixels per inch is 18 points,
  // so 180.
  EXPECT_EQ(record.iPointSize, 180);
  const FontDialogRequest& request = FontDialogRequests().back();
  EXPECT_TRUE(request.hasInitial);
  EXPECT_STREQ(request.initial.lfFaceName, "Old");
  // 0x4041 is the sum of the three flags set above: 0x1, 0x40 and 0x4000.
  EXPECT_EQ(request.flags, 0x4041u);
  EXPECT_FALSE(ChooseFontA(&record));  // nothing scripted: cancelled
  EXPECT_STREQ(current.lfFaceName, "New");
}

TEST(ColorDialog, StartsFromTheColourAndKeepsTheCustomOnes) {
  ResetUiScript();
  COLORREF custom[16] = {RGB(1, 2, 3)};
  CHOOSECOLORA record{};
  record.lStructSize = 36;
  record.rgbResult = RGB(255, 0, 0);
  record.lpCustColors = custom;
  record.Flags = CC_RGBINIT;
  QueueColorAnswer(RGB(0, 0, 255));
  ASSERT_TRUE(ChooseColorA(&record));
  EXPECT_EQ(record.rgbResult, RGB(0, 0, 255));
  EXPECT_EQ(ColorDialogRequests().back().initial, RGB(255, 0, 0));
  EXPECT_EQ(ColorDialogRequests().back().custom[0], RGB(1, 2, 3));
  QueueColorCancel();
  EXPECT_FALSE(ChooseColorA(&record));
  // A cancel leaves the colour of the previous choice in the record.
  EXPECT_EQ(record.rgbResult, RGB(0, 0, 255));
}

}  // namespace
