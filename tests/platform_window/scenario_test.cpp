/*
 * Runs a small program under Scenario and checks that a test can act on it whenever it is idle,
 * including inside a modal loop. ToyMain registers two classes, shows the main window and loops
 * until WM_QUIT; command 1 makes ToyMainProc call RunModal, whose own loop lasts as long as the
 * dialog. The window procedures leave their results in shared variables, which the tests read
 * after driving the program through the Scenario object. The fixture resets the variables that
 * would carry over from one test to the next.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/headless/scenario.h"

namespace {

// A toy program: a main window that types into a string, ticks a timer, opens a
// modal "dialog" on command 1 and quits with 7 when destroyed.
std::string typed;
int ticks = 0;
bool refuseSessionEnd = false;
// Passes the dialog's answer from ToyDialogProc to RunModal, which sets it to -1 beforehand to
// stand for no answer.
int dialogResult = 0;

LRESULT CALLBACK ToyDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
    dialogResult = 5;
    // As a dialog manager does: the owner is enabled again before the dialog goes.
    EnableWindow(GetWindow(window, GW_OWNER), TRUE);
    DestroyWindow(window);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

int RunModal(HWND owner) {
  HWND dialog = CreateWindowExA(0, "toy dialog", "question", WS_POPUP | WS_VISIBLE, 10, 10, 100, 50, owner,
                                nullptr, nullptr, nullptr);
  EnableWindow(owner, FALSE);
  dialogResult = -1;
  MSG msg;
  // IsWindow is tested before each fetch. Once the dialog is destroyed the loop must end there and
  // not wait in GetMessageA for another message.
  while (IsWindow(dialog) && GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  EnableWindow(owner, TRUE);
  return dialogResult;
}

LRESULT CALLBACK ToyMainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      SetTimer(window, 1, 100, nullptr);
      return 0;
    case WM_CHAR:
      typed.push_back(static_cast<char>(wParam));
      return 0;
    case WM_TIMER:
      ++ticks;
      return 0;
    case WM_COMMAND:
      // The dialog's answer becomes the result of the command message, which is how the 5 reaches
      // the pending call in the test.
      return LOWORD(wParam) == 1 ? RunModal(window) : 0;
    case WM_QUERYENDSESSION:
      return refuseSessionEnd ? 0 : 1;
    case WM_DESTROY:
      PostQuitMessage(7);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

int ToyMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
  WNDCLASSEXA cls{};
  cls.cbSize = sizeof cls;
  cls.lpfnWndProc = ToyMainProc;
  cls.hInstance = instance;
  cls.lpszClassName = "toy";
  RegisterClassExA(&cls);
  // The same structure is registered again with another procedure and name, keeping the instance
  // handle.
  cls.lpfnWndProc = ToyDialogProc;
  cls.lpszClassName = "toy dialog";
  RegisterClassExA(&cls);
  // The command line becomes the window title, so a test can read it back as the caption.
  HWND main = CreateWindowExA(0, "toy", commandLine, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  ShowWindow(main, showCommand);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  // The loop was ended by WM_QUIT, whose wParam carries the code given to PostQuitMessage.
  return static_cast<int>(msg.wParam);
}

class ScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    typed.clear();
    ticks = 0;
    refuseSessionEnd = false;
  }
};

}  // namespace

TEST_F(ScenarioTest, RunsTheEntryUntilIdleAndEndsWithItsExitCode) {
  const char* homeBefore = std::getenv("HOME");
  // HOME is copied because the scenario changes the variable, after which the pointer from getenv
  // may no longer hold the old text.
  std::string saved = homeBefore != nullptr ? homeBefore : "";
  {
    Scenario s("hello.txt", &ToyMain);
    HWND main = s.FindWindowOfClass("toy");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(s.Caption(main), "hello.txt");
    EXPECT_FALSE(s.Ended());
    EXPECT_EQ(std::string(std::getenv("HOME")), s.Home());
    EXPECT_EQ(GetFocus(), main);  // shown and activated

    s.Type("ab\x82\xA0");
    EXPECT_EQ(typed, "ab\x82\xA0");

    s.AdvanceClock(350);
    // The ticks fall at 100, 200 and 300. A timer that is served late gives a single tick, so the
    // program has to run at each due time within the advance and not just at its end.
    EXPECT_EQ(ticks, 3);

    s.CloseBox(main);
    EXPECT_TRUE(s.Ended());
    EXPECT_EQ(s.ExitCode(), 7);
  }
  const char* homeAfter = std::getenv("HOME");
  // An unset HOME is compared as an empty text on both sides.
  EXPECT_EQ(std::string(homeAfter != nullptr ? homeAfter : ""), saved);
}

TEST_F(ScenarioTest, AModalLoopIsAnIdlePointWhereTheTestCanAct) {
  Scenario s("", &ToyMain);
  HWND main = s.FindWindowOfClass("toy");
  // Start is used because the command does not finish while the dialog is open; it hands back a
  // pending call to examine later.
  std::shared_ptr<PendingCall> call = s.Start(main, WM_COMMAND, 1, 0);
  EXPECT_FALSE(call->done);
  EXPECT_TRUE(s.InModalLoop());
  HWND dialog = s.FindWindowOfClass("toy dialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(IsWindowEnabled(main));

  // Timers keep running inside the modal loop.
  s.AdvanceClock(200);
  EXPECT_EQ(ticks, 2);

  // IDOK destroys the dialog, which ends the modal loop, lets RunModal return 5 and completes the
  // pending command.
  s.Send(dialog, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(call->done);
  EXPECT_EQ(call->result, 5);
  EXPECT_FALSE(s.InModalLoop());
  EXPECT_TRUE(IsWindowEnabled(main));
  EXPECT_FALSE(IsWindow(dialog));
  // The owner was enabled before the dialog was destroyed, so it could become active again.
  EXPECT_EQ(GetActiveWindow(), main);
}

TEST_F(ScenarioTest, SessionEndAsksEveryTopLevelWindow) {
  Scenario s("", &ToyMain);
  refuseSessionEnd = true;
  // The main window answers WM_QUERYENDSESSION with 0 here, and one refusal is enough to stop the
  // session from ending.
  EXPECT_FALSE(s.EndSession());
  refuseSessionEnd = false;
  EXPECT_TRUE(s.EndSession());
}

TEST_F(ScenarioTest, AProgramStillRunningIsEndedWithTheScenario) {
  {
    Scenario s("", &ToyMain);
    // The dialog is left open on purpose, so the scenario goes out of scope while the program is
    // inside its modal loop.
    std::shared_ptr<PendingCall> call = s.Start(s.FindWindowOfClass("toy"), WM_COMMAND, 1, 0);
    EXPECT_TRUE(s.InModalLoop());
  }
  // The next scenario starts clean.
  Scenario next("", &ToyMain);
  EXPECT_EQ(next.WindowsOfClass("toy").size(), 1u);
  EXPECT_EQ(next.FindWindowOfClass("toy dialog"), nullptr);
}
