// The main window's children: tool bar on top, status bar at the bottom and the
// view in between, as the bars are hidden and shown.
#include "tests/app/program_fixture.h"

namespace {

using Layout = ProgramTest;

// GetWindowRect answers in screen coordinates. Mapping the rectangle as two points brings it into
// the main window's client area, where it can be compared with GetClientRect.
RECT InMainClient(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  MapWindowPoints(nullptr, mainWindow, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

int HeightOf(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  return rect.bottom - rect.top;
}

TEST_F(Layout, ViewFillsTheSpaceBetweenTheBars) {
  Scenario& s = Start();
  ASSERT_NE(toolBar, nullptr);
  ASSERT_NE(statusBar, nullptr);
  RECT client;
  GetClientRect(mainWindow, &client);
  RECT view = InMainClient(viewWindow);
  EXPECT_EQ(view.left, 0);
  EXPECT_EQ(view.right, client.right);
  EXPECT_EQ(view.top, HeightOf(toolBar));
  // Rules out a tool bar of no height, with which the check above would prove nothing.
  EXPECT_GT(view.top, 0);
  EXPECT_EQ(view.bottom, client.bottom - HeightOf(statusBar));

  s.Send(mainWindow, WM_COMMAND, IDM_VIEW_TOOLBAR_NONE, 0);
  EXPECT_EQ(InMainClient(viewWindow).top, 0);
  EXPECT_EQ(settings.showToolBar, 0);

  s.Send(mainWindow, WM_COMMAND, IDM_VIEW_STATUSBAR, 0);
  // The earlier client rectangle still holds, because hiding a bar leaves the main window's size
  // alone.
  EXPECT_EQ(InMainClient(viewWindow).bottom, client.bottom);
  EXPECT_EQ(settings.showStatusBar, 0);
  // Opening the pop-up first gives the program its chance to update the check mark before it is
  // read.
  s.Run([] { OpenMenuBarPopup(mainWindow, 2); CloseMenu(mainWindow); });
  EXPECT_FALSE(GetMenuState(GetMenu(mainWindow), IDM_VIEW_STATUSBAR, MF_BYCOMMAND) & MF_CHECKED);

  s.Send(mainWindow, WM_COMMAND, IDM_VIEW_STATUSBAR, 0);
  EXPECT_EQ(InMainClient(viewWindow).bottom, client.bottom - HeightOf(statusBar));
  EXPECT_EQ(settings.showStatusBar, 1);
  s.Run([] { OpenMenuBarPopup(mainWindow, 2); CloseMenu(mainWindow); });
  EXPECT_TRUE(GetMenuState(GetMenu(mainWindow), IDM_VIEW_STATUSBAR, MF_BYCOMMAND) & MF_CHECKED);
}

TEST_F(Layout, HiddenBarsAreRememberedAcrossRuns) {
  Scenario& s = Start();
  s.Send(mainWindow, WM_COMMAND, IDM_VIEW_TOOLBAR_NONE, 0);
  s.Send(mainWindow, WM_COMMAND, IDM_VIEW_STATUSBAR, 0);
  Close();
  // Puts both settings back to 1 in memory, so the zeros found after the second start can come
  // from the store alone. The store's folder stays until TearDown.
  ResetProgramState();
  Start();
  EXPECT_EQ(settings.showToolBar, 0);
  EXPECT_EQ(settings.showStatusBar, 0);
  // The bars exist, hidden.
  ASSERT_NE(toolBar, nullptr);
  ASSERT_NE(statusBar, nullptr);
  // Tests the bar's own style bit, whereas IsWindowVisible would also depend on its parents.
  EXPECT_FALSE(GetWindowLongA(toolBar, GWL_STYLE) & WS_VISIBLE);
  EXPECT_FALSE(GetWindowLongA(statusBar, GWL_STYLE) & WS_VISIBLE);
  RECT client;
  GetClientRect(mainWindow, &client);
  RECT view = InMainClient(viewWindow);
  EXPECT_EQ(view.top, 0);
  EXPECT_EQ(view.bottom, client.bottom);
}

TEST_F(Layout, WindowSmallerThanItsBarsGivesTheViewNoHeight) {
  Scenario& s = Start();
  // Ten pixels are fewer than the bars take, so the plain subtraction would be negative and the
  // view's height must stop at 0.
  s.Send(mainWindow, WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 10));
  RECT rect;
  GetClientRect(viewWindow, &rect);
  EXPECT_EQ(rect.bottom - rect.top, 0);
}

}  // namespace
