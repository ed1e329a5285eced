// Files in another encoding open read-only with one note saying which; Shift-JIS
// files, also those whose bytes happen to be valid UTF-8, open as always.
#include <string>

#include "platform/headless/sys_backend.h"
#include "tests/app/program_fixture.h"

namespace {

class NotShiftJis : public ProgramTest {
 public:
  // Public so that the lambdas in the table below can call it through a NotShiftJis reference,
  // which protected access does not allow from a derived test class.
  Scenario& Open(const std::string& commandLine = "") { return Start(commandLine); }

 protected:
  static std::string Note(const std::string& path, const char* encoding) {
    return path + Cp932(" は ") + encoding + Cp932(" で書かれたファイルのようです。\n内容を壊さないよう、読み取り専用で開きます。");
  }
};

TEST_F(NotShiftJis, EveryWayOfOpeningSaysOnceAndOpensReadOnly) {
  const std::string utf8 = WriteFile("utf8.txt", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\n");  // 日本語
  // The length is given because the text holds NULs: a byte order mark, then 'A', CR and LF at two
  // bytes each.
  const std::string utf16 = WriteFile("utf16.txt", std::string("\xFF\xFE\x41\x00\x0D\x00\x0A\x00", 8));
  struct Way {
    const char* name;
    std::function<void(NotShiftJis&, const std::string&)> open;
  };
  const Way ways[] = {
      {"command line", [](NotShiftJis& t, const std::string& path) { t.Open(path); }},
      {"open",
       [](NotShiftJis& t, const std::string& path) {
         Scenario& s = t.Open();
         QueueFileAnswer(path);
         s.Send(mainWindow, WM_COMMAND, IDM_FILE_OPEN, 0);
       }},
      {"drop",
       [](NotShiftJis& t, const std::string& path) {
         Scenario& s = t.Open();
         HeadlessDropFiles(mainWindow, {path});
         s.RunUntilIdle();
       }},
  };
  for (const Way& way : ways) {
    for (const auto& [path, encoding] : {std::pair{utf8, "UTF-8"}, std::pair{utf16, "UTF-16LE"}}) {
      SCOPED_TRACE(std::string(way.name) + " " + encoding);
      // Each round is a fresh start, so the one box counted below belongs to this way and this
      // file.
      ResetProgramState();
      // While the note is up the view shows the new lines, never the freed old ones.
      bool viewOnNewLines = false;
      // Runs in the middle of opening, while the box is up. The flag stays false if no box
      // appears, so the check after opening fails then too.
      QueueMessageBoxAction([&viewOnNewLines](const ShownMessageBox&) {
        viewOnNewLines = viewState.caretLine == document.firstLine && viewState.topLine == document.firstLine;
        return IDOK;
      });
      way.open(*this, path);
      EXPECT_TRUE(viewOnNewLines);
      ASSERT_EQ(ShownMessageBoxes().size(), 1u);
      EXPECT_EQ(ShownMessageBoxes()[0].text, Note(path, encoding));
      EXPECT_NE(readOnly, 0);
      EXPECT_EQ(Caption(), CaptionOf(path.substr(folder_.size() + 1), "(変更不可)"));
      // Counted after opening, so that the difference is the one beep of the refused key.
      int beeps = BeepCount();
      scenario_->Type("x");
      EXPECT_EQ(BeepCount(), beeps + 1);
      EXPECT_EQ(modified, 0);
      // Ends this round's program before the next round resets the state under it.
      scenario_.reset();
    }
  }
}

TEST_F(NotShiftJis, SaveAsStillWritesTheBytesForAUserWhoMeansIt) {
  const std::string utf8 = WriteFile("utf8.txt", "caf\xC3\xA9\r\nna\xC3\xAFve");
  Scenario& s = Start(utf8);
  ASSERT_NE(readOnly, 0);
  const std::string copy = Path("copy.txt");
  QueueFileAnswer(copy);
  EXPECT_EQ(s.Send(mainWindow, WM_COMMAND, IDM_FILE_SAVE_AS, 0), 1);
  // The bytes come back unconverted: C3 A9 is still two bytes, and the CR LF is kept.
  EXPECT_EQ(ReadFile(copy), "caf\xC3\xA9\r\nna\xC3\xAFve");
  // Saving under another name lifts the read-only state, and the box count stays at the one note
  // from opening.
  EXPECT_EQ(readOnly, 0);
  EXPECT_EQ(ShownMessageBoxes().size(), 1u);
}

TEST_F(NotShiftJis, ShiftJisThatIsAlsoValidUtf8OpensNormally) {
  // Half-width katakana can pair up as UTF-8: ﾏｲ is CF B2 in CP932, which is also a well-formed
  // two-byte sequence. Being valid UTF-8 is therefore not enough to make a file read-only.
  const std::string sjis = WriteFile("memo.txt", Cp932("ﾏｲﾅｽ ﾊｲﾃｸ\r\n苺。"));
  Scenario& s = Start(sjis);
  EXPECT_TRUE(ShownMessageBoxes().empty());
  EXPECT_EQ(readOnly, 0);
  // Typing shows that the document can really be edited, beyond what the flag says.
  s.Type("x");
  EXPECT_NE(modified, 0);
}

}  // namespace
