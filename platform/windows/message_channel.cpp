// Other programs of the user reach the editor's main window with the system's own
// messages: ruvo-send delivers one with SendMessageTimeoutA to the window named by
// HWND_RUVO. The editor needs no channel of its own, so opening one always works.
#include <string>

#include "platform/core/ipc_channel.h"
#include "platform/win32.h"

namespace {

// A hung editor must not hang the tool that asked.
constexpr UINT kAnswerTimeoutMs = 5000;

}  // namespace

bool IsChannelMessage(UINT message) {
  return (message >= WM_CUT && message <= WM_UNDO) || (message >= 1025 && message <= 1029);
}

bool OpenMessageChannel(HWND, std::string*) { return true; }
void CloseMessageChannel() {}
void ServeMessageChannel() {}

bool SendChannelRequest(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result,
                        std::string* error) {
  if (!IsChannelMessage(message)) {
    *error = "message " + std::to_string(message) + " is not one the editor accepts from other programs";
    return false;
  }
  char className[16] = "";
  if (!IsWindow(window) || GetClassNameA(window, className, sizeof className) == 0 ||
      std::string(className) != "ruvo") {
    *error = "no editor window has handle " + std::to_string(reinterpret_cast<LONG_PTR>(window));
    return false;
  }
  DWORD_PTR answer = 0;
  if (SendMessageTimeoutA(window, message, wParam, lParam, SMTO_ABORTIFHUNG | SMTO_BLOCK, kAnswerTimeoutMs,
                          &answer) == 0) {
    *error = "the editor did not answer (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  *result = static_cast<LRESULT>(answer);
  return true;
}
