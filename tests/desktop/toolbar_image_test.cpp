// The tool bar's images on a screen with two pixels to each of the program's.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <set>

#include "platform/qt/qt_backend.h"
#include "tests/desktop/desktop_run.h"

namespace {

TEST(DesktopToolbar, ImagesAreDrawnAtTheScreensPixelsOnADoubleScreen) {
  TempFolder folder;
  const std::string& home = folder.path;
  setenv("QT_SCALE_FACTOR", "2", 1);
  int result = RunProgram(
      {},
      {
          Do([&] {
            QImage bar = PictureOfWindow(WindowOfClass("ToolbarWindow32")).convertToFormat(QImage::Format_RGB32);
            // Blocks of 2 x 2 screen pixels that are not all one colour: finer than
            // one pixel of the program's. And no colours blended in between.
            int mixed = 0;
            std::set<QRgb> colours;
            for (int y = 0; y + 1 < bar.height(); y += 2) {
              for (int x = 0; x + 1 < bar.width(); x += 2) {
                QRgb corner = bar.pixel(x, y);
                mixed += corner != bar.pixel(x + 1, y) || corner != bar.pixel(x, y + 1) ||
                         corner != bar.pixel(x + 1, y + 1);
                for (int i = 0; i < 4; ++i) colours.insert(bar.pixel(x + i % 2, y + i / 2));
              }
            }
            WriteBytes(home + "/bar.txt", std::to_string(bar.devicePixelRatio()) + " " +
                                              std::to_string(mixed) + " " + std::to_string(colours.size()));
          }),
          Do([] { CloseMainWindow(); }),
      },
      home);
  unsetenv("QT_SCALE_FACTOR");
  ASSERT_EQ(result, 0);
  double ratio = 0;
  int mixed = 0;
  int colours = 0;
  ASSERT_EQ(std::sscanf(ReadBytes(home + "/bar.txt").c_str(), "%lf %d %d", &ratio, &mixed, &colours), 3);
  EXPECT_EQ(ratio, 2);
  EXPECT_GT(mixed, 20);
  EXPECT_LE(colours, 24);
}

}  // namespace
