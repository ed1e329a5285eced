// The font chooser: its labels lead to their fields.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>

#include "resources/resource.h"
#include "tests/desktop/desktop_run.h"

namespace {

// Which kind of field has the focus, as a word.
std::string FocusKind() {
  QWidget* focus = QApplication::focusWidget();
  for (QWidget* at = focus; at != nullptr; at = at->parentWidget()) {
    if (qobject_cast<QSpinBox*>(at)) return "size";
    if (qobject_cast<QListWidget*>(at)) return "faces";
  }
  return "other";
}

TEST(DesktopFontChooser, LabelMnemonicsMoveToTheirFieldsAndShowNoAmpersand) {
  TempFolder folder;
  const std::string& home = folder.path;
  std::string seen;
  int result = RunProgram(
      {},
      {
          Do([&] {
            OnModalWindow([&](QWidget* modal) {
              auto* dialog = qobject_cast<QDialog*>(modal);
              // Keys go to the dialog once it has the focus.
              QWidget* focus = QApplication::focusWidget();
              if (dialog == nullptr || focus == nullptr || focus->window() != dialog) return false;
              for (QLabel* label : dialog->findChildren<QLabel*>()) {
                // A label with a field shows its mnemonic underlined, not as a '&'.
                if (label->text().contains(QLatin1Char('&')) && label->buddy() == nullptr) seen += "bare& ";
              }
              QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
              seen += FocusKind() + " ";
              QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
              seen += FocusKind();
              WriteBytes(home + "/seen.txt", seen);
              dialog->reject();
              return true;
            });
            ChooseMenuItem(IDM_VIEW_FONT);
          }),
          Do([] { CloseMainWindow(); }),
      },
      home);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(home + "/seen.txt"), "size faces");
}

}  // namespace
