// The desktop program comes back to the front after another program changed its
// file: it offers to read the file again.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <cstdlib>

#include "document/document.h"
#include "platform/win32.h"
#include "tests/desktop/desktop_run.h"

namespace {

TEST(DesktopFileChanged, ComingBackFromAnotherProgramOffersToReadTheFileAgain) {
  TempFolder folder;
  const std::string& home = folder.path;
  const std::string file = home + "/memo.txt";
  WriteBytes(file, "old");
  int result = RunProgram(
      {file},
      {
          Do([] {
            // The user goes to another program (a window that is none of the editor's) ...
            auto* other = new QWidget;
            other->show();
            QApplication::setActiveWindow(other);
          }),
          Do([home, file] {
            // ... which rewrites the file, and comes back.
            std::string command = "printf 'new text' > '" + file + "'";
            if (std::system(command.c_str()) != 0) return;
            OnModalWindow([home](QWidget* modal) {
              auto* box = qobject_cast<QMessageBox*>(modal);
              if (box == nullptr) return false;
              WriteBytes(home + "/question.txt", box->text().toStdString());
              box->button(QMessageBox::Yes)->click();
              return true;
            });
            QApplication::setActiveWindow(ViewWidget()->window());
          }),
          [home] {
            // Once the question was answered and the file read.
            if (QApplication::activeModalWidget() != nullptr || ReadBytes(home + "/question.txt").empty()) {
              return false;
            }
            WriteBytes(home + "/document.txt", document.firstLine->text);
            CloseMainWindow();
            return true;
          },
      },
      home);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(home + "/question.txt"),
            file + " は、ほかのプログラムによって変更されています。\n読み込み直しますか？");
  EXPECT_EQ(ReadBytes(home + "/document.txt"), "new text");
}

}  // namespace
