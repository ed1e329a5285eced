/*
 * Runs modal dialogs inside a small program, ToyEntry, that a Scenario drives from outside. A test
 * sends a command to the main window, ToyMainProc opens a dialog within that call, and the value
 * given to EndDialog comes back through DialogBoxParamA as the result of the message. Start serves
 * dialogs that wait for input, as the call stays pending until a key ends them; Send serves those
 * that end or fail by themselves.
 */
#include <gtest/gtest.h>

#include "platform/headless/scenario.h"
#include "platform/headless/ui_script.h"
#include "platform/win32.h"
#include "resources/resource.h"

namespace {

constexpr int kJumpEdit = 1007;
constexpr WPARAM kRunJump = 1;
constexpr WPARAM kRunMissing = 2;
constexpr WPARAM kRunEndedAtOnce = 3;

INT_PTR JumpProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    // TRUE leaves the choice of the first focus to the system, which gives it to the edit box.
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
    // An empty box reads as 0, the same result as cancelling, so the caller cannot tell the two
    // apart.
    EndDialog(dialog, GetDlgItemInt(dialog, kJumpEdit, nullptr, FALSE));
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
    EndDialog(dialog, 0);
    return TRUE;
  }
  return FALSE;
}

INT_PTR EndsAtOnceProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) {
    // Ended before the dialog waits for any input. The 9 differs from both the 0 of a cancelled
    // dialog and the -1 of a failed one.
    EndDialog(dialog, 9);
    return TRUE;
  }
  return FALSE;
}

LRESULT ToyMainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    switch (wParam) {
      case kRunJump:
        return DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_JUMP), window, JumpProc, 0);
      case kRunMissing:
        return DialogBoxParamA(instance, MAKEINTRESOURCEA(4321), window, JumpProc, 0);
      case kRunEndedAtOnce:
        return DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_JUMP), window, EndsAtOnceProc, 0);
      default:
        break;
    }
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

int ToyEntry(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = ToyMainProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = "toy main";
  RegisterClassExA(&windowClass);
  HWND main = CreateWindowExA(0, "toy main", "toy", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  ShowWindow(main, show);
  MSG message;
  // Comparing with 0 ends the loop on WM_QUIT and also on the error value -1, which a plain truth
  // test would take for a message.
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return static_cast<int>(message.wParam);
}

class ModalDialogs : public ::testing::Test {
 protected:
  void SetUp() override { ResetUiScript(); }
  Scenario scenario_{"", &ToyEntry};
  HWND Main() const { return scenario_.FindWindowOfClass("toy main"); }
};

TEST_F(ModalDialogs, JumpDialogReturnsTheNumberTyped) {
  std::shared_ptr<PendingCall> call = scenario_.Start(Main(), WM_COMMAND, kRunJump);
  ASSERT_FALSE(call->done);
  ASSERT_TRUE(scenario_.InModalLoop());
  // "#32770" is the system's window class for dialogs.
  HWND dialog = scenario_.FindWindowOfClass("#32770");
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(IsWindowEnabled(Main()));
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kJumpEdit));  // the edit box has the focus
  scenario_.Type("4x2");
  EXPECT_EQ(BeepCount(), 1);  // the x is refused
  // Enter presses the default button, IDOK, which reads the 42 left in the box.
  scenario_.PressKey(VK_RETURN);
  ASSERT_TRUE(call->done);
  EXPECT_EQ(call->result, 42);
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_TRUE(IsWindowEnabled(Main()));
}

TEST_F(ModalDialogs, EscapeAndAnEmptyBoxGiveZero) {
  std::shared_ptr<PendingCall> call = scenario_.Start(Main(), WM_COMMAND, kRunJump);
  // Escape reaches JumpProc as IDCANCEL.
  scenario_.PressKey(VK_ESCAPE);
  ASSERT_TRUE(call->done);
  EXPECT_EQ(call->result, 0);
  call = scenario_.Start(Main(), WM_COMMAND, kRunJump);
  scenario_.PressKey(VK_RETURN);
  ASSERT_TRUE(call->done);
  EXPECT_EQ(call->result, 0);
}

TEST_F(ModalDialogs, MissingTemplateFailsWithMinusOne) {
  EXPECT_EQ(scenario_.Send(Main(), WM_COMMAND, kRunMissing), -1);
  // A dialog that failed to open must not leave its owner disabled.
  EXPECT_TRUE(IsWindowEnabled(Main()));
}

TEST_F(ModalDialogs, EndedDuringInitReturnsAtOnce) {
  EXPECT_EQ(scenario_.Send(Main(), WM_COMMAND, kRunEndedAtOnce), 9);
  EXPECT_EQ(scenario_.FindWindowOfClass("#32770"), nullptr);
}

}  // namespace
