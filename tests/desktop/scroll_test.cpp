// The view's scroll bars on the desktop: shown while the document is longer than
// the window, worked by the wheel, the bar's page area and its thumb.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <sstream>

#include "platform/qt/qt_backend.h"
#include "platform/win32.h"
#include "tests/desktop/desktop_run.h"

namespace {

QScrollBar* VerticalBar() {
  for (QScrollBar* bar : ViewWidget()->parentWidget()->findChildren<QScrollBar*>()) {
    if (bar->orientation() == Qt::Vertical) return bar;
  }
  return nullptr;
}

TEST(DesktopScrolling, WheelPageAreaAndThumbMoveTheTopLine) {
  TempFolder folder;
  const std::string& home = folder.path;
  std::string text;
  for (int i = 0; i < 300; ++i) text += "line " + std::to_string(i) + "\r\n";
  WriteBytes(home + "/long.txt", text);
  std::vector<int> positions;
  SCROLLINFO info{};
  auto note = [&] {
    info = SCROLLINFO{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(ViewWindowOfProgram(), SB_VERT, &info);
    positions.push_back(info.nPos);
  };
  int result = RunProgram(
      {home + "/long.txt"},
      {
          Do([&] {
            note();
            QWheelEvent wheel(QPointF(40, 40), QPointF(40, 40), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(ViewWidget(), &wheel);
          }),
          Do([&] {
            note();
            QScrollBar* bar = VerticalBar();
            // Below the thumb: a page down.
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 2, bar->height() - 30));
          }),
          Do([&] {
            note();
            VerticalBar()->triggerAction(QAbstractSlider::SliderToMaximum);
          }),
          Do([&] {
            note();
            QScrollBar* bar = VerticalBar();
            bar->setSliderDown(true);
            bar->setSliderPosition(100);
            bar->setSliderDown(false);
          }),
          Do([&] {
            note();
            std::string facts = std::to_string(info.nPage);
            facts += " ";
            facts += std::to_string(info.nMax);
            facts += VerticalBar()->isVisible() ? " shown " : " hidden ";
            facts += std::to_string(QApplication::wheelScrollLines());
            for (int position : positions) {
              facts += ' ';
              facts += std::to_string(position);
            }
            WriteBytes(home + "/positions.txt", facts);
            CloseMainWindow();
          }),
      },
      home);
  ASSERT_EQ(result, 0);
  std::istringstream facts(ReadBytes(home + "/positions.txt"));
  int page = 0, maximum = 0, wheelLines = 0;
  std::string shown;
  std::vector<int> at(5, -1);
  facts >> page >> maximum >> shown >> wheelLines >> at[0] >> at[1] >> at[2] >> at[3] >> at[4];
  EXPECT_EQ(shown, "shown");
  EXPECT_EQ(maximum, 300);  // 301 lines: the text ends with a line end
  EXPECT_EQ(at[0], 0);
  EXPECT_EQ(at[1], wheelLines);         // one notch: the desktop's lines per notch
  EXPECT_EQ(at[2], wheelLines + page);  // the page area: one page
  EXPECT_EQ(at[3], maximum - page + 1);  // the last line at the bottom row
  EXPECT_EQ(at[4], 100);            // the thumb dragged there
}

}  // namespace
