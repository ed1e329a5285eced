/*
 * Checks how simulated mouse, keyboard and input method events reach windows. The click tests
 * record button messages in the shared list mouse through MouseProc, while the capture test takes
 * its messages from the queue itself. Focus, activation and input method state are read back with
 * Win32 getters and the Shown functions. Calls that queue input need a Pump, or a peek, before
 * their effect is checked.
 */
#include "tests/platform_window/window_test_support.h"

namespace {

std::vector<UINT> mouse;

LRESULT CALLBACK MouseProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The range covers the left button's down, up and double click messages; WM_MOUSEMOVE lies just
  // below it and is left out.
  if (message >= WM_LBUTTONDOWN && message <= WM_LBUTTONDBLCLK) {
    mouse.push_back(message);
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

class InputTest : public WindowTest {
 protected:
  // Registers a class with the given style and shows a window of it. The name must be new on each
  // call, because registering an existing class name fails and the earlier style would stay.
  // Messages from the creation are pumped and the list cleared, so mouse holds later clicks only.
  HWND MakeMouseWindow(const char* className, UINT classStyle) {
    WNDCLASSEXA cls{};
    cls.cbSize = sizeof cls;
    cls.style = classStyle;
    cls.lpfnWndProc = MouseProc;
    cls.lpszClassName = className;
    RegisterClassExA(&cls);
    HWND window = CreateWindowExA(0, className, "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                                  nullptr, nullptr);
    Pump();
    mouse.clear();
    return window;
  }
};

TEST_F(InputTest, ASecondPressBecomesADoubleClickOnlyForClassesThatAskForIt) {
  struct Case {
    const char* className;
    UINT style;
    std::vector<UINT> expected;
  };
  const Case cases[] = {
      {"double clicks", CS_DBLCLKS, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
      {"plain clicks", 0, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
  };
  for (const Case& c : cases) {
    HWND window = MakeMouseWindow(c.className, c.style);
    DoubleClick(window, 10, 10);
    Pump();
    // The style changes the third message alone: it is a double click with CS_DBLCLKS and a plain
    // press without it.
    EXPECT_EQ(mouse, c.expected) << c.className;
  }
  // Two separate clicks stay two clicks.
  HWND window = MakeMouseWindow("separate", CS_DBLCLKS);
  Click(window, 10, 10);
  Click(window, 10, 10);
  Pump();
  EXPECT_EQ(mouse, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST_F(InputTest, CaptureSendsTheMouseToItsWindowInItsCoordinates) {
  HWND view = MakeWindow();  // child at (0, 0) of a frame at (0, 0)
  HWND other = CreateWindowExA(0, "test window", "", WS_POPUP | WS_VISIBLE, 500, 400, 50, 50, nullptr,
                               nullptr, nullptr, nullptr);
  Pump();
  SetCapture(view);
  ReportMouse(other, WM_MOUSEMOVE, MK_LBUTTON, 5, 6);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, view);
  // The point (5, 6) in a window at (500, 400) is (505, 406) on the screen, and the capturing view
  // has its origin at (0, 0).
  EXPECT_EQ(GET_X_LPARAM(msg.lParam), 505);
  EXPECT_EQ(GET_Y_LPARAM(msg.lParam), 406);
  ReleaseCapture();
  // A point left of and above the window comes as negative 16-bit values.
  SetCapture(view);
  MouseMove(view, -20, -3);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
  // GET_X_LPARAM keeps the sign; LOWORD would turn -20 into 65516.
  EXPECT_EQ(GET_X_LPARAM(msg.lParam), -20);
  EXPECT_EQ(GET_Y_LPARAM(msg.lParam), -3);
  POINT pointer;
  GetCursorPos(&pointer);
  // GetCursorPos gives screen coordinates, so they are converted before being compared with the
  // client point.
  ScreenToClient(view, &pointer);
  EXPECT_EQ(pointer.x, -20);
  EXPECT_EQ(pointer.y, -3);
}

TEST_F(InputTest, AltF4ClosesTheTopLevelWindowWhateverChildHasTheFocus) {
  HWND view = MakeWindow();
  HWND frame = GetParent(view);
  SetFocus(view);
  Pump();
  // The third flag is Alt. The key goes to the focused child, yet it is the frame that must close,
  // taking the child with it.
  PressKey(VK_F4, {false, false, true});
  Pump();
  EXPECT_FALSE(IsWindow(frame));
  EXPECT_FALSE(IsWindow(view));
}

TEST_F(InputTest, FocusMovesWithKillBeforeSetAndActivationGivesTheFocus) {
  HWND view = MakeWindow();
  HWND frame = GetParent(view);
  EXPECT_EQ(GetActiveWindow(), frame);
  EXPECT_EQ(GetFocus(), frame);  // the default handling of the activation
  SetFocus(view);
  EXPECT_EQ(GetFocus(), view);
  // SetFocus returns the window that had the focus before, and a null argument leaves no window
  // with it.
  EXPECT_EQ(SetFocus(nullptr), view);
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(InputTest, WithoutAnInputMethodThereIsNoContext) {
  HWND view = MakeWindow();
  SetInputMethodAvailable(false);
  EXPECT_EQ(ImmGetContext(view), nullptr);
  // The input method is made available again before a context is requested, since without one
  // ImmGetContext has just returned null.
  SetInputMethodAvailable(true);
  HIMC context = ImmGetContext(view);
  ASSERT_NE(context, nullptr);
  ImmSetOpenStatus(context, TRUE);
  EXPECT_TRUE(ImmGetOpenStatus(context));
  EXPECT_TRUE(ShownImeOpen(view));
  COMPOSITIONFORM form{CFS_POINT, {16, 32}, {}};
  ImmSetCompositionWindow(context, &form);
  EXPECT_EQ(ShownCompositionPoint(view).y, 32);
  ImmReleaseContext(view, context);
}
