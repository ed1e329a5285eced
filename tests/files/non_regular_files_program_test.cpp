// The whole program given FIFOs where it reads files: it starts, says what it
// refused, and keeps the document it has.
#include <sys/stat.h>

#include "platform/headless/sys_backend.h"
#include "tests/app/program_fixture.h"

namespace {

// Adds FIFOs and a search through the shown messages to the program fixture. A test that hangs
// here, instead of failing, points to a blocking open or read.
class SpecialFilesProgram : public ProgramTest {
 protected:
  void TearDown() override {
    // The override outlives a single test, so it is cleared here, where it also happens after an
    // ASSERT has left the test early.
    SetModuleFileNameOverride(nullptr);
    ProgramTest::TearDown();
  }
  // Nothing ever writes these: reading one the blocking way would never return.
  std::string Fifo(const std::string& name) {
    std::string path = Path(name);
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    return path;
  }
  static std::string Line0() { return std::string(LineAt(0)->text, LineAt(0)->byteLength); }
  static std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const ShownMessageBox& box : ShownMessageBoxes()) texts.push_back(box.text);
    return texts;
  }
  // Looks for a part of the text in every box, so the order in which startup shows its messages
  // does not matter.
  static bool Holds(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& text : texts) {
      if (text.find(part) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(SpecialFilesProgram, StartsWithFifosAsDocumentStoreAndToolsFile) {
  std::string program = Path("ruvo");
  // Set before Start, so that startup already takes the temporary folder for the program's own.
  SetModuleFileNameOverride(program.c_str());
  Fifo("ruvo.ini");
  Fifo("registry");
  std::string document = Fifo("doc.txt");
  Start(document);
  std::vector<std::string> texts = Texts();
  // Three FIFOs, three boxes: the count also catches a refusal that is told twice.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_TRUE(Holds(texts, document + Cp932(" は通常のファイルではないため、開けません。")));
  EXPECT_TRUE(Holds(texts, Cp932("ツール設定ファイルが通常のファイルでないか大きすぎるため")));
  EXPECT_TRUE(Holds(texts, Cp932("を読めませんでした")));
  EXPECT_EQ(Caption(), UntitledCaption());
  Close();
}

TEST_F(SpecialFilesProgram, OpenRecentAndDropKeepTheDocument) {
  std::string memo = WriteFile("memo.txt", "abc");
  std::string fifo = Fifo("fifo");
  struct Flow {
    const char* name;
    std::function<void(Scenario&)> run;
  } flows[] = {
      {"open",
       [&](Scenario& s) {
         QueueFileAnswer(fifo);
         s.Send(mainWindow, WM_COMMAND, IDM_FILE_OPEN, 0);
       }},
      {"drop",
       [&](Scenario& s) {
         HeadlessDropFiles(mainWindow, {fifo});
         s.RunUntilIdle();
       }},
  };
  for (const Flow& flow : flows) {
    SCOPED_TRACE(flow.name);
    Scenario& s = Start(memo);
    // Taken after the memo is open and before the flow runs, to compare with once the FIFO was
    // refused.
    std::string caption = Caption();
    flow.run(s);
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(ShownMessageBoxes()[0].text, fifo + Cp932(" は通常のファイルではないため、開けません。"));
    EXPECT_EQ(Line0(), "abc");
    EXPECT_EQ(std::string(currentPath), memo);
    EXPECT_EQ(Caption(), caption);
    Close();
    // The next flow starts the program again in this process and again expects exactly one box, so
    // nothing of this round may remain.
    ResetProgramState();
  }
}

TEST_F(SpecialFilesProgram, AModifiedDocumentStaysModifiedWhenTheChoiceIsRefused) {
  std::string fifo = Fifo("fifo");
  Scenario& s = Start();
  s.Type("kept");
  QueueMessageBoxAnswer(IDNO);  // do not save first
  // Both answers are queued before the command that asks for them: first No to saving, then the
  // FIFO as the chosen file.
  QueueFileAnswer(fifo);
  s.Send(mainWindow, WM_COMMAND, IDM_FILE_OPEN, 0);
  EXPECT_EQ(Line0(), "kept");
  // Declining to save must not clear the flag by itself: the typed text is still there and still
  // unsaved.
  EXPECT_EQ(modified, 1);
  EXPECT_EQ(Caption(), CaptionOf(Cp932("無題"), "(更新)"));
  // The document is still modified, so closing asks about saving once more and needs an answer of
  // its own.
  QueueMessageBoxAnswer(IDNO);
  Close();
}

}  // namespace
