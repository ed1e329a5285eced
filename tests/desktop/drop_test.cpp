// Files dropped from the desktop onto the editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "platform/win32.h"
#include "tests/desktop/desktop_run.h"

namespace {

std::string Caption() {
  char text[512] = {};
  // Reads the program's own window, so this works only in a step, inside the child process.
  GetWindowTextA(MainWindowOfProgram(), text, sizeof text);
  return text;
}

TEST(DesktopDrop, AFileDroppedOnTheViewIsOpened) {
  TempFolder folder;
  const std::string& home = folder.path;
  WriteBytes(home + "/first.txt", "one");
  WriteBytes(home + "/second.txt", "two\r\n\x93\xf1");
  int result = RunProgram(
      {home + "/first.txt"},
      {
          Do([home] {
            // A local object is enough, since sendEvent returns only after the view has handled
            // the event.
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(QString::fromStdString(home + "/second.txt"))});
            // A drag enters the view first: Qt hands the drop to the widget that took it.
            QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(ViewWidget(), &enter);
            QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(ViewWidget(), &drop);
          }),
          Do([home] {
            // Done in a step of its own, so the program has been idle since the drop before its
            // caption is read.
            WriteBytes(home + "/caption.txt", Caption());
            TypeKeys("x");
            PressKey(Qt::Key_S, Qt::ControlModifier);
          }),
          Do([] { CloseMainWindow(); }),
      },
      home);
  ASSERT_EQ(result, 0);
  EXPECT_NE(ReadBytes(home + "/caption.txt").find("second.txt"), std::string::npos);
  // The x lands at the start of the newly opened file, and the bytes behind it come back
  // unchanged.
  EXPECT_EQ(ReadBytes(home + "/second.txt"), "xtwo\r\n\x93\xf1");
  // Had the drop been ignored, the x would have been saved here as "xone".
  EXPECT_EQ(ReadBytes(home + "/first.txt"), "one");
}

}  // namespace
