/*
 * Checks which areas of a window get painted and what the recorded drawing holds afterwards.
 * RowPainterProc writes a numbered text on each 16-pixel row it is asked to paint, so the text
 * found at a height tells whether that row was painted there or moved there by a scroll. Paint
 * rectangles are recorded with the other received messages and read back by Paints, while drawing
 * operations come from DrawingOf. Invalidation only marks an area; painting follows from Pump or
 * UpdateWindow.
 */
#include "tests/platform_window/window_test_support.h"

#include <string>

namespace {

// Paints "row N" at the top of each 16-pixel row the paint rectangle touches.
LRESULT CALLBACK RowPainterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    // The paint is recorded here with the top and bottom of its rectangle packed into lParam,
    // where Paints looks for them.
    ReceivedMessages().push_back({window, WM_PAINT, 0, MAKELPARAM(paint.rcPaint.top, paint.rcPaint.bottom)});
    // The division finds the row containing the top edge, and the loop ends at the first row
    // starting at or below the bottom. A rectangle from 16 to 80 gives rows 1 to 4.
    for (int row = paint.rcPaint.top / 16; row * 16 < paint.rcPaint.bottom; ++row) {
      std::string text = "row " + std::to_string(row);
      TextOutA(dc, 0, row * 16, text.c_str(), static_cast<int>(text.size()));
    }
    EndPaint(window, &paint);
    return 0;
  }
  return RecordingProc(window, message, wParam, lParam);
}

}  // namespace

// Gives each test a frame with a child view of class "rows". The view is 160 pixels high, which
// makes ten rows, 0 to 9.
class PaintTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    WNDCLASSEXA cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = RowPainterProc;
    // A class may name a system colour in place of a brush, as the colour's index plus one.
    cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    cls.lpszClassName = "rows";
    ASSERT_NE(RegisterClassExA(&cls), 0);
    frame = CreateWindowExA(0, "test window", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                            nullptr, nullptr);
    view = CreateWindowExA(0, "rows", "", WS_CHILD | WS_VISIBLE, 0, 0, 320, 160, frame, nullptr, nullptr,
                           nullptr);
    // The first paint of the new windows is run and then forgotten, so a test sees just the
    // painting it causes itself.
    Pump();
    ReceivedMessages().clear();
    ClearAllDrawing();
  }

  // The paint rectangles (top, bottom) the view was asked to paint.
  std::vector<std::pair<int, int>> Paints() {
    std::vector<std::pair<int, int>> paints;
    for (const Received& r : ReceivedMessages()) {
      if (r.window == view && r.message == WM_PAINT) {
        paints.emplace_back(GET_X_LPARAM(r.lParam), GET_Y_LPARAM(r.lParam));
      }
    }
    return paints;
  }

  HWND frame = nullptr;
  HWND view = nullptr;
};

TEST_F(PaintTest, InvalidatedRowsArePaintedOnceThroughTheLoopAsTheirUnion) {
  RECT a{0, 16, 320, 32};
  RECT b{0, 64, 100, 80};
  InvalidateRect(view, &a, TRUE);
  InvalidateRect(view, &b, TRUE);
  RECT pending;
  EXPECT_TRUE(GetUpdateRect(view, &pending, FALSE));
  EXPECT_EQ(pending.top, 16);
  EXPECT_EQ(pending.bottom, 80);
  // The union takes the wider right edge, 320 over 100, and also covers the untouched rows between
  // the two rectangles.
  EXPECT_EQ(pending.right, 320);
  Pump();
  EXPECT_EQ(Paints(), (std::vector<std::pair<int, int>>{{16, 80}}));
  // The background was erased with the class brush inside the painted area only.
  const DrawOp& erase = DrawingOf(view).front();
  EXPECT_EQ(erase.kind, DrawOp::Kind::kFill);
  EXPECT_EQ(erase.colour, GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(erase.clip.top, 16);
  EXPECT_EQ(erase.clip.bottom, 80);
  // Painting has validated the area, so nothing is left to update.
  EXPECT_FALSE(GetUpdateRect(view, nullptr, FALSE));
}

TEST_F(PaintTest, UpdateWindowPaintsAtOnceAndOnlyWhenSomethingIsInvalid) {
  UpdateWindow(view);
  EXPECT_TRUE(Paints().empty());
  RECT row{0, 32, 320, 48};
  InvalidateRect(view, &row, TRUE);
  UpdateWindow(view);
  EXPECT_EQ(Paints(), (std::vector<std::pair<int, int>>{{32, 48}}));
  // The text at height 32 is row 32 / 16 = 2.
  EXPECT_EQ(PictureRowText(view, 32), "row 2");
}

TEST_F(PaintTest, InvalidationOutsideTheClientAreaIsDropped) {
  RECT outside{0, 500, 320, 600};
  // The view ends at 160, so a rectangle from 500 to 600 shares nothing with it.
  InvalidateRect(view, &outside, TRUE);
  EXPECT_FALSE(GetUpdateRect(view, nullptr, FALSE));
}

TEST_F(PaintTest, HiddenWindowsWaitWithTheirPaintUntilShown) {
  ShowWindow(view, SW_HIDE);
  InvalidateRect(view, nullptr, TRUE);
  Pump();
  EXPECT_TRUE(Paints().empty());
  ShowWindow(view, SW_SHOW);
  Pump();
  EXPECT_EQ(Paints(), (std::vector<std::pair<int, int>>{{0, 160}}));
}

TEST_F(PaintTest, ScrollMovesThePictureAndRepaintsOnlyTheUncoveredStrip) {
  InvalidateRect(view, nullptr, TRUE);
  Pump();
  ReceivedMessages().clear();
  ClearDrawing(view);

  // Up by two rows: rows 2.. move to 0.., the bottom two rows are uncovered.
  ScrollWindowEx(view, 0, -32, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
  // ClearDrawing above has emptied the list of operations, so its first entry is the scroll. The
  // row texts checked next must have outlasted that clearing.
  ASSERT_FALSE(DrawingOf(view).empty());
  const DrawOp& scroll = DrawingOf(view).front();
  EXPECT_EQ(scroll.kind, DrawOp::Kind::kScroll);
  EXPECT_EQ(scroll.dy, -32);
  EXPECT_EQ(PictureRowText(view, 0), "row 2");
  // Height 96 now shows what stood at 96 + 32 = 128, which is row 8.
  EXPECT_EQ(PictureRowText(view, 96), "row 8");
  Pump();
  EXPECT_EQ(Paints(), (std::vector<std::pair<int, int>>{{128, 160}}));
  // The painter numbers rows by position, not by what was scrolled, so the uncovered strip from
  // 128 to 160 gets rows 8 and 9 again.
  EXPECT_EQ(PictureRowText(view, 128), "row 8");
  EXPECT_EQ(PictureRowText(view, 144), "row 9");
}

TEST_F(PaintTest, ScrollInsideAnAreaLeavesTheRestAndCarriesTheCaret) {
  InvalidateRect(view, nullptr, TRUE);
  Pump();
  ReceivedMessages().clear();
  CreateCaret(view, nullptr, 2, 16);
  SetCaretPos(40, 64);

  // Rows from y 48 down move one row down, as when a line is inserted above row 3.
  RECT area{0, 48, 320, 160};
  // The same rectangle serves as the part that moves and as the clip, so nothing outside it may
  // change.
  ScrollWindow(view, 0, 16, &area, &area);
  EXPECT_EQ(PictureRowText(view, 32), "row 2");  // above the area: unchanged
  EXPECT_EQ(PictureRowText(view, 64), "row 3");  // moved down
  POINT caret;
  GetCaretPos(&caret);
  // The caret at 64 lies inside the moved area and goes down with it, 64 + 16 = 80.
  EXPECT_EQ(caret.y, 80);
  Pump();
  EXPECT_EQ(Paints(), (std::vector<std::pair<int, int>>{{48, 64}}));
}

TEST_F(PaintTest, TextRunsKeepTheContextStateTheyWereDrawnWith) {
  HDC dc = GetDC(view);
  HFONT font = reinterpret_cast<HFONT>(GetStockObject(SYSTEM_FIXED_FONT));
  HGDIOBJ old = SelectObject(dc, font);
  SetTextColor(dc, RGB(1, 2, 3));
  SetBkMode(dc, TRANSPARENT);
  SetTextCharacterExtra(dc, -2);
  TextOutA(dc, 8, 16, "\x82\xA0\x82\xA2", 4);
  // SelectObject returns the object it replaces, which shows that the font was still selected.
  EXPECT_EQ(SelectObject(dc, old), reinterpret_cast<HGDIOBJ>(font));
  ReleaseDC(view, dc);

  ASSERT_EQ(DrawingOf(view).size(), 1u);
  const DrawOp& run = DrawingOf(view).front();
  EXPECT_EQ(run.bytes, "\x82\xA0\x82\xA2");
  EXPECT_EQ(run.textColor, RGB(1, 2, 3));
  EXPECT_EQ(run.bkMode, TRANSPARENT);
  EXPECT_EQ(run.charExtra, -2);
  EXPECT_EQ(run.font.lfCharSet, SHIFTJIS_CHARSET);
  // The low two bits hold the pitch; the higher bits hold the font family and are masked off.
  EXPECT_EQ(run.font.lfPitchAndFamily & 3, FIXED_PITCH);
}

TEST_F(PaintTest, StockFixedFontDescribesItselfAndMeasuresOnTheGrid) {
  LOGFONTA font{};
  // 60 is the size of LOGFONTA: five 4-byte numbers, eight single bytes and a 32-byte face name.
  EXPECT_EQ(GetObjectA(GetStockObject(SYSTEM_FIXED_FONT), sizeof font, &font), 60);
  HFONT copy = CreateFontIndirectA(&font);
  HDC dc = GetDC(view);
  SelectObject(dc, copy);
  TEXTMETRICA metrics;
  ASSERT_TRUE(GetTextMetricsA(dc, &metrics));
  EXPECT_EQ(metrics.tmAveCharWidth, 8);
  EXPECT_EQ(metrics.tmHeight, 16);
  EXPECT_EQ(metrics.tmCharSet, SHIFTJIS_CHARSET);
  EXPECT_FALSE(DeleteObject(copy));  // still selected
  // Selecting another font releases the copy, and only then can it be deleted.
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  ReleaseDC(view, dc);
  EXPECT_TRUE(DeleteObject(copy));
}
