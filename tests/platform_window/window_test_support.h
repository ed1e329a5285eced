// A recording window class and a clean platform for each test.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/window_objects.h"
#include "platform/headless/headless_window.h"
#include "platform/win32.h"

// Records the messages that windows of one test class receive. The window procedure appends those
// that pass a filter to a process-wide list, then leaves the handling to DefWindowProcA. Before a
// test the fixture resets the window core and the headless backend, empties the list and registers
// the class; the test then creates windows, pumps and reads the list. Since windows share the
// list, an entry carries its window, and MessagesOf picks out one window's messages in order of
// arrival.
struct Received {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

inline std::vector<Received>& ReceivedMessages() {
  static std::vector<Received> received;
  return received;
}

// Messages worth looking at; the rest of the traffic (sizes, activation, cursor) is left out.
inline bool Interesting(UINT message) {
  switch (message) {
    case WM_USER:
    case WM_USER + 1:
    case WM_USER + 2:
    case WM_CHAR:
    case WM_KEYDOWN:
    case WM_TIMER:
    case WM_PAINT:
    case WM_ERASEBKGND:
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_COMPOSITION:
    case WM_IME_ENDCOMPOSITION:
    case WM_DESTROY:
    case WM_NCDESTROY:
      return true;
    default:
      return false;
  }
}

inline LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (Interesting(message)) {
    ReceivedMessages().push_back({window, message, wParam, lParam});
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowCore();
    ResetHeadlessWindowBackend();
    ReceivedMessages().clear();
    WNDCLASSEXA cls{};
    cls.cbSize = sizeof cls;
    cls.style = CS_DBLCLKS;
    cls.lpfnWndProc = RecordingProc;
    // A class background given as a colour index must be the index plus one, so that colour 0
    // differs from a null brush.
    cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    cls.lpszClassName = "test window";
    ASSERT_NE(RegisterClassExA(&cls), 0);
  }
  void TearDown() override {
    ResetWindowCore();
    ResetHeadlessWindowBackend();
  }

  // A visible child of a visible top-level window, client 320 x 160.
  HWND MakeWindow() {
    HWND frame = CreateWindowExA(0, "test window", "frame", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300,
                                 nullptr, nullptr, nullptr, nullptr);
    // For a child window the menu argument is its control id, here 4.
    return CreateWindowExA(0, "test window", "", WS_CHILD | WS_VISIBLE, 0, 0, 320, 160, frame,
                           reinterpret_cast<HMENU>(4), nullptr, nullptr);
  }

  // Handles everything queued, as a message loop would, without waiting.
  static void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        break;
      }
      // TranslateMessage posts WM_CHAR for a key that types a character, and a later turn of this
      // loop dispatches it, so one Pump covers both messages.
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }

  static std::vector<UINT> MessagesOf(HWND window) {
    std::vector<UINT> result;
    for (const Received& r : ReceivedMessages()) {
      if (r.window == window) {
        result.push_back(r.message);
      }
    }
    return result;
  }
};
