// The pictures the desktop keeps of windows: a parent that clips its children
// draws nothing where they cover it wholly, and everything it draws elsewhere.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <string>

#include "platform/qt/qt_backend.h"
#include "platform/win32.h"
#include "tests/desktop/desktop_run.h"

namespace {

// Draws rectangles on a parent window and reads single pixels back from its picture, once with
// WS_CLIPCHILDREN and once without. Each reading becomes a line of text, so one string comparison
// covers all cases and shows which one differs. Pure white, red and blue get names; another colour
// appears as its hex value, so a blended pixel cannot pass for an expected one.
std::string ColourAt(HWND window, int x, int y) {
  QColor colour = PictureOfWindow(window).pixelColor(x, y);
  if (colour == QColor(Qt::white)) return "white";
  if (colour == QColor(255, 0, 0)) return "red";
  if (colour == QColor(0, 0, 255)) return "blue";
  return colour.name().toStdString();
}

// The right and bottom edges of the rectangle are not filled, as usual with FillRect: 10 to 50
// paints rows 10 to 49.
void Fill(HWND window, RECT rect, COLORREF colour) {
  HDC dc = GetDC(window);
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
  ReleaseDC(window, dc);
}

// Each line: where was drawn, and the colour of the parent's picture at a point.
std::string DrawUnderAndBesideAChild() {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "picture test";
  RegisterClassExA(&windowClass);
  std::string seen;
  for (DWORD clip : {static_cast<DWORD>(WS_CLIPCHILDREN), static_cast<DWORD>(0)}) {
    HWND parent = CreateWindowExA(0, "picture test", "", WS_POPUP | clip, 0, 0, 100, 100, nullptr, nullptr,
                                  nullptr, nullptr);
    // The child covers the upper 60 rows.
    HWND child = CreateWindowExA(0, "picture test", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 60, parent, nullptr,
                                 nullptr, nullptr);
    std::string prefix = clip ? "clipping: " : "not clipping: ";
    // Rows 10 to 49 lie wholly under the child's rows 0 to 59. The clipping parent is expected to
    // stay white at row 30, the other to turn red.
    Fill(parent, RECT{10, 10, 90, 50}, RGB(255, 0, 0));
    seen += prefix + "under the child " + ColourAt(parent, 50, 30) + "\n";
    // Rows 40 to 89 cross the child's edge at row 60. Blue is expected even at row 45, under the
    // child, because only a drawing that is covered wholly is dropped.
    Fill(parent, RECT{10, 40, 90, 90}, RGB(0, 0, 255));
    seen += prefix + "across its edge " + ColourAt(parent, 50, 45) + " " + ColourAt(parent, 50, 80) + "\n";
    // A hidden child covers nothing, so the same area now takes the red. Row 20 lies outside the
    // blue rectangle, so for the clipping parent it was still white.
    ShowWindow(child, SW_HIDE);
    Fill(parent, RECT{10, 10, 90, 30}, RGB(255, 0, 0));
    seen += prefix + "where it was hidden " + ColourAt(parent, 50, 20) + "\n";
    // Destroys the child along with it.
    DestroyWindow(parent);
  }
  return seen;
}

TEST(DesktopPictures, AParentThatClipsItsChildrenDrawsOnlyWhereTheyLeaveItVisible) {
  TempFolder folder;
  const std::string& home = folder.path;
  int result = RunProgram({},
                          {
                              Do([home] { WriteBytes(home + "/seen.txt", DrawUnderAndBesideAChild()); }),
                              Do([] { CloseMainWindow(); }),
                          },
                          home);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(home + "/seen.txt"),
            "clipping: under the child white\n"
            "clipping: across its edge blue blue\n"
            "clipping: where it was hidden red\n"
            "not clipping: under the child red\n"
            "not clipping: across its edge blue blue\n"
            "not clipping: where it was hidden red\n");
}

}  // namespace
