/*
 * Provides a window that records each message its procedure gets, and a way to empty the message
 * queue. Tests clear the shared list, act, dispatch what was posted, then pick out messages by
 * number.
 */
#include "tests/platform_ui/recording_window.h"

namespace {

LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Recorded before the default handling, so messages sent from within it come later in the list.
  ReceivedMessages().push_back(Received{window, message, wParam, lParam});
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

std::vector<Received>& ReceivedMessages() {
  static std::vector<Received> received;
  return received;
}

std::vector<Received> ReceivedOf(UINT message) {
  // Holds copies, so the result stays valid when the list grows or is cleared.
  std::vector<Received> picked;
  for (const Received& r : ReceivedMessages()) {
    if (r.message == message) {
      picked.push_back(r);
    }
  }
  return picked;
}

HWND MakeRecordingWindow(DWORD style, HWND parent, int id) {
  WNDCLASSEXA known{};
  if (!GetClassInfoExA(nullptr, "ui test window", &known)) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "ui test window";
    RegisterClassExA(&windowClass);
  }
  return CreateWindowExA(0, "ui test window", "test", style, 10, 10, 400, 300, parent,
                         reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), GetModuleHandleA(nullptr), nullptr);
}

void DispatchPending() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    // WM_QUIT belongs to no window, so it ends the draining and is not dispatched.
    if (message.message == WM_QUIT) {
      break;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}
