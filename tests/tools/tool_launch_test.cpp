// Choosing a tool starts a real program with the document's name, in its
// working folder and with HWND_RUVO, without the editor waiting for it.
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/tools/tools_fixture.h"
#include "tools/run_tool.h"

namespace {

// Runs the recorder program as the tool and reads back what it was given. WriteTool comes before
// Start in each test, then Choose launches and Record collects.
class ToolLaunch : public ToolsTest {
 protected:
  void SetUp() override {
    ToolsTest::SetUp();
    record_ = Path("record");
    // The tool inherits this variable from the test process and learns from it where to write its
    // record.
    setenv("RUVO_TOOL_RECORD", record_.c_str(), 1);
    std::filesystem::create_directories(Path("work"));
  }
  void TearDown() override {
    unsetenv("RUVO_TOOL_RECORD");
    ToolsTest::TearDown();
  }

  void WriteTool(const std::string& exeName, const std::string& extra = "") {
    // The extra lines land at the end of the [Command1] section, so they can add keys to that
    // command, such as AskAboutSave=1.
    WriteTools("[Initialize]\nNumOfCommand=1\n[Command1]\nInsMenu=Tools\nInsPos=-1\nLabel=Record\nExeName=" +
               exeName + "\nCurDir=" + Path("work") + "\n" + extra);
  }
  // Opens path through the Open dialog, as a user would.
  void Open(const std::string& path) {
    // The answer has to be waiting before the command is sent, since the Open dialog takes it
    // while the command runs.
    QueueFileAnswer(path);
    scenario_->Send(mainWindow, WM_COMMAND, IDM_FILE_OPEN);
    ASSERT_STREQ(currentPath, path.c_str());
  }
  int Choose() {
    // -1 stays if the action never ran, which keeps that apart from RunTool's 0 for nothing
    // started and 1 for started.
    int started = -1;
    scenario_->Run([&] { started = RunTool(mainWindow, IDM_TOOL_FIRST, currentPath); });
    return started;
  }
  // The recorder's fields: folder, HWND_RUVO, then its arguments.
  std::vector<std::string> Record() {
    // The editor does not wait for the tool, so the test has to: up to 500 times 10 ms, about five
    // seconds. The recorder renames its file into place when done, so a file that exists is
    // complete.
    for (int i = 0; i < 500 && !std::filesystem::exists(record_); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::string bytes = ReadFile(record_);
    // Removed so that the next call waits for a new record and does not read this one again.
    std::remove(record_.c_str());
    std::vector<std::string> fields;
    size_t at = 0;
    // Each field ends with a NUL, so an empty argument still counts as a field, and the last field
    // needs no special case.
    for (size_t end; (end = bytes.find('\0', at)) != std::string::npos; at = end + 1) {
      fields.push_back(bytes.substr(at, end - at));
    }
    return fields;
  }

  std::string record_;
};

TEST_F(ToolLaunch, TheRecorderSeesTheNameAsOneArgumentWithOrWithoutQuotes) {
  std::string name = WriteFile("a b \"c\" $x;&.txt", "text");
  for (const std::string& exeName : {std::string(TOOL_RECORDER) + " &F", std::string(TOOL_RECORDER) + " \"&F\" -n"}) {
    // Each round is a new run of the program within one test, so the globals are reset and the
    // store path is set again before Start.
    ResetProgramState();
    SetRegistryStorePath(storePath_.c_str());
    WriteTool(exeName);
    Start();
    Open(name);
    ASSERT_EQ(Choose(), 1) << exeName;
    std::vector<std::string> fields = Record();
    // Folder, window handle and the tool's own path come first, so a template with one argument
    // gives four fields and one with "-n" behind it gives five.
    ASSERT_GE(fields.size(), 4u) << exeName;
    EXPECT_EQ(fields[0], Path("work"));
    EXPECT_EQ(fields[1], std::to_string(reinterpret_cast<intptr_t>(mainWindow)));
    EXPECT_EQ(fields[2], TOOL_RECORDER);
    EXPECT_EQ(fields[3], name);
    if (exeName.back() == 'n') {
      EXPECT_EQ(fields.size(), 5u);
      EXPECT_EQ(fields.back(), "-n");
    } else {
      EXPECT_EQ(fields.size(), 4u);
    }
    // Ends this run before the next round resets the program state.
    scenario_.reset();
  }
}

TEST_F(ToolLaunch, TheMenuItemStartsTheTool) {
  WriteTool(std::string(TOOL_RECORDER) + " &F");
  Start();
  std::string name = WriteFile("menu.txt", "x");
  Open(name);
  ASSERT_TRUE(ChooseMenuCommand(mainWindow, IDM_TOOL_FIRST));
  // Lets the chosen menu command be carried out before the record is awaited.
  scenario_->RunUntilIdle();
  std::vector<std::string> fields = Record();
  ASSERT_EQ(fields.size(), 4u);
  EXPECT_EQ(fields[3], name);
}

TEST_F(ToolLaunch, AnUnnamedDocumentWithAMarkerStartsNothing) {
  WriteTool(std::string(TOOL_RECORDER) + " &F");
  Start();
  EXPECT_EQ(Choose(), 0);
  // Starting nothing for want of a name is silent, unlike a program that fails to start.
  EXPECT_TRUE(ShownMessageBoxes().empty());
}

TEST_F(ToolLaunch, WithoutAMarkerTheNameIsNotPassed) {
  WriteTool(std::string(TOOL_RECORDER) + " plain");
  Start();
  ASSERT_EQ(Choose(), 1);  // the unnamed document does not matter
  std::vector<std::string> fields = Record();
  ASSERT_EQ(fields.size(), 4u);
  EXPECT_EQ(fields[3], "plain");
}

TEST_F(ToolLaunch, AModifiedDocumentIsOfferedForSavingFirst) {
  WriteTool(std::string(TOOL_RECORDER) + " &F", "AskAboutSave=1\n");
  Start();
  std::string name = WriteFile("ask.txt", "old");
  Open(name);
  // Typed at the start of the text, which makes the document "new old" and marks it as modified.
  scenario_->Type("new ");

  QueueMessageBoxAnswer(IDCANCEL);
  EXPECT_EQ(Choose(), 0);
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_TRUE(ShownMessageBoxes()[0].type & MB_YESNOCANCEL);

  // No starts the tool on the file as it stands on disk and leaves the document modified, so the
  // next launch asks again.
  QueueMessageBoxAnswer(IDNO);
  ASSERT_EQ(Choose(), 1);
  EXPECT_EQ(Record().size(), 4u);
  EXPECT_EQ(ReadFile(name), "old");

  QueueMessageBoxAnswer(IDYES);
  ASSERT_EQ(Choose(), 1);
  EXPECT_EQ(Record().size(), 4u);
  EXPECT_EQ(ReadFile(name), "new old");
  EXPECT_EQ(modified, 0);

  size_t asked = ShownMessageBoxes().size();
  ASSERT_EQ(Choose(), 1);  // saved now: no question
  EXPECT_EQ(ShownMessageBoxes().size(), asked);
  // Waits for the last tool to finish writing and removes its record before the test folder is
  // torn down.
  Record();
}

TEST_F(ToolLaunch, AProgramThatCannotStartIsReported) {
  struct Case {
    std::string exeName;
    std::string extra;
    std::string shown;
  } cases[] = {
      {Path("no-such-tool") + " &F", "", Path("no-such-tool")},
      {std::string(TOOL_RECORDER) + " &F", "CurDir=" + Path("no-such-folder") + "\n", Path("no-such-folder")},
  };
  std::string name = WriteFile("n.txt", "x");
  for (const Case& c : cases) {
    ResetProgramState();
    SetRegistryStorePath(storePath_.c_str());
    // Written out here and not through WriteTool, which would add its own CurDir line before the
    // one under test.
    WriteTools("[Initialize]\nNumOfCommand=1\n[Command1]\nInsMenu=Tools\nInsPos=-1\nExeName=" + c.exeName +
               "\n" + c.extra);
    Start();
    Open(name);
    EXPECT_EQ(Choose(), 0);
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_NE(ShownMessageBoxes()[0].text.find(c.shown), std::string::npos) << ShownMessageBoxes()[0].text;
    EXPECT_TRUE(ShownMessageBoxes()[0].type & MB_ICONERROR);
    // The recorder must not have run at all, not even in some other folder.
    EXPECT_FALSE(std::filesystem::exists(record_));
    scenario_.reset();
  }
}

TEST_F(ToolLaunch, CommandsOutsideTheToolsStartNothing) {
  WriteTool(std::string(TOOL_RECORDER) + " plain");
  Start();
  int started = -1;
  // One command past the only tool, one past the whole range, and a null name for a tool that
  // takes none. RunTool gives 1 for a start, so a sum of 0 means that none of the three started.
  scenario_->Run([&] { started = RunTool(mainWindow, IDM_TOOL_FIRST + 1, currentPath) +
                                 RunTool(mainWindow, IDM_TOOL_LAST + 1, currentPath) +
                                 RunTool(mainWindow, IDM_TOOL_FIRST, nullptr); });
  EXPECT_EQ(started, 0);
}

}  // namespace
