// A dialog of the program with native controls: typing into its edit box and
// pressing Enter work as in the program's own controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <map>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "platform/qt/qt_backend.h"
#include "platform/win32.h"
#include "resources/resource.h"
#include "tests/desktop/desktop_run.h"

namespace {

// The program's dialog that is up now (not the main window), null when none.
HWND OpenDialog() {
  HWND window = GetActiveWindow();
  // The main window stays active until a dialog is up, so it counts as none. Callers take null as
  // a sign to try again at the next idle moment.
  return window != nullptr && window != MainWindowOfProgram() && IsWindowVisible(window) ? window : nullptr;
}

// One row of the mnemonic test. For "line number", the jump dialog starts in its edit box, Tab
// leaves it, Alt+L has to bring the focus back, and a second Alt+L from inside the field has to
// leave it on IDC_JUMP_LINE.
struct MnemonicCase {
  const char* name;
  UINT command;   // opens the dialog
  bool tabFirst;  // leave the edit box the dialog starts in
  Qt::Key key;    // with Alt
  int presses;    // a second press comes from inside the field
  int focused;    // the control that has the focus then
};

TEST(DesktopDialogs, ALabelsMnemonicMovesToItsFieldAndTypesNothing) {
  const MnemonicCase cases[] = {
      {"replace with", IDM_SEARCH_REPLACE, false, Qt::Key_P, 1, 0x481},
      {"find what", IDM_SEARCH_REPLACE, true, Qt::Key_N, 1, 0x480},
      {"line number", IDM_SEARCH_JUMP, true, Qt::Key_L, 2, IDC_JUMP_LINE},
      {"tab width", IDM_TOOLS_OPTIONS, false, Qt::Key_B, 2, IDC_TAB_COUNT},
  };
  for (const MnemonicCase& c : cases) {
    // The rows share the same checks, so the name tells which one failed.
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string& home = folder.path;
    std::string seen;
    int result = RunProgram(
        {},
        {
            Do([&] { ChooseMenuItem(c.command); }),
            [&] {
              HWND dialog = OpenDialog();
              // The dialog can be up before a control has the focus, and the keys below need a
              // widget to go to. Returning false runs this step again.
              if (dialog == nullptr || QApplication::focusWidget() == nullptr) return false;
              if (c.tabFirst) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
              return true;
            },
            Do([&] { QTest::keyClick(QApplication::focusWidget(), c.key, Qt::AltModifier); }),
            Do([&] {
              if (c.presses > 1) QTest::keyClick(QApplication::focusWidget(), c.key, Qt::AltModifier);
            }),
            Do([&] {
              // Built in the child's copy of the variable, so it has to travel through the file.
              // For the first row, with two empty edit boxes, it would read "1153 [] []", as 0x481
              // is 1153.
              seen = std::to_string(GetDlgCtrlID(GetFocus()));
              for (QLineEdit* edit : TopWidgetOf(OpenDialog())->findChildren<QLineEdit*>()) {
                seen += " [" + edit->text().toStdString() + "]";
              }
              WriteBytes(home + "/seen.txt", seen);
              // Closes the dialog, so that the last step can close the main window.
              QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            }),
            Do([] { CloseMainWindow(); }),
        },
        home);
    ASSERT_EQ(result, 0);
    std::string expected = std::to_string(c.focused);
    std::string got = ReadBytes(home + "/seen.txt");
    EXPECT_EQ(got.substr(0, got.find(' ')), expected);
    // These are the mnemonic letters of the four rows in both cases. One of them in an edit box
    // means that the key was typed as text; digits, such as a tab width, do not disturb the check.
    EXPECT_EQ(got.find_first_of("nplbNPLB"), std::string::npos) << got;
  }
}

// Rows of the picture where a and b differ, and how many pixels of one row at most.
void Difference(const QImage& a, const QImage& b, int* rows, int* widest) {
  *rows = 0;
  *widest = 0;
  // Goes by the size of a, so b must be at least as large; the caller gives both labels the same
  // size.
  for (int y = 0; y < a.height(); ++y) {
    int count = 0;
    // The comparison counts as 0 or 1, so count ends as the number of differing pixels in this
    // row.
    for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y);
    if (count > 0) ++*rows;
    *widest = std::max(*widest, count);
  }
}

TEST(DesktopDialogs, ALabelShowsItsMnemonicUnderlinedWithoutTheAmpersand) {
  TempFolder folder;
  const std::string& home = folder.path;
  int result = RunProgram(
      {},
      {
          Do([&] { ChooseMenuItem(IDM_SEARCH_JUMP); }),
          [&] {
            HWND dialog = OpenDialog();
            if (dialog == nullptr || QApplication::focusWidget() == nullptr) return false;
            auto* label = TopWidgetOf(dialog)->findChild<QLabel*>();
            // The same words without a mnemonic, drawn by a plain label.
            QLabel plain(QString::fromUtf8("行番号(L):"));
            // Font, alignment, wrapping and size are taken from the dialog's label, so that the
            // underline is the one thing left to differ.
            plain.setFont(label->font());
            plain.setAlignment(label->alignment());
            plain.setWordWrap(label->wordWrap());
            plain.resize(label->size());
            // Both pictures are brought to one format, so that equal colours compare as equal
            // pixel values.
            QImage shown = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QImage reference = plain.grab().toImage().convertToFormat(QImage::Format_RGB32);
            int rows = 0;
            int widest = 0;
            Difference(shown, reference, &rows, &widest);
            WriteBytes(home + "/difference.txt", std::to_string(rows) + " " + std::to_string(widest));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            return true;
          },
          Do([] { CloseMainWindow(); }),
      },
      home);
  ASSERT_EQ(result, 0);
  // Only the line under the L tells them apart.
  std::string difference = ReadBytes(home + "/difference.txt");
  int rows = 0;
  int widest = 0;
  // A file that was never written reads as an empty string, from which sscanf gets no numbers, and
  // the test stops here.
  ASSERT_EQ(std::sscanf(difference.c_str(), "%d %d", &rows, &widest), 2);
  EXPECT_GE(rows, 1);
  // An underline is one or two rows high. A visible ampersand would differ over the height of a
  // character and push the text after it aside.
  EXPECT_LE(rows, 2);
  // A line under a letter is several pixels wide, so a few stray pixels do not pass for it.
  EXPECT_GE(widest, 4);
}

TEST(DesktopDialogs, TheJumpDialogTakesALineNumberTypedIntoItsEditBox) {
  TempFolder folder;
  const std::string& home = folder.path;
  std::string path = home + "/lines.txt";
  // Three lines, the last without a line break, so 3 is the highest line number the dialog can be
  // given here.
  WriteBytes(path, "one\r\ntwo\r\nthree");
  int result = RunProgram(
      {path},
      {
          Do([] { PressKey(Qt::Key_G, Qt::ControlModifier); }),
          [] {
            // The dialog puts the focus into its edit box.
            auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            // The cast gives null both when nothing has the focus and while the editor's view
            // still has it, so the 3 is never typed into the document.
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
  // The X stands before "three": lines count from 1, and the jump puts the caret at the start of
  // the line.
  EXPECT_EQ(ReadBytes(path), "one\r\ntwo\r\nXthree");
}

// The colour most of the pixels inside box have.
QRgb CommonColour(const QImage& image, const QRect& box) {
  std::map<QRgb, int> counts;
  // QRect's bottom() and right() are the last row and column inside the box, hence <= in both
  // loops.
  for (int y = box.top(); y <= box.bottom(); ++y) {
    for (int x = box.left(); x <= box.right(); ++x) ++counts[image.pixel(x, y)];
  }
  QRgb common = 0;
  int most = 0;
  for (const auto& [colour, count] : counts) {
    // Only a higher count replaces the choice, so of two equally common colours the one with the
    // smaller value stays, as the map is sorted by it.
    if (count > most) {
      common = colour;
      most = count;
    }
  }
  return common;
}

TEST(DesktopDialogs, CheckBoxesStandOnTheShadeOfTheirGroupBox) {
  TempFolder folder;
  const std::string& home = folder.path;
  int result = RunProgram(
      {},
      {
          Do([&] { ChooseMenuItem(IDM_TOOLS_OPTIONS); }),
          [&] {
            HWND sheet = OpenDialog();
            if (sheet == nullptr || QApplication::focusWidget() == nullptr) return false;
            QWidget* top = TopWidgetOf(sheet);
            auto* box = top->findChild<QCheckBox*>();
            // The picture below is of the whole dialog, so the check box's place is needed in the
            // coordinates of that window.
            QRect area(box->mapTo(top, QPoint(0, 0)), box->size());
            QImage picture = top->grab().toImage().convertToFormat(QImage::Format_RGB32);
            // Left of the check box, still inside the group box around it.
            QRgb group = picture.pixel(area.left() - 3, area.center().y());
            // The text and the tick cover less of the box than its background does, so the most
            // common colour is the background.
            QRgb behind = CommonColour(picture, area);
            WriteBytes(home + "/colours.txt", QString::number(group, 16).toStdString() + " " +
                                                  QString::number(behind, 16).toStdString());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            return true;
          },
          Do([] { CloseMainWindow(); }),
      },
      home);
  ASSERT_EQ(result, 0);
  std::string colours = ReadBytes(home + "/colours.txt");
  size_t blank = colours.find(' ');
  // Without the blank there are no two colours to compare, for example when the file was never
  // written.
  ASSERT_NE(blank, std::string::npos);
  EXPECT_EQ(colours.substr(0, blank), colours.substr(blank + 1));
}

}  // namespace
