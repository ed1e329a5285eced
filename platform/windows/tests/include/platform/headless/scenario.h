// The Windows test programs' form of the headless backend's scenario: the whole
// program on the real system's windows (a display is needed; under Wine an X
// server), driven from a test with the same strict hand-off. The program runs
// on a fiber of the test's own thread; whenever its loop finds no message
// waiting, control comes back to the test.
#pragma once

#include "platform/win32.h"

#include <functional>
#include <memory>
#include <string>

using EntryFunction = int (*)(HINSTANCE, HINSTANCE, LPSTR, int);

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand);

class Scenario {
 public:
  // Starts entry(instance, null, commandLine, show) and runs it until idle.
  explicit Scenario(const std::string& commandLine = "", EntryFunction entry = &WinMain,
                    int showCommand = SW_SHOWNORMAL);
  // Ends a program still running (its loop is told that nothing more comes)
  // and removes what it left: windows and window classes.
  ~Scenario();
  Scenario(const Scenario&) = delete;
  Scenario& operator=(const Scenario&) = delete;

  void RunUntilIdle();
  bool Ended() const;
  int ExitCode() const;

  // Sends on the program's side and runs until idle.
  LRESULT Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  void Post(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  // Runs any code on the program's side, then until idle.
  void Run(std::function<void()> work);
  // The close box, as a user clicks it.
  void CloseBox(HWND window);
  std::string Caption(HWND window) const;  // CP932
  // The temporary folder used as the user's profile (removed with the scenario).
  const std::string& Home() const;

  struct State;

 private:
  std::unique_ptr<State> state_;
};
