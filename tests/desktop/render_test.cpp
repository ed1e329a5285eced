// The view as drawn on the desktop: columns, colours and marks against a reference.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <cstdlib>

#include "platform/qt/qt_backend.h"
#include "platform/win32.h"
#include "tests/desktop/desktop_run.h"

namespace {

// Tabs at two places of the grid, kanji, a full-width space, a line end and the end.
const std::string kFixture =
    "a\tb\x81\x40\x8a\xbf\x8e\x9a!\r\n"    // a TAB b 全角空白 漢字 !
    "\t\x82\xa0x\tyz\r\n"                 // TAB あ x TAB yz
    "end";

std::string ReferencePath() { return std::string(RUVO_DESKTOP_TEST_DIR) + "/view_reference.png"; }

// Cells of 8 x 8 pixels that differ: a wrong column, colour or mark changes many
// pixels of a cell by more than a little (the light grey of the marks is 63 from
// white); a few edge pixels of glyphs may differ between font renderers.
int DifferingCells(const QImage& a, const QImage& b, QImage* marked) {
  int differing = 0;
  *marked = a.convertToFormat(QImage::Format_RGB32);
  for (int cy = 0; cy < a.height(); cy += 8) {
    for (int cx = 0; cx < a.width(); cx += 8) {
      int bad = 0;
      for (int y = cy; y < std::min(cy + 8, a.height()); ++y) {
        for (int x = cx; x < std::min(cx + 8, a.width()); ++x) {
          QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
          int diff = std::max({std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                               std::abs(p.blue() - q.blue())});
          if (diff > 24) ++bad;
        }
      }
      if (bad > 2) {
        ++differing;
        for (int x = cx; x < std::min(cx + 8, a.width()); ++x) marked->setPixelColor(x, cy, Qt::red);
      }
    }
  }
  return differing;
}

TEST(DesktopRendering, ViewWithTabsKanjiWideSpaceSelectionAndMarksMatchesTheReference) {
  std::string home = MakeTempFolder();
  std::string path = home + "/marks.txt";
  WriteBytes(path, kFixture);
  std::string picture = home + "/view.png";
  int result = RunProgram(
      {path},
      {
          Do([] {
            // From "b" on line 0 to column 2 of line 1: the selection crosses a line end.
            PressKey(Qt::Key_Right);
            PressKey(Qt::Key_Right);
            PressKey(Qt::Key_Down, Qt::ShiftModifier);
            PressKey(Qt::Key_Right, Qt::ShiftModifier);
          }),
          Do([picture] {
            QImage view = PictureOfWindow(ViewWindowOfProgram());
            view.copy(0, 0, std::min(view.width(), 240), std::min(view.height(), 64)).save(
                QString::fromStdString(picture));
            if (std::getenv("RUVO_SCREENSHOT")) {
              TopWidgetOf(MainWindowOfProgram())->grab().save(QString::fromUtf8(std::getenv("RUVO_SCREENSHOT")));
            }
          }),
          Do([] { CloseMainWindow(); }),
      },
      home);
  ASSERT_EQ(result, 0);
  QImage drawn(QString::fromStdString(picture));
  ASSERT_FALSE(drawn.isNull());
  if (std::getenv("RUVO_UPDATE_REFERENCE")) drawn.save(QString::fromStdString(ReferencePath()));
  QImage reference(QString::fromStdString(ReferencePath()));
  ASSERT_FALSE(reference.isNull()) << "no reference image at " << ReferencePath();
  ASSERT_EQ(drawn.size(), reference.size());
  QImage marked;
  int differing = DifferingCells(drawn, reference, &marked);
  if (differing > 0) marked.save(QString::fromStdString(home + "/differences.png"));
  EXPECT_EQ(differing, 0) << "see " << home << "/differences.png";
}

}  // namespace
