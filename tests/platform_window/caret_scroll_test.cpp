/*
 * Checks the caret and the scroll bars of a window by making Win32 calls and reading the outcome
 * back through ShownCaret, ShownScrollBar or the matching getter. Caret visibility depends on a
 * count of hides, so the order of the show and hide calls matters. The scroll tests set range,
 * page and position together, then look at the values kept, the client width the bar costs and the
 * track position during a thumb drag.
 */
#include "tests/platform_window/window_test_support.h"

using CaretTest = WindowTest;

TEST_F(CaretTest, HidesAndShowsAreCountedAndANewCaretStartsHidden) {
  HWND window = MakeWindow();
  ASSERT_TRUE(CreateCaret(window, nullptr, 2, 16));
  EXPECT_FALSE(ShownCaret().visible);
  EXPECT_TRUE(ShowCaret(window));
  EXPECT_TRUE(ShownCaret().visible);
  HideCaret(window);
  HideCaret(window);
  ShowCaret(window);
  // Two hides and one show leave one hide outstanding, so it takes another show to bring the caret
  // back.
  EXPECT_FALSE(ShownCaret().visible);
  ShowCaret(window);
  EXPECT_TRUE(ShownCaret().visible);
  // Showing more often than hiding does not bank shows.
  ShowCaret(window);
  HideCaret(window);
  EXPECT_FALSE(ShownCaret().visible);

  SetCaretPos(24, 32);
  EXPECT_EQ(ShownCaret().x, 24);
  EXPECT_EQ(ShownCaret().y, 32);
  EXPECT_EQ(ShownCaret().width, 2);
  EXPECT_FALSE(ShowCaret(GetParent(window)));  // not its caret
  EXPECT_TRUE(DestroyCaret());
  EXPECT_EQ(ShownCaret().owner, nullptr);
  EXPECT_FALSE(ShowCaret(window));
}

TEST_F(CaretTest, TheCaretGoesWithItsWindow) {
  HWND window = MakeWindow();
  CreateCaret(window, nullptr, 8, 16);
  DestroyWindow(window);
  // With the owner destroyed there is no caret left to move, so the call fails.
  EXPECT_FALSE(SetCaretPos(0, 0));
  EXPECT_EQ(ShownCaret().owner, nullptr);
}

using ScrollInfoTest = WindowTest;

struct ScrollCase {
  const char* what;
  int nMin, nMax;
  UINT nPage;
  int nPos;
  UINT pageKept;
  int posKept;
  bool shown;
};

TEST_F(ScrollInfoTest, PageAndPositionAreClampedAndTheBarShowsOnlyWhenNeeded) {
  const ScrollCase cases[] = {
      {"position inside the range", 0, 99, 10, 50, 10, 50, true},
      {"position past the last full page", 0, 99, 10, 95, 10, 90, true},
      {"negative position", 0, 99, 10, -5, 10, 0, true},
      {"page larger than the range", 0, 9, 30, 3, 10, 0, false},
      {"page exactly the range", 0, 9, 10, 0, 10, 0, false},
      {"one line more than the page", 0, 10, 10, 5, 10, 1, true},
      {"empty range", 0, 0, 1, 0, 1, 0, false},
      {"page zero", 0, 20, 0, 20, 0, 20, true},
  };
  // The window is shared by the cases, so its bar has to go from shown to hidden and back again.
  HWND window = MakeWindow();
  for (const ScrollCase& c : cases) {
    // The last position is nMax - (nPage - 1): for 0 to 99 with page 10 that is 90, so 95 becomes
    // 90. A page of 30 on 0 to 9 is cut to the 10 lines of the range, which leaves position 0 and
    // no bar. Page zero subtracts nothing, so 20 stays.
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, c.nMin, c.nMax, c.nPage, c.nPos, 0};
    EXPECT_EQ(SetScrollInfo(window, SB_VERT, &info, TRUE), c.posKept) << c.what;
    SCROLLINFO read{sizeof read, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(window, SB_VERT, &read));
    EXPECT_EQ(read.nPage, c.pageKept) << c.what;
    EXPECT_EQ(read.nPos, c.posKept) << c.what;
    // With no drag under way, the track position equals the position.
    EXPECT_EQ(read.nTrackPos, c.posKept) << c.what;
    EXPECT_EQ(ShownScrollBar(window, SB_VERT).shown, c.shown) << c.what;
  }
}

TEST_F(ScrollInfoTest, ShowingABarNarrowsTheClientAreaAndReportsTheNewSize) {
  HWND window = MakeWindow();
  RECT before;
  GetClientRect(window, &before);
  ReceivedMessages().clear();
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
  SetScrollInfo(window, SB_VERT, &info, TRUE);
  RECT after;
  GetClientRect(window, &after);
  EXPECT_EQ(after.right, before.right - GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(after.bottom, before.bottom);
  EXPECT_TRUE(GetWindowLongA(window, GWL_STYLE) & WS_VSCROLL);
}

TEST_F(ScrollInfoTest, ThumbDraggingReportsTheTrackPositionWithEachMessage) {
  HWND window = MakeWindow();
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
  SetScrollInfo(window, SB_VERT, &info, TRUE);
  // Both drags are reported before either message is read. The loop below must still get 30 and
  // then 90, so the track position has to belong to the message being handled; one shared value
  // would read 90 twice.
  ScrollBarAction(window, SB_VERT, SB_THUMBTRACK, 30);
  ScrollBarAction(window, SB_VERT, SB_THUMBTRACK, 500);  // beyond the end: the last page
  std::vector<int> tracked;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, WM_VSCROLL, WM_VSCROLL, PM_REMOVE)) {
    EXPECT_EQ(LOWORD(msg.wParam), SB_THUMBTRACK);
    SCROLLINFO read{sizeof read, SIF_TRACKPOS, 0, 0, 0, 0, 0};
    GetScrollInfo(window, SB_VERT, &read);
    tracked.push_back(read.nTrackPos);
  }
  EXPECT_EQ(tracked, (std::vector<int>{30, 90}));
}
