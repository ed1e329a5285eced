// The toolkit's own windows speak the program's language.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLabel>

#include "tests/desktop/desktop_run.h"

namespace {

// Opens the file dialog with Ctrl+O, copies the text of two of its labels into a file and cancels
// the dialog, so that the wording can be compared after the run.
TEST(DesktopTranslation, TheFileDialogSpeaksJapanese) {
  TempFolder folder;
  const std::string& home = folder.path;
  std::string labels;
  int result = RunProgram(
      {},
      {
          Do([&] {
            OnModalWindow([&](QWidget* modal) {
              auto* dialog = qobject_cast<QFileDialog*>(modal);
              if (dialog == nullptr) return false;
              // These are object names inside Qt's own dialog, not the program's. A label that is
              // not found gives "?", so the comparison fails instead of the run crashing.
              for (const char* name : {"lookInLabel", "fileNameLabel"}) {
                auto* label = dialog->findChild<QLabel*>(QLatin1String(name));
                labels += (label ? label->text().toStdString() : std::string("?")) + "\n";
              }
              WriteBytes(home + "/labels.txt", labels);
              dialog->reject();
              return true;
            });
            PressKey(Qt::Key_O, Qt::ControlModifier);
          }),
          Do([] { CloseMainWindow(); }),
      },
      home);
  ASSERT_EQ(result, 0);
  // The toolkit's own words, as its Japanese translation puts them.
  EXPECT_EQ(ReadBytes(home + "/labels.txt"), "アドレス:\nファイル名(&N):\n");
}

}  // namespace
