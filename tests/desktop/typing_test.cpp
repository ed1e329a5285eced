// Typing into the editor through Qt's key and input-method events, then saving.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>

#include "platform/qt/qt_backend.h"

#include "platform/win32.h"
#include "tests/desktop/desktop_run.h"

namespace {

// "abc", "日本語" and an empty last line, in Shift-JIS.
const std::string kFixture = "abc\r\n\x93\xfa\x96\x7b\x8c\xea\r\n";

// The expected bytes are the trace of the keys. Ctrl+End reaches the empty third line, where
// "xyq", Backspace and "z" leave "xyz". The committed 漢字, a tab, "!" and あ follow, and Return ends
// the line.
TEST(DesktopTyping, KeysAndAnInputMethodCommitAreSavedAsShiftJisBytes) {
  TempFolder folder;
  const std::string& home = folder.path;
  std::string path = home + "/note.txt";
  WriteBytes(path, kFixture);
  int result = RunProgram(
      {path},
      {
          Do([] {
            PressKey(Qt::Key_End, Qt::ControlModifier);
            TypeKeys("xyq");
            PressKey(Qt::Key_Backspace);
            // Typed after Backspace so that a backspace which did nothing would save "xyqz".
            TypeKeys("z");
            // かんじ composed, 漢字 committed.
            ComposeAndCommit(QString::fromUtf8("かんじ"), QString::fromUtf8("漢字"));
            PressKey(Qt::Key_Tab);
            TypeKeys("!");
            TypeCharacters(QString::fromUtf8("あ"));
            PressKey(Qt::Key_Return);
            PressKey(Qt::Key_Home, Qt::ControlModifier);
            PressKey(Qt::Key_Right);
            // Selects "b", so the "B" typed next replaces it: "abc" becomes "aBc".
            PressKey(Qt::Key_Right, Qt::ShiftModifier);
            TypeKeys("B");
          }),
          Do([] { PressKey(Qt::Key_S, Qt::ControlModifier); }),
          Do([] { CloseMainWindow(); }),
      },
      home);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(path), "aBc\r\n\x93\xfa\x96\x7b\x8c\xea\r\nxyz\x8a\xbf\x8e\x9a\t!\x82\xa0\r\n");
}

}  // namespace

namespace {

// The caret stands between "a" and "b", so the final bytes show where the text was committed as
// well as that it was.
TEST(DesktopTyping, PreeditShowsAtTheCaretAndIsCommittedWhenTheFocusLeaves) {
  TempFolder folder;
  const std::string& home = folder.path;
  std::string path = home + "/composing.txt";
  WriteBytes(path, "ab");
  int result = RunProgram(
      {path},
      {
          Do([] {
            PressKey(Qt::Key_Right);
            // Carries preedit text and no commit string, so the composition stays open.
            QInputMethodEvent composing(QString::fromUtf8("にほん"), {});
            QApplication::sendEvent(ViewWidget(), &composing);
          }),
          Do([home] {
            // Shown over the view, not yet in the document.
            WriteBytes(home + "/shown.txt", PreeditText());
            // Saves while the composition is open; the next step reads the file back and must
            // still find "ab".
            PressKey(Qt::Key_S, Qt::ControlModifier);
          }),
          Do([home, path] {
            // Copied to a side file because the next save overwrites the note, while the checks
            // run after the program has ended.
            WriteBytes(home + "/while-composing.txt", ReadBytes(path));
            QFocusEvent leaving(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(ViewWidget(), &leaving);
          }),
          Do([] { PressKey(Qt::Key_S, Qt::ControlModifier); }),
          Do([] { CloseMainWindow(); }),
      },
      home);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(home + "/shown.txt"), "にほん");
  EXPECT_EQ(ReadBytes(home + "/while-composing.txt"), "ab");
  // The literal is split before "b" because b is a hex digit and would be read as part of the \xf1
  // escape.
  EXPECT_EQ(ReadBytes(path), "a\x82\xc9\x82\xd9\x82\xf1" "b");
}

}  // namespace
