// The busy cursor on the desktop: the wait cursor the program sets covers every
// window of the program until the program puts its cursor back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>

#include "platform/win32.h"
#include "tests/desktop/desktop_run.h"

namespace {

std::string Override() {
  const QCursor* cursor = QApplication::overrideCursor();
  if (cursor == nullptr) return "none";
  return cursor->shape() == Qt::WaitCursor ? "wait" : "other";
}

TEST(DesktopBusyCursor, TheWaitCursorCoversTheProgramUntilItIsPutBack) {
  TempFolder folder;
  const std::string& home = folder.path;
  int result = RunProgram(
      {},
      {
          Do([home] {
            std::string seen = Override();
            HCURSOR before = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
            seen.append(" ").append(Override());
            SetCursor(LoadCursorA(nullptr, IDC_WAIT));  // set twice, put back once
            SetCursor(before);
            seen.append(" ").append(Override());
            WriteBytes(home + "/seen.txt", seen);
          }),
          Do([] { CloseMainWindow(); }),
      },
      home);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(home + "/seen.txt"), "none wait none");
}

}  // namespace
