// Crash recovery through the whole program: the recovery file's life while the
// document is modified, an editor killed with SIGKILL and started again, and
// the files that editors left behind.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "files/recovery_store.h"
#include "platform/headless/sys_backend.h"
#include "tests/app/program_fixture.h"

namespace {

class Recovery : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    recovery_ = Path("recovery");
    SetRecoveryFolder(recovery_.c_str());
    memo_ = WriteFile("memo.txt", "one\r\ntwo");
  }
  void TearDown() override {
    ProgramTest::TearDown();
    SetRecoveryFolder(nullptr);
  }
  std::vector<std::string> FilesInFolder() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(recovery_)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }
  static std::string DocumentBytes() {
    std::string bytes;
    for (const LineNode* line = document.firstLine; line != nullptr; line = line->next) {
      bytes.append(line->text, line->byteLength);
      if (line->next != nullptr) bytes += "\r\n";
    }
    return bytes;
  }
  // A recovery file as a crashed editor (this pid, another start: a reused pid)
  // would have left it.
  std::string LeaveFile(const std::string& kind, const std::string& bytes, const std::string& path) {
    std::filesystem::create_directories(recovery_);
    std::string name = std::to_string(getpid()) + "-" + std::to_string(++leftCount_) + "." + kind;
    std::string header = "ruvo recovery 1\npath " + std::to_string(path.size()) + "\n" + path +
                         "\nfile 0 0 0 0 0 0\nbytes " + std::to_string(bytes.size()) + "\n";
    std::ofstream(recovery_ + "/" + name, std::ios::binary) << header << bytes;
    return name;
  }
  static std::string OfferText(const std::string& name) {
    return name + Cp932(" の保存されていない内容が、異常終了した ruvo から残っています。\n復元しますか？\n"
                        "[いいえ] を選ぶと、残っている内容を削除します。");
  }

  std::string recovery_;
  std::string memo_;
  int leftCount_ = 0;
};

TEST_F(Recovery, WrittenAfterAQuietMomentAndAtLeastEveryThirtySecondsWhileTyping) {
  Scenario& s = Start(memo_);
  s.AdvanceClock(10000);
  EXPECT_FALSE(std::filesystem::exists(OwnRecoveryFile()));  // nothing to keep while unmodified

  s.Type("a");
  s.AdvanceClock(1000);
  EXPECT_FALSE(std::filesystem::exists(OwnRecoveryFile()));
  s.AdvanceClock(4000);
  ASSERT_TRUE(std::filesystem::exists(OwnRecoveryFile()));
  struct stat info;
  ASSERT_EQ(stat(OwnRecoveryFile().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  LeftRecovery left{};
  ASSERT_TRUE(ReadRecoveryHeader(OwnRecoveryFile(), &left));
  EXPECT_EQ(left.path, memo_);
  EXPECT_EQ(ReadFile(OwnRecoveryFile()).substr(left.byteOffset), "aone\r\ntwo");

  // A key every second never leaves three quiet seconds, yet the file follows.
  for (int i = 0; i < 35; ++i) {
    s.Type("b");
    s.AdvanceClock(1000);
  }
  ASSERT_TRUE(ReadRecoveryHeader(OwnRecoveryFile(), &left));
  std::string kept = ReadFile(OwnRecoveryFile()).substr(left.byteOffset);
  EXPECT_GE(kept.size(), std::string("abbbbbone\r\ntwo").size());
  EXPECT_LT(kept.size(), DocumentBytes().size());
  EXPECT_EQ(FilesInFolder().size(), 1u);  // no temporary file stays

  EXPECT_EQ(s.Send(mainWindow, WM_COMMAND, IDM_FILE_SAVE, 0), 1);
  EXPECT_TRUE(FilesInFolder().empty());
}

TEST_F(Recovery, RemovedWhenChangesAreDiscardedOrUndone) {
  struct Case {
    const char* name;
    std::function<void(Recovery&, Scenario&)> discard;
  };
  const Case cases[] = {
      {"close without saving",
       [](Recovery&, Scenario& s) {
         QueueMessageBoxAnswer(IDNO);
         s.CloseBox(mainWindow);
         EXPECT_TRUE(s.Ended());
       }},
      {"new without saving",
       [](Recovery&, Scenario& s) {
         QueueMessageBoxAnswer(IDNO);
         s.Send(mainWindow, WM_COMMAND, IDM_FILE_NEW, 0);
       }},
      {"undone to the saved text",
       [](Recovery&, Scenario& s) {
         s.Send(mainWindow, WM_COMMAND, IDM_EDIT_UNDO, 0);
         EXPECT_EQ(modified, 0);
         s.AdvanceClock(2000);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetProgramState();
    Scenario& s = Start(memo_);
    s.Type("x");
    s.AdvanceClock(5000);
    ASSERT_EQ(FilesInFolder().size(), 1u);
    c.discard(*this, s);
    EXPECT_TRUE(FilesInFolder().empty());
    EXPECT_EQ(ReadFile(memo_), "one\r\ntwo");
    scenario_.reset();
  }
}

TEST_F(Recovery, AKilledEditorsBytesComeBackExactlyUnderTheirName) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t editor = fork();
  ASSERT_GE(editor, 0);
  if (editor == 0) {
    // The editor: types, lets the recovery file be written, then waits to be killed.
    close(ready[0]);
    Scenario s(memo_);
    s.Type("ab\x82\xa0");  // a double-byte character too
    s.PressKey(VK_RETURN);
    s.Type("c");
    s.AdvanceClock(5000);
    char state = std::filesystem::exists(OwnRecoveryFile()) ? 'y' : 'n';
    if (write(ready[1], &state, 1) != 1) _exit(2);
    for (;;) pause();
  }
  close(ready[1]);
  char state = 0;
  ASSERT_EQ(read(ready[0], &state, 1), 1);
  close(ready[0]);
  kill(editor, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(editor, &status, 0), editor);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  ASSERT_EQ(state, 'y');
  ASSERT_EQ(FilesInFolder().size(), 1u);

  QueueMessageBoxAnswer(IDYES);
  Scenario& s = Start();
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].text, OfferText(memo_));
  EXPECT_EQ(DocumentBytes(), "ab\x82\xa0\r\ncone\r\ntwo");
  EXPECT_STREQ(currentPath, memo_.c_str());
  EXPECT_NE(modified, 0);
  EXPECT_EQ(Caption(), CaptionOf("memo.txt", "(更新)"));
  EXPECT_EQ(ReadFile(memo_), "one\r\ntwo");
  // The old file went; this editor keeps the bytes under its own name.
  std::vector<std::string> files = FilesInFolder();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(recovery_ + "/" + files[0], OwnRecoveryFile());

  // Undo cannot make the restored text look saved.
  s.Type("z");
  s.Send(mainWindow, WM_COMMAND, IDM_EDIT_UNDO, 0);
  EXPECT_NE(modified, 0);
  EXPECT_EQ(s.Send(mainWindow, WM_COMMAND, IDM_FILE_SAVE, 0), 1);
  EXPECT_EQ(ReadFile(memo_), "ab\x82\xa0\r\ncone\r\ntwo");
  EXPECT_TRUE(FilesInFolder().empty());
}

TEST_F(Recovery, LeftFilesAreOfferedNewestFirstAndDecliningRemovesThem) {
  std::string older = LeaveFile("rec", "older", memo_);
  struct timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
  utimensat(AT_FDCWD, (recovery_ + "/" + older).c_str(), past, 0);
  LeaveFile("rec", "unnamed\r\nlines", "");
  LeaveFile("rec", "newer", memo_);
  // Not whole: the header promises more bytes than follow.
  std::string damaged = LeaveFile("rec", "cut short", memo_);
  std::filesystem::resize_file(recovery_ + "/" + damaged, std::filesystem::file_size(recovery_ + "/" + damaged) - 1);
  LeaveFile("tmp", "half written", memo_);
  // A running editor's own file (this process) is never offered nor touched.
  std::string running = OwnRecoveryFile().substr(recovery_.size() + 1);
  std::ofstream(OwnRecoveryFile(), std::ios::binary) << "ruvo recovery 1\n";

  QueueMessageBoxAnswer(IDNO);
  QueueMessageBoxAnswer(IDNO);
  QueueMessageBoxAnswer(IDYES);
  Scenario& s = Start();
  ASSERT_EQ(ShownMessageBoxes().size(), 3u);
  // The two files written now come before the old one; the order between them is the folder's.
  EXPECT_EQ(ShownMessageBoxes()[2].text, OfferText(memo_));
  EXPECT_EQ(DocumentBytes(), "older");
  EXPECT_STREQ(currentPath, memo_.c_str());
  std::vector<std::string> texts = {ShownMessageBoxes()[0].text, ShownMessageBoxes()[1].text};
  EXPECT_TRUE(std::find(texts.begin(), texts.end(), OfferText(Cp932("無題"))) != texts.end());
  EXPECT_TRUE(std::find(texts.begin(), texts.end(), OfferText(memo_)) != texts.end());
  // Left: the running editor's file, now holding this editor's restored bytes.
  EXPECT_EQ(FilesInFolder(), std::vector<std::string>{running});
  (void)s;
}

}  // namespace
