// New, Open, Save, Save As, recent files, dropped files and the question whether
// to save, driven through the whole program.
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/sys_backend.h"
#include "tests/app/program_fixture.h"

namespace {

// Each test starts the program on a file, queues the answers that message boxes and file dialogs
// will get, sends a menu command or drops files, and then checks the boxes shown, the caption, the
// document globals and the bytes on disk. Answers have to be queued before the command, because
// the box or dialog opens while the command is being handled. The helpers and paths are public
// because the lambdas in the flow table use them from outside the class.
class Lifecycle : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The expected bytes and lines in the tests depend on this text: two lines, with no line end
    // after the second.
    memo_ = WriteFile("memo.txt", "one\r\ntwo");
    other_ = WriteFile("other.txt", "other");
  }

 public:
  // Starts with memo.txt and types one character into it.
  Scenario& StartModified() {
    Scenario& s = Start(memo_);
    // The character lands at the start of the document, so the first line becomes "xone" while the
    // disk still holds "one".
    s.Type("x");
    EXPECT_NE(modified, 0);
    return s;
  }
  // Makes item 40028 of the recent-files menu say text.
  void SetRecentItem(const std::string& text) {
    scenario_->Run([text] {
      // The same id is passed as the item to find and as its new id, so the changed item still
      // sends the same command.
      ModifyMenuA(recentMenu, IDM_FILE_MRU_FIRST, MF_BYCOMMAND | MF_STRING, IDM_FILE_MRU_FIRST,
                  text.c_str());
    });
  }
  std::string memo_;
  std::string other_;
};

// One way of leaving the current document, run once for each possible answer to the save question.
struct Flow {
  const char* name;
  // Runs the flow; the flow, when it goes on, opens other.txt or makes a new document.
  std::function<void(Lifecycle&, Scenario&)> run;
  // Picks the caption expected when the flow goes on: other.txt if true, the untitled one if
  // false.
  bool opensOther;
};

TEST_F(Lifecycle, EveryFlowThatDiscardsChangesAsksFirst) {
  const Flow flows[] = {
      {"new", [](Lifecycle&, Scenario& s) { s.Send(mainWindow, WM_COMMAND, IDM_FILE_NEW, 0); }, false},
      {"open",
       [](Lifecycle& t, Scenario& s) {
         QueueFileAnswer(t.other_);
         s.Send(mainWindow, WM_COMMAND, IDM_FILE_OPEN, 0);
       },
       true},
      {"recent",
       [](Lifecycle& t, Scenario& s) {
         t.SetRecentItem("&1\t" + t.other_);
         s.Send(mainWindow, WM_COMMAND, IDM_FILE_MRU_FIRST, 0);
       },
       true},
      {"drop",
       [](Lifecycle& t, Scenario& s) {
         HeadlessDropFiles(mainWindow, {t.other_});
         // The drop is handled by the message loop, so the loop has to run before the results can
         // be checked.
         s.RunUntilIdle();
       },
       true},
  };
  const int answers[] = {IDYES, IDNO, IDCANCEL};
  for (const Flow& flow : flows) {
    for (int answer : answers) {
      SCOPED_TRACE(std::string(flow.name) + " answered " + std::to_string(answer));
      // Four flows with three answers make twelve passes. Each starts from fresh state and a
      // rewritten memo.txt, since a pass answered Yes leaves "xone" in the file.
      ResetProgramState();
      WriteFile("memo.txt", "one\r\ntwo");
      Scenario& s = StartModified();
      QueueMessageBoxAnswer(answer);
      flow.run(*this, s);
      // Checks for at least one box, so that reading the first below is valid; that first box has
      // to be the save question.
      ASSERT_GE(ShownMessageBoxes().size(), 1u);
      EXPECT_EQ(ShownMessageBoxes()[0].text, memo_ + Cp932(" への変更を保存しますか？"));
      // Yes alone writes the edit. No and Cancel both leave the old bytes, and differ in what
      // happens to the document.
      EXPECT_EQ(ReadFile(memo_), answer == IDYES ? "xone\r\ntwo" : "one\r\ntwo");
      if (answer == IDCANCEL) {
        EXPECT_EQ(std::string(currentPath), memo_);
        EXPECT_NE(modified, 0);
        EXPECT_EQ(Caption(), CaptionOf("memo.txt", "(更新)"));
      } else {
        EXPECT_EQ(modified, 0);
        EXPECT_EQ(Caption(), flow.opensOther ? CaptionOf("other.txt") : UntitledCaption());
      }
      Abandon();
    }
  }
}

TEST_F(Lifecycle, UnmodifiedDocumentIsReplacedWithoutAQuestion) {
  Scenario& s = Start(memo_);
  QueueFileAnswer(other_);
  s.Send(mainWindow, WM_COMMAND, IDM_FILE_OPEN, 0);
  EXPECT_TRUE(ShownMessageBoxes().empty());
  EXPECT_EQ(Caption(), CaptionOf("other.txt"));
  // The five bytes of "other", so the content was replaced as well as the caption.
  EXPECT_EQ(document.firstLine->byteLength, 5u);
}

TEST_F(Lifecycle, CancelledOpenDialogChangesNothing) {
  Scenario& s = StartModified();
  // No lets the flow get past the save question to the file dialog. Cancelling there must still
  // keep the edit and the modified flag, so No by itself may not discard anything.
  QueueMessageBoxAnswer(IDNO);
  QueueFileCancel();
  s.Send(mainWindow, WM_COMMAND, IDM_FILE_OPEN, 0);
  EXPECT_EQ(std::string(currentPath), memo_);
  EXPECT_NE(modified, 0);
  EXPECT_EQ(std::string(document.firstLine->text), "xone");
  ASSERT_EQ(FileDialogRequests().size(), 1u);
  EXPECT_FALSE(FileDialogRequests()[0].save);
  EXPECT_EQ(FileDialogRequests()[0].proposedPath, memo_);
  EXPECT_EQ(FileDialogRequests()[0].flags & OFN_FILEMUSTEXIST, static_cast<DWORD>(OFN_FILEMUSTEXIST));
}

TEST_F(Lifecycle, OpenWithTheReadOnlyBoxRefusesEdits) {
  Scenario& s = Start();
  QueueFileAnswer(memo_, true);
  s.Send(mainWindow, WM_COMMAND, IDM_FILE_OPEN, 0);
  EXPECT_EQ(readOnly, 1);
  EXPECT_EQ(Caption(), CaptionOf("memo.txt", "(変更不可)"));
  s.Type("z");
  EXPECT_EQ(modified, 0);
  EXPECT_EQ(std::string(document.firstLine->text), "one");
}

TEST_F(Lifecycle, OpenedThenSavedFileKeepsItsBytesAndTheEdit) {
  // The lines end in \n, \r and \r\n. The save writes \r\n for each of them, so "a\nb\rc\r\n"
  // comes back as "a\r\nb\r\nc\r\n".
  std::string mixed = WriteFile("mixed.txt", "a\nb\rc\r\n" + Cp932("漢字") + "\r\n");
  Scenario& s = Start(mixed);
  // The second Shift-JIS byte of this kanji is 0x5C, the same as a backslash, so typing and saving
  // must keep the pair whole.
  s.Type(Cp932("表x").c_str());
  EXPECT_EQ(Caption(), CaptionOf("mixed.txt", "(更新)"));
  EXPECT_EQ(s.Send(mainWindow, WM_COMMAND, IDM_FILE_SAVE, 0), 1);
  EXPECT_EQ(ReadFile(mixed), Cp932("表x") + "a\r\nb\r\nc\r\n" + Cp932("漢字") + "\r\n");
  EXPECT_EQ(modified, 0);
  EXPECT_EQ(Caption(), CaptionOf("mixed.txt"));
  // Nothing left to save: only a beep, and the file stays as it is.
  int beeps = BeepCount();
  EXPECT_EQ(s.Send(mainWindow, WM_COMMAND, IDM_FILE_SAVE, 0), 0);
  EXPECT_EQ(BeepCount(), beeps + 1);
}

TEST_F(Lifecycle, SaveAsNamesTheDocumentAndLiftsReadOnly) {
  // The document opens read-only and unmodified. Save As writes it all the same, where a plain
  // Save with nothing changed just beeps.
  Scenario& s = Start(memo_ + " /r");
  std::string copy = Path("copy.txt");
  QueueFileAnswer(copy);
  EXPECT_EQ(s.Send(mainWindow, WM_COMMAND, IDM_FILE_SAVE_AS, 0), 1);
  EXPECT_EQ(ReadFile(copy), "one\r\ntwo");
  EXPECT_EQ(std::string(currentPath), copy);
  EXPECT_EQ(readOnly, 0);
  EXPECT_EQ(Caption(), CaptionOf("copy.txt"));
  const FileDialogRequest& request = FileDialogRequests().back();
  EXPECT_TRUE(request.save);
  EXPECT_EQ(request.proposedPath, memo_);
  EXPECT_EQ(request.defaultExtension, "txt");
  // Masked to the two flags that matter here, so other flags in the request do not affect the
  // test.
  EXPECT_EQ(request.flags & (OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY),
            static_cast<DWORD>(OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY));
  ASSERT_EQ(request.filters.size(), 2u);
  EXPECT_EQ(request.filters[0].description, Cp932("テキストファイル(*.TXT)"));
  EXPECT_EQ(request.filters[0].pattern, "*.txt");
  EXPECT_EQ(request.filters[1].pattern, "*.*");
}

TEST_F(Lifecycle, FailedSaveReportsAndKeepsTheDocumentModified) {
  Scenario& s = StartModified();
  // The folder does not exist, so the file cannot be created there.
  std::string nowhere = Path("no such folder/memo.txt");
  QueueFileAnswer(nowhere);
  EXPECT_EQ(s.Send(mainWindow, WM_COMMAND, IDM_FILE_SAVE_AS, 0), 0);
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].text, nowhere + Cp932(" の保存に失敗しました。"));
  EXPECT_EQ(ShownMessageBoxes()[0].type, static_cast<UINT>(MB_ICONERROR));
  EXPECT_NE(modified, 0);
  EXPECT_EQ(std::string(currentPath), nowhere);  // the chosen name stays
  EXPECT_EQ(ReadFile(memo_), "one\r\ntwo");
}

TEST_F(Lifecycle, SaveOfAModifiedUnnamedDocumentAsksForAName) {
  Scenario& s = Start();
  s.Type("q");
  std::string named = Path("named.txt");
  QueueFileAnswer(named);
  EXPECT_EQ(s.Send(mainWindow, WM_COMMAND, IDM_FILE_SAVE, 0), 1);
  EXPECT_EQ(ReadFile(named), "q");
  EXPECT_TRUE(FileDialogRequests().back().save);
}

TEST_F(Lifecycle, FileThatCannotBeReadLeavesAnEmptyUnnamedDocument) {
  Scenario& s = Start(memo_);
  bool resetFirst = false;
  // The action runs while the box is up and records the state at that moment: the document must
  // already be empty and unnamed when the failure is reported. IDOK is the answer the program
  // gets.
  QueueMessageBoxAction([&resetFirst](const ShownMessageBox&) {
    resetFirst = currentPath[0] == '\0' && document.lineCount == 1 &&
                 viewState.caretLine == document.firstLine && document.firstLine->byteLength == 0;
    return IDOK;
  });
  // A folder exists as a path but cannot be read as a text file.
  HeadlessDropFiles(mainWindow, {folder_});
  s.RunUntilIdle();
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].text, folder_ + Cp932(" の読み込みに失敗しました。"));
  EXPECT_TRUE(resetFirst);
  EXPECT_EQ(Caption(), UntitledCaption());
  // The document is usable, and the focus came back from the message box.
  EXPECT_EQ(GetFocus(), viewWindow);
  s.Type("ok");
  EXPECT_EQ(std::string(document.firstLine->text), "ok");
}

TEST_F(Lifecycle, RecentItemsThatAreNotOursAreIgnoredBeforeAnyQuestion) {
  Scenario& s = StartModified();
  // Each text breaks the form "&digit, tab, path" in one way: no form at all, an empty path, a
  // letter for the digit, no ampersand, a space for the tab. Three of them name a file that
  // exists, so a missing file is not why they are ignored.
  const std::string texts[] = {"bogus", "&1\t", "&x\t" + other_, "1\t" + other_, "&1 " + other_};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    SetRecentItem(text);
    EXPECT_EQ(s.Send(mainWindow, WM_COMMAND, IDM_FILE_MRU_FIRST, 0), 0);
  }
  // Items that do not exist at all.
  s.Send(mainWindow, WM_COMMAND, IDM_FILE_MRU_LAST, 0);
  EXPECT_TRUE(ShownMessageBoxes().empty());
  EXPECT_EQ(std::string(currentPath), memo_);
  EXPECT_NE(modified, 0);
}

TEST_F(Lifecycle, RecentFileThatIsGoneIsReportedWithTheRecentNote) {
  Scenario& s = Start();
  std::string gone = Path("gone.txt");
  SetRecentItem("&1\t" + gone);
  s.Send(mainWindow, WM_COMMAND, IDM_FILE_MRU_FIRST, 0);
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].text,
            gone + Cp932(" の読み込みに失敗しました。\n[最近使ったファイル]から削除します。"));
  EXPECT_EQ(ShownMessageBoxes()[0].type, static_cast<UINT>(MB_ICONWARNING));
  EXPECT_EQ(Caption(), UntitledCaption());
}

TEST_F(Lifecycle, RecentFileWithShiftHeldOpensReadOnly) {
  Scenario& s = Start();
  SetRecentItem("&1\t" + other_);
  // Shift has to be down while the command is handled, and is released afterwards.
  SetKeyDown(VK_SHIFT, true);
  s.Send(mainWindow, WM_COMMAND, IDM_FILE_MRU_FIRST, 0);
  SetKeyDown(VK_SHIFT, false);
  EXPECT_EQ(readOnly, 1);
  EXPECT_EQ(Caption(), CaptionOf("other.txt", "(変更不可)"));
}

TEST_F(Lifecycle, DroppingTwoFilesAsksThenRefuses) {
  Scenario& s = StartModified();
  QueueMessageBoxAnswer(IDNO);
  HeadlessDropFiles(mainWindow, {other_, memo_});
  s.RunUntilIdle();
  // The save question comes first and the refusal second. Although the question was answered No,
  // the edit must survive, because nothing was opened in its place.
  ASSERT_EQ(ShownMessageBoxes().size(), 2u);
  EXPECT_EQ(ShownMessageBoxes()[1].text, Cp932("複数のファイルをドロップすることはできません。"));
  EXPECT_EQ(ShownMessageBoxes()[1].type, static_cast<UINT>(MB_ICONWARNING));
  EXPECT_EQ(std::string(currentPath), memo_);
  EXPECT_NE(modified, 0);
}

TEST_F(Lifecycle, DroppedNameWithoutACp932FormIsReportedAndNotOpened) {
  Scenario& s = Start(memo_);
  // The name is an emoji in UTF-8, which code page 932 cannot express. The file itself exists, so
  // the warning is about its name.
  std::string emoji = WriteFile("\xF0\x9F\x98\x80.txt", "smile");
  HeadlessDropFiles(mainWindow, {emoji});
  s.RunUntilIdle();
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].type, static_cast<UINT>(MB_ICONWARNING));
  EXPECT_EQ(std::string(currentPath), memo_);
  EXPECT_EQ(std::string(document.firstLine->text), "one");
}

// A path longer than the document's 260-byte name, made of folders that exist.
std::string OverlongPath(const std::string& folder) {
  // Each pass of the loop adds 51 bytes, a slash and 50 letters, until the path has at least 280.
  // A 20-byte folder is at 275 after five passes and ends at 326 after six.
  std::string deep = folder;
  while (deep.size() < 280) deep += "/" + std::string(50, 'd');
  std::filesystem::create_directories(deep);
  // The temporary stream closes at the end of this statement, so the file is complete when the
  // path is returned.
  std::ofstream(deep + "/f.txt") << "deep";
  return deep + "/f.txt";
}

TEST_F(Lifecycle, DroppedNameTooLongForTheDocumentIsRefusedAndNothingIsLost) {
  Scenario& s = StartModified();
  QueueMessageBoxAnswer(IDNO);
  HeadlessDropFiles(mainWindow, {OverlongPath(folder_)});
  s.RunUntilIdle();
  // A drop asks about the changes before the path is refused, hence two boxes. The No must not
  // have cost the document its name or its edit.
  ASSERT_EQ(ShownMessageBoxes().size(), 2u);
  EXPECT_NE(ShownMessageBoxes()[1].text.find(Cp932("の読み込みに失敗しました。")), std::string::npos);
  EXPECT_EQ(std::string(currentPath), memo_);
  EXPECT_EQ(std::string(document.firstLine->text), "xone");
}

TEST_F(Lifecycle, RecentPathTooLongForTheDocumentIsRefusedWithoutAQuestion) {
  Scenario& s = StartModified();
  SetRecentItem("&1\t" + OverlongPath(folder_));
  s.Send(mainWindow, WM_COMMAND, IDM_FILE_MRU_FIRST, 0);
  // Unlike a drop, a recent item has its path length checked before the save question, so a
  // modified document gets just the warning.
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].type, static_cast<UINT>(MB_ICONWARNING));
  EXPECT_EQ(std::string(currentPath), memo_);
  EXPECT_NE(modified, 0);
}

TEST_F(Lifecycle, CaptionShowsTheFullPathWhenAskedTo) {
  Scenario& s = Start(memo_);
  s.Run([] {
    settings.fullPathName = 1;
    // Setting the field does not redraw the title, so the caption is updated explicitly.
    UpdateCaption();
  });
  EXPECT_EQ(Caption(), CaptionOf(memo_));
  s.Send(mainWindow, WM_COMMAND, IDM_FILE_NEW, 0);
  // With no path to show, the untitled caption is the same under this setting.
  EXPECT_EQ(Caption(), UntitledCaption());
}

}  // namespace
