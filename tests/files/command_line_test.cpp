// The command line as the program's entry receives it.
#include <string>
#include <vector>

#include "tests/app/program_fixture.h"

namespace {

class CommandLine : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    memo_ = WriteFile("memo.txt", "one\r\ntwo\r\nthree");
    std::string lines;
    for (int i = 1; i <= 30; i++) lines += "line " + std::to_string(i) + "\r\n";
    spaced_ = WriteFile("a b.txt", lines);
    WriteFile("表.txt", "x");  // 表 ends in the byte 0x5C
    kanji_ = folder_ + "/" + Cp932("表.txt");
  }
  std::string memo_;
  std::string spaced_;
  std::string kanji_;
};

struct Expected {
  std::string commandLine;
  std::string path;  // empty: an unnamed document
  int readOnly;
  int caretLine;
  size_t messages;
};

TEST_F(CommandLine, TableOfNamesQuotesAndOptions) {
  std::string quoted = "\"" + spaced_ + "\"";
  const std::vector<Expected> cases = {
      {"", "", 0, 0, 0},
      {memo_, memo_, 0, 0, 0},
      {memo_ + " /r", memo_, 1, 0, 0},
      {memo_ + " /R /r", memo_, 1, 0, 0},
      {memo_ + " /x", memo_, 0, 0, 0},  // unknown option; the blank before it is trimmed
      {spaced_, spaced_, 0, 0, 0},      // blanks belong to an unquoted name
      {kanji_ + " /r", kanji_, 1, 0, 0},
      {quoted + " /j20", spaced_, 0, 19, 0},
      {quoted + " /J", spaced_, 0, 0, 0},
      {quoted + " /jabc", spaced_, 0, 0, 0},
      {quoted + " /j12x", spaced_, 0, 11, 0},
      {quoted + " /j5 /j9", spaced_, 0, 4, 0},  // only the first /J counts
      {quoted + " /j99999999999999999999", spaced_, 0, 30, 0},
      {"/j2 " + memo_, memo_, 0, 1, 0},
      {"\"" + spaced_, spaced_, 0, 0, 0},  // unterminated quote
      {"/r", "", 0, 0, 0},
      {"\"\"", "", 0, 0, 0},
      {"/r /j3", "", 0, 0, 0},
      {Path("missing.txt"), "", 0, 0, 1},
      {folder_, "", 0, 0, 1},
      {Path(std::string(300, 'n') + ".txt"), "", 0, 0, 1},
      {"/tmp", "", 0, 0, 0},  // one slash: an option word, not a name
  };
  for (const Expected& c : cases) {
    SCOPED_TRACE("command line: " + c.commandLine.substr(0, 80));
    ResetProgramState();
    Scenario& s = Start(c.commandLine);
    EXPECT_EQ(std::string(currentPath), c.path);
    EXPECT_EQ(readOnly, c.readOnly);
    EXPECT_EQ(modified, 0);
    EXPECT_EQ(viewState.caretLineNo, c.caretLine);
    EXPECT_EQ(ShownMessageBoxes().size(), c.messages);
    if (c.path.empty()) {
      EXPECT_EQ(s.Caption(mainWindow), UntitledCaption());
      EXPECT_EQ(document.lineCount, 1);
    } else {
      std::string title = c.path.substr(c.path.rfind('/') + 1);
      EXPECT_EQ(s.Caption(mainWindow), CaptionOf(title, c.readOnly ? "(変更不可)" : ""));
    }
    Abandon();
  }
}

TEST_F(CommandLine, NameThatCannotBeReadIsReportedWithItsFullPath) {
  Start(Path("missing.txt"));
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  const ShownMessageBox& box = ShownMessageBoxes()[0];
  EXPECT_EQ(box.text, Path("missing.txt") + Cp932(" の読み込みに失敗しました。"));
  EXPECT_EQ(box.caption, "ruvo");
  EXPECT_EQ(box.type, static_cast<UINT>(MB_ICONERROR));
  EXPECT_EQ(box.owner, mainWindow);
}

TEST_F(CommandLine, OverlongNameIsNeverCutToAnotherFile) {
  // The first 259 bytes of the name are themselves a file that must not be opened.
  std::string prefix = Path(std::string(259 - folder_.size() - 1, 'p'));
  WriteFile(prefix.substr(folder_.size() + 1), "wrong file");
  Start(prefix + "tail.txt");
  EXPECT_EQ(std::string(currentPath), "");
  EXPECT_EQ(document.lineCount, 1);
  EXPECT_EQ(document.firstLine->byteLength, 0u);
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
}

TEST_F(CommandLine, RelativeNameWhoseFullPathIsTooLongIsAFailedOpen) {
  std::string deep = folder_;
  while (deep.size() < 240) deep += "/" + std::string(40, 'd');
  std::filesystem::create_directories(deep);
  std::ofstream(deep + "/twenty-byte-name.txt") << "deep";
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(deep);
  Start("twenty-byte-name.txt");
  std::filesystem::current_path(before);
  EXPECT_EQ(std::string(currentPath), "");
  EXPECT_EQ(Caption(), UntitledCaption());
  EXPECT_EQ(ShownMessageBoxes().size(), 1u);
}

TEST_F(CommandLine, FolderIsAFailedOpenAndTheViewIsResetBeforeTheMessage) {
  bool resetFirst = false;
  QueueMessageBoxAction([&resetFirst](const ShownMessageBox&) {
    resetFirst = currentPath[0] == '\0' && document.lineCount == 1 && document.firstLine != nullptr &&
                 document.firstLine->byteLength == 0 && viewState.caretLine == document.firstLine;
    return IDOK;
  });
  Start(folder_);
  EXPECT_TRUE(resetFirst);
  EXPECT_EQ(Caption(), UntitledCaption());
}

}  // namespace
