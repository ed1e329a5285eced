// The file read while the program starts: the open of that same file takes
// its lines only while the file on disk is still what was read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document/document.h"
#include "files/early_read.h"
#include "files/text_file.h"
#include "settings/settings.h"
#include "textfile_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Pairs whose second byte is a tab's or a line end's neighbour, tabs, and every line end.
const std::string kFile = "\x82\xa0\tA\r\n\x95\\\t\tb\nc\rlast";
const Lines kLines = {"\x82\xa0\tA", "\x95\\\t\tb", "c", "last"};
// The same size, other bytes.
const std::string kOther(kFile.size(), 'Z');

}  // namespace

class EarlyRead : public TextFileTest {
 protected:
  void TearDown() override {
    DropEarlyRead();
    TextFileTest::TearDown();
  }

  // New bytes of the same size under the old modification time: a file the
  // open cannot tell from the one read early.
  void RewriteKeepingStamp(const std::string& path, const std::string& bytes) {
    ASSERT_EQ(bytes.size(), std::filesystem::file_size(path));
    const auto stamp = std::filesystem::last_write_time(path);
    WriteBytes(std::filesystem::path(path).filename().string(), bytes);
    std::filesystem::last_write_time(path, stamp);
  }

  void ReadEarly(const std::string& path) {
    StartEarlyRead(path.c_str());
    FinishEarlyRead();
  }
};

TEST_F(EarlyRead, TheOpenOfTheSameFileTakesTheLinesReadEarly) {
  ASSERT_EQ(kOther.size(), kFile.size());
  const std::string path = WriteBytes("a.txt", kFile);
  ReadEarly(path);
  RewriteKeepingStamp(path, kOther);
  ASSERT_EQ(ReadTextFile(path.c_str()), 1);
  EXPECT_EQ(DocLines(), kLines);
  ExpectExactDocument();
  // Taken once: the next open reads the file.
  ASSERT_EQ(ReadTextFile(path.c_str()), 1);
  EXPECT_EQ(DocLines(), Lines{kOther});
}

TEST_F(EarlyRead, AFileChangedSinceIsReadAgain) {
  const std::string path = WriteBytes("a.txt", kFile);
  ReadEarly(path);
  WriteBytes("a.txt", "new\r\nlines");
  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
  ASSERT_EQ(ReadTextFile(path.c_str()), 1);
  EXPECT_EQ(DocLines(), (Lines{"new", "lines"}));
  ExpectExactDocument();
}

TEST_F(EarlyRead, AnotherFileOpenedLetsTheEarlyLinesGo) {
  const std::string early = WriteBytes("a.txt", kFile);
  const std::string other = WriteBytes("b.txt", "b");
  ReadEarly(early);
  ASSERT_EQ(ReadTextFile(other.c_str()), 1);
  EXPECT_EQ(DocLines(), Lines{"b"});
  ExpectExactDocument();
}

TEST_F(EarlyRead, TheWidestLineFollowsATabWidthSetAfterTheRead) {
  const std::string path = WriteBytes("a.txt", kFile);
  settings.tabCount = 4;
  ReadEarly(path);
  settings.tabCount = 16;
  ASSERT_EQ(ReadTextFile(path.c_str()), 1);
  ExpectExactDocument();
}

TEST_F(EarlyRead, TheLinesSurviveTheDocumentBeingEmptiedMeanwhile) {
  const std::string path = WriteBytes("a.txt", kFile);
  const std::string other = WriteBytes("b.txt", "one\r\ntwo");
  // The document's own lines and blocks come and go before the open takes the early ones.
  ReadEarly(path);
  FreeAllLines();
  ResetDocument();
  ASSERT_EQ(ReadTextFile(path.c_str()), 1);
  EXPECT_EQ(DocLines(), kLines);
  ExpectExactDocument();
  ASSERT_EQ(ReadTextFile(other.c_str()), 1);
  EXPECT_EQ(DocLines(), (Lines{"one", "two"}));
}

TEST_F(EarlyRead, LinesNoOpenTookGoAndTheDocumentStays) {
  const std::string kept = WriteBytes("kept.txt", "kept");
  ASSERT_EQ(ReadTextFile(kept.c_str()), 1);
  ReadEarly(WriteBytes("a.txt", kFile));
  DropEarlyRead();
  EXPECT_EQ(DocLines(), Lines{"kept"});
  ExpectExactDocument();
}

TEST_F(EarlyRead, OnlyTheOneArgumentNamingAFileIsReadEarly) {
  const std::string path = WriteBytes("a.txt", kFile);
  const std::string second = WriteBytes("b.txt", "b");
  const std::string folder = folder_;
  struct Case {
    std::vector<std::string> arguments;
    bool readEarly;
  };
  const Case cases[] = {
      {{"ruvo", path}, true},
      {{"ruvo", "/R", path, "missing.txt", folder}, true},
      {{"ruvo", path, second}, false},
      {{"ruvo"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.size());
    WriteBytes("a.txt", kFile);
    std::vector<char*> argv;
    for (const std::string& argument : c.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    StartEarlyReadOfArguments(static_cast<int>(argv.size()), argv.data());
    FinishEarlyRead();
    RewriteKeepingStamp(path, kOther);
    ASSERT_EQ(ReadTextFile(path.c_str()), 1);
    EXPECT_EQ(DocLines(), c.readEarly ? kLines : Lines{kOther});
    DropEarlyRead();
  }
}
