// Message boxes and cursors of the Windows test programs. The program's calls
// of MessageBoxW and SetCursor reach the system through the program's import
// entries; the test programs define those entries themselves (the linker then
// takes no import of the system's), so each call comes here first. A box is
// recorded and answered as the headless backend's script says, never shown; a
// cursor is recorded and then set by the system as usual.
#include "platform/win32.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/default_answer.h"
#include "platform/headless/headless_window.h"
#include "platform/headless/ui_script.h"

namespace {

struct Script {
  std::deque<std::function<int(const ShownMessageBox&)>> answers;
  std::vector<ShownMessageBox> shown;
  std::vector<HCURSOR> cursors;
};

Script& TheScript() {
  static Script script;
  return script;
}

std::string Cp932Of(LPCWSTR text) {
  if (text == nullptr) return std::string();
  int length = WideCharToMultiByte(932, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(length > 0 ? length : 1), '\0');
  WideCharToMultiByte(932, 0, text, -1, out.data(), length, nullptr, nullptr);
  out.resize(out.size() - 1);
  return out;
}

int WINAPI RecordMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  Script& script = TheScript();
  ShownMessageBox box{owner, Cp932Of(caption), Cp932Of(text), type, MessageBoxDefaultAnswer(type)};
  if (!script.answers.empty()) {
    std::function<int(const ShownMessageBox&)> next = std::move(script.answers.front());
    script.answers.pop_front();
    box.answer = next(box);
  }
  script.shown.push_back(box);
  return box.answer;
}

HCURSOR WINAPI RecordCursor(HCURSOR cursor) {
  using SetCursorFunction = HCURSOR(WINAPI*)(HCURSOR);
  static const SetCursorFunction system =
      reinterpret_cast<SetCursorFunction>(reinterpret_cast<void (*)()>(GetProcAddress(LoadLibraryA("user32.dll"), "SetCursor")));
  TheScript().cursors.push_back(cursor);
  return system(cursor);
}

}  // namespace

extern "C" {
int(WINAPI* __imp_MessageBoxW)(HWND, LPCWSTR, LPCWSTR, UINT) = &RecordMessageBox;
HCURSOR(WINAPI* __imp_SetCursor)(HCURSOR) = &RecordCursor;
}

void QueueMessageBoxAnswer(int answer) {
  TheScript().answers.push_back([answer](const ShownMessageBox&) { return answer; });
}

void QueueMessageBoxAction(std::function<int(const ShownMessageBox&)> action) {
  TheScript().answers.push_back(std::move(action));
}

const std::vector<ShownMessageBox>& ShownMessageBoxes() { return TheScript().shown; }

std::vector<HCURSOR> TakeCursorChanges() {
  std::vector<HCURSOR> taken;
  taken.swap(TheScript().cursors);
  return taken;
}

void ResetUiScript() {
  Script& script = TheScript();
  script.answers.clear();
  script.shown.clear();
  script.cursors.clear();
}
