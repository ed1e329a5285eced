// While a toolkit-native modal window is up, the program's windows go on showing what
// the program has done.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "platform/qt/qt_backend.h"
#include "platform/win32.h"
#include "resources/resource.h"
#include "tests/desktop/desktop_run.h"

namespace {

// Puts a message box up over the program and looks at the windows behind it before answering. One
// test compares the status bar's picture during the box with one taken afterwards; the other
// resizes the main window and waits for the program to report the new width. In both, the handler
// is given to OnModalWindow before the action that raises the box, and returns false as long as
// its condition is not met. The saved file then shows that the edit itself went through.
QImage StatusBarPicture() { return PictureOfWindow(WindowOfClass("msctls_statusbar32")); }

// Gives nullptr until the dialog exists and is visible, so a step can use it as its waiting
// condition.
QWidget* ReplaceDialog() {
  HWND dialog = WindowOfClass("#32770");
  return dialog != nullptr && IsWindowVisible(dialog) ? TopWidgetOf(dialog) : nullptr;
}

TEST(DesktopNativeModal, TheStatusBarShowsTheNewPositionWhileTheReplaceAllBoxIsUp) {
  TempFolder folder;
  const std::string& home = folder.path;
  std::string path = home + "/words.txt";
  WriteBytes(path, "abc abc abc");
  // Stays null if the handler never meets a message box, which the verdict reports as "no box"
  // rather than as a mismatch.
  QImage duringBox;
  std::string verdict;
  int result = RunProgram(
      {path},
      {
          Do([] { PressKey(Qt::Key_R, Qt::ControlModifier); }),
          [] {
            auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            if (edit == nullptr || ReplaceDialog() == nullptr) return false;
            QTest::keyClicks(edit, "abc");
            return true;
          },
          Do([] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }),
          [] {
            auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            // The search field already holds "abc", so an empty field shows that Tab has moved the
            // focus to the replacement. Without this check "x" could be typed after "abc".
            if (edit == nullptr || !edit->text().isEmpty()) return false;
            QTest::keyClicks(edit, "x");
            return true;
          },
          Do([&] {
            OnModalWindow([&](QWidget* modal) {
              auto* box = qobject_cast<QMessageBox*>(modal);
              if (box == nullptr) return false;
              // The box's own loop has run: whatever was queued has had its turn.
              QCoreApplication::processEvents();
              duringBox = StatusBarPicture();
              box->accept();
              return true;
            });
            // Found by the start of the caption, so whatever follows it, such as a mnemonic, does
            // not matter.
            for (QPushButton* button : ReplaceDialog()->findChildren<QPushButton*>()) {
              if (button->text().startsWith(QString::fromUtf8("すべて置換"))) button->click();
            }
          }),
          Do([&] {
            // After the box, with the program's own loop running again.
            verdict = duringBox.isNull() ? "no box" : duringBox == StatusBarPicture() ? "same" : "stale";
            WriteBytes(home + "/verdict.txt", verdict);
            // Closes the replace dialog before the next step presses Ctrl+S for the document.
            if (QWidget* dialog = ReplaceDialog()) QTest::keyClick(dialog->findChild<QLineEdit*>(), Qt::Key_Escape);
          }),
          Do([] { PressKey(Qt::Key_S, Qt::ControlModifier); }),
          Do([] { CloseMainWindow(); }),
      },
      home);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(path), "x x x");
  EXPECT_EQ(ReadBytes(home + "/verdict.txt"), "same");
}

TEST(DesktopNativeModal, AWindowResizedWhileTheSaveQuestionIsUpIsLaidOutAtOnce) {
  TempFolder folder;
  const std::string& home = folder.path;
  std::string path = home + "/note.txt";
  WriteBytes(path, "note");
  // 0 means that no new size has been asked for yet.
  int wanted = 0;
  int result = RunProgram(
      {path},
      {
          Do([] { TypeKeys("x"); }),
          Do([&] {
            OnModalWindow([&](QWidget* modal) {
              auto* box = qobject_cast<QMessageBox*>(modal);
              if (box == nullptr) return false;
              QWidget* top = TopWidgetOf(MainWindowOfProgram());
              // The handler can run again after returning false. Resizing only the first time
              // keeps the target fixed; otherwise each pass would add another 40 pixels.
              if (wanted == 0) {
                wanted = top->width() + 40;
                top->resize(wanted, top->height());
              }
              // The program takes the new size while its question is still up; else
              // the question stays until the run is given up.
              RECT rect{};
              GetWindowRect(MainWindowOfProgram(), &rect);
              if (rect.right - rect.left != wanted) return false;
              box->reject();  // cancel: the document stays open
              return true;
            });
            // The typed "x" is unsaved, so closing raises the question. Cancelling it leaves the
            // document open for the save and the second close.
            CloseMainWindow();
          }),
          Do([] { PressKey(Qt::Key_S, Qt::ControlModifier); }),
          Do([] { CloseMainWindow(); }),
      },
      home, 20);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(path), "xnote");
}

}  // namespace
