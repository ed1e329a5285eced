// What the user is told when a save fails, through the whole program.
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/kernel_temp_files.h"
#include "tests/app/program_fixture.h"

namespace {

class SaveFailureProgram : public ProgramTest {};

// Failing the write alone would still let the old content be put back. Only with both steps
// failing does the copy stay as the place that holds it.
bool FailWriteAndRestore(const char* step) {
  return std::string(step) == "write" || std::string(step) == "restore";
}

TEST_F(SaveFailureProgram, ACopyThatCouldNotBePutBackIsNamedAndTheDocumentStaysModified) {
  std::string memo = WriteFile("memo.txt", "old");
  ASSERT_EQ(link(memo.c_str(), Path("other.txt").c_str()), 0);  // so the save writes in place
  Scenario& s = Start(memo);
  s.Type("x");
  SetFileStepFault(FailWriteAndRestore);
  s.Send(mainWindow, WM_COMMAND, IDM_FILE_SAVE, 0);
  SetFileStepFault(nullptr);
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  const std::string& text = ShownMessageBoxes()[0].text;
  std::string failed = memo + Cp932(" の保存に失敗しました。\n元の内容は次のファイルに残してあります。\n");
  // rfind with position 0 can match only at the start, so this is a prefix test, and what follows
  // the prefix is the path of the copy.
  ASSERT_EQ(text.rfind(failed, 0), 0u) << text;
  std::string copy = text.substr(failed.size());
  EXPECT_EQ(ReadFile(copy), "old");
  EXPECT_EQ(modified, 1);

  // An ordinary failure says only that.
  ASSERT_EQ(chmod(memo.c_str(), 0444), 0);
  // Root may write a file of mode 0444, so the refusal can be seen only as an ordinary user.
  if (geteuid() != 0) {
    s.Send(mainWindow, WM_COMMAND, IDM_FILE_SAVE, 0);
    ASSERT_EQ(ShownMessageBoxes().size(), 2u);
    EXPECT_EQ(ShownMessageBoxes()[1].text, memo + Cp932(" の保存に失敗しました。"));
  }
  chmod(memo.c_str(), 0644);
  // The document is still modified, so closing asks whether to save it.
  QueueMessageBoxAnswer(IDNO);
  Close();
}

}  // namespace
