// A file changed by another program after the editor read or saved it: a save
// over it asks first, and an unmodified document offers to read it again when
// the window is activated. The change is made by a real second process.
#include <spawn.h>
#include <sys/wait.h>

#include <string>

#include "files/document_state.h"
#include "platform/headless/sys_backend.h"
#include "tests/app/program_fixture.h"

extern char** environ;

namespace {

// Another program rewrites the file (in place, as most tools do).
void ChangeInAnotherProcess(const std::string& path, const std::string& bytes) {
  const char* argv[] = {"/bin/sh", "-c", "printf '%s' \"$1\" > \"$2\"", "sh", bytes.c_str(), path.c_str(),
                        nullptr};
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

class FileChanged : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    memo_ = WriteFile("memo.txt", "one\r\ntwo");
  }
  std::string memo_;
};

std::string ChangedText(const std::string& path, bool beforeSave) {
  return path + Cp932(beforeSave ? " は、ほかのプログラムによって変更されています。\n上書きしますか？"
                                 : " は、ほかのプログラムによって変更されています。\n読み込み直しますか？");
}

TEST_F(FileChanged, SaveOverAChangedFileAsksAndNoKeepsTheirBytesAndTheChanges) {
  Scenario& s = Start(memo_);
  s.Type("x");
  ChangeInAnotherProcess(memo_, "theirs, longer");
  QueueMessageBoxAnswer(IDNO);
  EXPECT_EQ(s.Send(mainWindow, WM_COMMAND, IDM_FILE_SAVE, 0), 0);
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].text, ChangedText(memo_, true));
  EXPECT_EQ(ShownMessageBoxes()[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
  EXPECT_EQ(ReadFile(memo_), "theirs, longer");
  EXPECT_NE(modified, 0);
  EXPECT_EQ(Caption(), CaptionOf("memo.txt", "(更新)"));

  // Closing asks to save; the save asks again, and No there cancels the close too.
  QueueMessageBoxAnswer(IDYES);
  QueueMessageBoxAnswer(IDNO);
  s.CloseBox(mainWindow);
  EXPECT_FALSE(s.Ended());
  EXPECT_EQ(ReadFile(memo_), "theirs, longer");

  QueueMessageBoxAnswer(IDYES);
  EXPECT_EQ(s.Send(mainWindow, WM_COMMAND, IDM_FILE_SAVE, 0), 1);
  EXPECT_EQ(ReadFile(memo_), "xone\r\ntwo");
  EXPECT_EQ(modified, 0);
}

TEST_F(FileChanged, OwnSavesAndUnchangedFilesAreNotQuestioned) {
  Scenario& s = Start(memo_);
  s.Type("x");
  EXPECT_EQ(s.Send(mainWindow, WM_COMMAND, IDM_FILE_SAVE, 0), 1);
  s.Type("y");
  EXPECT_EQ(s.Send(mainWindow, WM_COMMAND, IDM_FILE_SAVE, 0), 1);
  EXPECT_TRUE(ShownMessageBoxes().empty());
  EXPECT_EQ(ReadFile(memo_), "xyone\r\ntwo");

  // A file removed meanwhile has nothing to overwrite.
  std::remove(memo_.c_str());
  s.Type("z");
  EXPECT_EQ(s.Send(mainWindow, WM_COMMAND, IDM_FILE_SAVE, 0), 1);
  EXPECT_TRUE(ShownMessageBoxes().empty());
  EXPECT_EQ(ReadFile(memo_), "xyzone\r\ntwo");
}

TEST_F(FileChanged, ReplacedFileCountsAsChangedEvenWithTheSameSizeAndTime) {
  Scenario& s = Start(memo_);
  s.Type("x");
  // Another program's safe save: a new file renamed over the old one.
  std::string fresh = WriteFile("fresh.txt", "one\r\ntwo");
  ASSERT_EQ(std::rename(fresh.c_str(), memo_.c_str()), 0);
  QueueMessageBoxAnswer(IDNO);
  EXPECT_EQ(s.Send(mainWindow, WM_COMMAND, IDM_FILE_SAVE, 0), 0);
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].text, ChangedText(memo_, true));
}

TEST_F(FileChanged, ActivationOffersToReadAnUnmodifiedDocumentAgainOncePerChange) {
  Scenario& s = Start(memo_);
  HWND main = mainWindow;
  HWND other = nullptr;
  s.Run([&other] {
    WNDCLASSEXA otherClass{};
    otherClass.cbSize = sizeof otherClass;
    otherClass.lpfnWndProc = DefWindowProcA;
    otherClass.lpszClassName = "other program";
    RegisterClassExA(&otherClass);
    other = CreateWindowExA(0, "other program", "other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                            nullptr);
  });
  ASSERT_NE(other, nullptr);
  auto switchBack = [&] {
    s.Run([other] { SetActiveWindow(other); });
    s.Run([main] { SetActiveWindow(main); });
  };

  switchBack();
  EXPECT_TRUE(ShownMessageBoxes().empty());

  ChangeInAnotherProcess(memo_, "new\nlines");
  QueueMessageBoxAnswer(IDNO);
  switchBack();
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].text, ChangedText(memo_, false));
  EXPECT_STREQ(document.firstLine->text, "one");
  // Declined: the same change is not offered again.
  switchBack();
  EXPECT_EQ(ShownMessageBoxes().size(), 1u);

  ChangeInAnotherProcess(memo_, "newer\nlines!");
  QueueMessageBoxAnswer(IDYES);
  switchBack();
  ASSERT_EQ(ShownMessageBoxes().size(), 2u);
  EXPECT_STREQ(document.firstLine->text, "newer");
  EXPECT_STREQ(document.lastLine->text, "lines!");
  EXPECT_EQ(modified, 0);
  EXPECT_EQ(Caption(), CaptionOf("memo.txt"));
  switchBack();
  EXPECT_EQ(ShownMessageBoxes().size(), 2u);

  // A modified document is not offered: its save asks instead.
  s.Type("x");
  ChangeInAnotherProcess(memo_, "third");
  switchBack();
  EXPECT_EQ(ShownMessageBoxes().size(), 2u);
}

}  // namespace
