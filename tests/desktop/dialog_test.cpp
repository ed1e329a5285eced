// A dialog of the program with native controls: typing into its edit box and
// pressing Enter work as in the program's own controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "platform/win32.h"
#include "tests/desktop/desktop_run.h"

namespace {

TEST(DesktopDialogs, TheJumpDialogTakesALineNumberTypedIntoItsEditBox) {
  TempFolder folder;
  const std::string& home = folder.path;
  std::string path = home + "/lines.txt";
  WriteBytes(path, "one\r\ntwo\r\nthree");
  int result = RunProgram(
      {path},
      {
          Do([] { PressKey(Qt::Key_G, Qt::ControlModifier); }),
          [] {
            // The dialog puts the focus into its edit box.
            auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            if (edit == nullptr) return false;
            QTest::keyClicks(edit, "3");
            return true;
          },
          Do([] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }),
          Do([] { TypeKeys("X"); }),
          Do([] { PressKey(Qt::Key_S, Qt::ControlModifier); }),
          Do([] { CloseMainWindow(); }),
      },
      home);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(path), "one\r\ntwo\r\nXthree");
}

}  // namespace
