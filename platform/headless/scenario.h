// Runs the whole program on the headless backend, as its GUI entry would be
// started, and drives it from a test.
//
// The program runs on a thread of its own with a strict hand-off: only one of
// the test and the program runs at a time. Whenever the program waits for input
// with nothing left to do (idle), control comes back to the test, which can then
// look at the windows, queue input, move the clock on and let the program run
// again. Modal loops (dialogs, message boxes) are idle points too, so a test can
// act on a dialog while the call that opened it is still running.
//
// Use a scenario from the test's thread only. One scenario runs at a time; when
// it ends, the window core and the headless backend start afresh.
//
// Each scenario runs with a fresh temporary folder as HOME, XDG_CONFIG_HOME,
// XDG_RUNTIME_DIR and XDG_STATE_HOME, so the program never sees the user's files.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_window.h"
#include "platform/win32.h"

using EntryFunction = int (*)(HINSTANCE, HINSTANCE, LPSTR, int);

// A call made on the program's thread; done once it returned.
struct PendingCall {
  bool done = false;
  LRESULT result = 0;
};

class Scenario {
 public:
  // Starts entry(instance, null, commandLine, show) and runs it until idle.
  explicit Scenario(const std::string& commandLine = "", EntryFunction entry = &WinMain,
                    int showCommand = SW_SHOWNORMAL);
  // Ends a program still running: every loop is told that nothing more comes.
  ~Scenario();
  Scenario(const Scenario&) = delete;
  Scenario& operator=(const Scenario&) = delete;

  // Lets the program run until it is idle again or has ended.
  void RunUntilIdle();
  bool Ended() const;
  // The entry function's result, once ended.
  int ExitCode() const;
  // The program is idle inside a loop nested in a message handler (a modal
  // dialog or message box), not in its main loop.
  bool InModalLoop() const;
  int LoopDepth() const;

  // Sends on the program's thread and runs until idle; the send must finish.
  LRESULT Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  // Starts a send that may stay inside a modal loop; check done later.
  std::shared_ptr<PendingCall> Start(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  // Runs any code on the program's thread, then until idle.
  void Run(std::function<void()> work);
  // Posts and runs until idle.
  void Post(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

  // Input as a user gives it (see headless_window.h), each followed by running
  // until idle.
  void PressKey(int virtualKey, KeyModifiers modifiers = {}, const char* chars = nullptr);
  void Type(const char* cp932);
  void Click(HWND window, int x, int y, WPARAM keyFlags = 0);
  void DoubleClick(HWND window, int x, int y, WPARAM keyFlags = 0);
  void RightClick(HWND window, int x, int y, WPARAM keyFlags = 0);
  void MouseDown(HWND window, int x, int y, WPARAM keyFlags = 0);
  void MouseMove(HWND window, int x, int y, WPARAM keyFlags = MK_LBUTTON);
  void MouseUp(HWND window, int x, int y, WPARAM keyFlags = 0);
  void ScrollBar(HWND window, int bar, int code, int thumbPosition = 0);
  void ImeCommit(const char* cp932);
  void CloseBox(HWND window);
  void Focus(HWND window);
  // Moves the clock on in steps to each timer that falls due, running the program
  // until idle after each, so a 100 ms timer fires ms / 100 times.
  void AdvanceClock(DWORD ms);
  // The session ends (log-off): returns whether the program let it end.
  bool EndSession();

  // Looking at the program.
  // The first window of the class (top-level windows first, then children); null
  // when there is none.
  HWND FindWindowOfClass(const char* className) const;
  std::vector<HWND> WindowsOfClass(const char* className) const;
  HWND Child(HWND parent, int id) const;
  // Top-level windows that exist, in creation order.
  std::vector<HWND> TopLevelWindows() const;
  std::string Caption(HWND window) const;  // CP932
  const std::vector<DrawOp>& Drawing(HWND window) const;
  void ClearDrawing(HWND window);
  // The temporary folder used as HOME (removed with the scenario).
  const std::string& Home() const;

  struct State;

 private:
  std::unique_ptr<State> state_;
};
