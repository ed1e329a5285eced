// The replace dialog on the desktop: its regular-expression box is a real
// check box, and a replacement with groups goes into the file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/win32.h"
#include "tests/desktop/desktop_run.h"

namespace {

// Works the replace dialog through its visible widgets, found by a part of their caption: ticks
// the regular-expression box, types a pattern and a replacement, and replaces twice. Find searches
// the visible top-level windows and gives nullptr while nothing matches, which lets a step wait
// for the dialog to appear. The result is judged by the saved file.
template <typename Widget>
Widget* Find(const QString& text) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    for (Widget* widget : top->findChildren<Widget*>()) {
      if (widget->isVisible() && widget->text().contains(text)) return widget;
    }
  }
  return nullptr;
}

// The check box identifies the dialog, so line edits of other windows are left out. Empty while
// the dialog is not up.
std::vector<QLineEdit*> DialogEdits() {
  std::vector<QLineEdit*> edits;
  QCheckBox* box = Find<QCheckBox>(QString::fromUtf8("正規表現"));
  if (box == nullptr) return edits;
  for (QLineEdit* edit : box->window()->findChildren<QLineEdit*>()) {
    if (edit->isVisible()) edits.push_back(edit);
  }
  return edits;
}

TEST(DesktopDialogs, TheReplaceDialogReplacesWithGroupsWhenTheBoxIsTicked) {
  TempFolder folder;
  const std::string& home = folder.path;
  std::string path = home + "/pairs.txt";
  // Three places match the pattern, but only two are replaced, so the last "ab" must stay as it
  // is.
  WriteBytes(path, "ab xab\r\nab");
  int result = RunProgram(
      {path},
      {
          Do([] { PressKey(Qt::Key_R, Qt::ControlModifier); }),
          [] {
            QCheckBox* box = Find<QCheckBox>(QString::fromUtf8("正規表現"));
            if (box == nullptr) return false;
            // On the box itself: the widget is wider than its box and text.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
            return true;
          },
          [] {
            QCheckBox* box = Find<QCheckBox>(QString::fromUtf8("正規表現"));
            std::vector<QLineEdit*> edits = DialogEdits();
            // Typing waits until the click has really ticked the box.
            if (box == nullptr || !box->isChecked()) return false;
            if (edits.size() != 2) return false;
            QTest::keyClicks(edits[0], "x?(a)(b)");
            // Types \2\1, which swaps the groups: "ab" becomes "ba", and "xab" also becomes "ba"
            // because the optional x belongs to the match but to no group.
            QTest::keyClicks(edits[1], "\\2\\1");
            return true;
          },
          Do([] { QTest::mouseClick(Find<QPushButton>(QString::fromUtf8("置換して次に")), Qt::LeftButton); }),
          Do([] { QTest::mouseClick(Find<QPushButton>(QString::fromUtf8("置換して次に")), Qt::LeftButton); }),
          Do([] { QTest::mouseClick(Find<QPushButton>(QString::fromUtf8("キャンセル")), Qt::LeftButton); }),
          Do([] { PressKey(Qt::Key_S, Qt::ControlModifier); }),
          Do([] { CloseMainWindow(); }),
      },
      home);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(path), "ba ba\r\nab");
}

}  // namespace
