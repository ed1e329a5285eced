// Start-up, settings across runs, and the end of a run.
#include <fstream>

#include "tests/app/program_fixture.h"

namespace {

using Startup = ProgramTest;

// Opens the key for reading and never creates it, so asking does not itself make the key whose
// absence the tests check.
bool SettingsKeyExists() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\velmor\\ruvo", 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(key);
  return true;
}

DWORD StoredDword(const char* name) {
  HKEY key = nullptr;
  // Starts from a number no test expects, so a key that cannot be opened shows up as a mismatch
  // and not as a believable 0.
  DWORD value = 0xDEADBEEF;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\velmor\\ruvo", 0, KEY_READ, &key) == ERROR_SUCCESS) {
    DWORD size = sizeof value;
    RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
  }
  return value;
}

TEST_F(Startup, WithoutCommandLineShowsAnUntitledDocument) {
  Scenario& s = Start();
  // An assertion that stops the test, because the checks below look for windows inside this one.
  ASSERT_NE(mainWindow, nullptr);
  EXPECT_EQ(s.FindWindowOfClass("ruvo"), mainWindow);
  EXPECT_EQ(s.Child(mainWindow, VIEW_CHILD_ID), viewWindow);
  EXPECT_EQ(s.FindWindowOfClass("ruvo client"), viewWindow);
  EXPECT_EQ(Caption(), UntitledCaption());
  EXPECT_TRUE(IsWindowVisible(mainWindow));
  EXPECT_TRUE(ShownMessageBoxes().empty());
}

TEST_F(Startup, PublishesTheMainWindowHandleInDecimal) {
  Start();
  char value[32] = {};
  ASSERT_GT(GetEnvironmentVariableA("HWND_RUVO", value, sizeof value), 0u);
  // Base 10 is what proves the notation: a handle written as "0x1234" would stop at the x and read
  // as 0.
  EXPECT_EQ(std::strtoll(value, nullptr, 10), reinterpret_cast<LONG_PTR>(mainWindow));
}

TEST_F(Startup, FirstRunWritesEverySettingAtExitAndTheNextRunFindsThem) {
  Scenario& s = Start();
  EXPECT_FALSE(SettingsKeyExists());
  s.Run([] {
    // 8 differs from the default of 4, so finding it later proves that it was stored.
    settings.tabCount = 8;
    settings.autoIndent = 1;
    settings.markColor = 0x00112233;
  });
  Close();
  EXPECT_EQ(StoredDword("tab count"), 8u);
  // The step above did not touch this setting: its value in the store shows that unchanged
  // settings are written too.
  EXPECT_EQ(StoredDword("show status bar"), 1u);

  // Both runs share this process and its global settings. Without a reset, the 8 could be left
  // over from the first run and not read from the store.
  ResetProgramState();
  Start();
  EXPECT_EQ(settings.tabCount, 8);
  EXPECT_EQ(settings.autoIndent, 1);
  EXPECT_EQ(settings.markColor, 0x00112233u);
  EXPECT_EQ(settings.showTab, 1);
}

TEST_F(Startup, ARunThatDoesNotEndNormallyLeavesTheStoreAsItWas) {
  Scenario& s = Start();
  s.Run([] { settings.tabCount = 9; });
  Abandon();
  EXPECT_FALSE(SettingsKeyExists());
}

TEST_F(Startup, DamagedStoreIsReportedOnceAndDefaultsAreUsed) {
  {
    // The inner block closes the stream, so the bytes are in the file before Start() looks at it.
    std::ofstream out(storePath_, std::ios::binary);
    out << "\x01\x02 this is not a settings store \xff";
  }
  Start();
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].owner, mainWindow);
  EXPECT_EQ(ShownMessageBoxes()[0].caption, "ruvo");
  EXPECT_FALSE(ShownMessageBoxes()[0].text.empty());
  EXPECT_EQ(settings.tabCount, 4);
  // A normal end writes the settings again, so the next run is expected to find a readable store
  // and stay silent.
  Close();
  ResetProgramState();
  Start();
  EXPECT_TRUE(ShownMessageBoxes().empty());
}

TEST_F(Startup, ClosingAModifiedDocumentAsksAndCancelKeepsTheWindow) {
  Scenario& s = Start();
  s.Type("a");
  ASSERT_NE(modified, 0);
  // Queued before the close, since the question comes up and is answered while CloseBox is still
  // running.
  QueueMessageBoxAnswer(IDCANCEL);
  s.CloseBox(mainWindow);
  EXPECT_FALSE(s.Ended());
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].type, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONQUESTION));
  EXPECT_EQ(ShownMessageBoxes()[0].text, Cp932("無題 への変更を保存しますか？"));

  // Yes on an unnamed document asks for a name; cancelling that cancels the close.
  QueueMessageBoxAnswer(IDYES);
  // This close takes two answers: Yes for the question, then a cancel for the file dialog that
  // follows.
  QueueFileCancel();
  s.CloseBox(mainWindow);
  EXPECT_FALSE(s.Ended());
  EXPECT_TRUE(FileDialogRequests().back().save);

  QueueMessageBoxAnswer(IDNO);
  s.CloseBox(mainWindow);
  EXPECT_TRUE(s.Ended());
  EXPECT_EQ(s.ExitCode(), 0);
}

TEST_F(Startup, ExitCommandAsksLikeTheCloseBox) {
  Scenario& s = Start();
  s.Type("a");
  QueueMessageBoxAnswer(IDCANCEL);
  s.Send(mainWindow, WM_COMMAND, IDM_FILE_EXIT, 0);
  EXPECT_FALSE(s.Ended());
  // Exactly one question: asking on the command and again on the close it leads to would make two.
  EXPECT_EQ(ShownMessageBoxes().size(), 1u);
  QueueMessageBoxAnswer(IDNO);
  s.Send(mainWindow, WM_COMMAND, IDM_FILE_EXIT, 0);
  EXPECT_TRUE(s.Ended());
}

TEST_F(Startup, SessionEndAsksAndCancelRefusesIt) {
  Scenario& s = Start();
  s.Type("a");
  QueueMessageBoxAnswer(IDCANCEL);
  EXPECT_FALSE(s.EndSession());
  EXPECT_FALSE(SettingsKeyExists());
  QueueMessageBoxAnswer(IDNO);
  // No Close() follows, so the stored default of 4 can only come from the session's end.
  EXPECT_TRUE(s.EndSession());
  // The settings are written when the session really ends.
  EXPECT_EQ(StoredDword("tab count"), 4u);
}

TEST_F(Startup, UnmodifiedDocumentEndsTheSessionWithoutAQuestion) {
  Scenario& s = Start();
  EXPECT_TRUE(s.EndSession());
  EXPECT_TRUE(ShownMessageBoxes().empty());
}

}  // namespace
