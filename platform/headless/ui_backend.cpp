// The headless backend's message boxes, common dialogs, beeps and menus:
// answers come from the test's script, and everything shown is recorded.
#include <deque>
#include <unordered_map>

#include "platform/headless/default_answer.h"
#include "platform/headless/ui_script.h"
#include "platform/win32_dialog.h"
#include "platform/win32_menu.h"
#include "platform/win32_window.h"

namespace {

// One queued reply: a set action is called for the answer, otherwise the fixed answer is used.
struct ScriptedBox {
  int answer;
  std::function<int(const ShownMessageBox&)> action;
};

// Everything queued and recorded since the last reset. The deques are consumed from the front, one
// entry per dialog or pop-up, while the vectors only grow. In the optional queues a nullopt is a
// scripted cancel, which uses up its place: answer, cancel, answer makes the second of three
// dialogs fail.
struct UiScript {
  std::deque<ScriptedBox> boxAnswers;
  std::vector<ShownMessageBox> boxes;
  std::vector<UINT> beeps;
  std::deque<std::optional<FileDialogAnswer>> fileAnswers;
  std::vector<FileDialogRequest> fileRequests;
  std::deque<std::optional<LOGFONTA>> fontAnswers;
  std::vector<FontDialogRequest> fontRequests;
  std::deque<std::optional<COLORREF>> colorAnswers;
  std::vector<ColorDialogRequest> colorRequests;
  std::deque<UINT> popupChoices;
  std::vector<TrackedPopup> popups;
  std::unordered_map<HWND, HMENU> menuBars;
};

UiScript& Script() {
  static UiScript script;
  return script;
}

// While a real box is up its modal loop keeps dispatching what is queued.
void DispatchQueuedMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // PM_REMOVE has taken the quit message out, so it is posted again with its exit code for the
      // program's own loop. Returning at once matters: another peek would find the reposted
      // message and this loop would never finish.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

bool IsChoosable(HMENU menu, UINT command) {
  UINT state = GetMenuState(menu, command, MF_BYCOMMAND);
  // GetMenuState gives -1 for a command the menu does not hold; separators and items that open a
  // submenu are refused along with grayed ones.
  return state != static_cast<UINT>(-1) && !(state & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_POPUP));
}

class HeadlessUiBackend : public UiBackend {
 public:
  int ShowMessageBox(const MessageBoxRequest& request) override {
    // A handler run here may show a box of its own. That inner box then takes the front answer and
    // is recorded first, so answers have to be queued in that order.
    DispatchQueuedMessages();
    UiScript& script = Script();
    ShownMessageBox shown{request.owner, request.caption, request.text, request.type, MessageBoxDefaultAnswer(request.type)};
    if (!script.boxAnswers.empty()) {
      ScriptedBox next = std::move(script.boxAnswers.front());
      // The entry leaves the queue before its action runs, so a box opened by the action takes the
      // next answer and not this one again.
      script.boxAnswers.pop_front();
      // The action sees the default answer in shown.answer; what it returns replaces that in the
      // record.
      shown.answer = next.action ? next.action(shown) : next.answer;
    }
    // Recorded after the action, so ShownMessageBoxes does not yet list this box while its action
    // is running.
    script.boxes.push_back(shown);
    return shown.answer;
  }

  void Beep(UINT type) override { Script().beeps.push_back(type); }

  bool ChooseFile(const FileDialogRequest& request, FileDialogAnswer* answer) override {
    UiScript& script = Script();
    // Recorded before an answer is looked for, so cancelled dialogs show up in the requests too.
    script.fileRequests.push_back(request);
    if (script.fileAnswers.empty()) {
      return false;
    }
    std::optional<FileDialogAnswer> next = script.fileAnswers.front();
    script.fileAnswers.pop_front();
    if (!next) {
      return false;
    }
    *answer = *next;
    // Index 0 means the script chose no filter: if the program asked with filterIndex 2, it gets 2
    // back.
    if (answer->filterIndex == 0) {
      answer->filterIndex = request.filterIndex;
    }
    return true;
  }

  bool ChooseFont(const FontDialogRequest& request, LOGFONTA* chosen) override {
    UiScript& script = Script();
    script.fontRequests.push_back(request);
    if (script.fontAnswers.empty()) {
      return false;
    }
    std::optional<LOGFONTA> next = script.fontAnswers.front();
    script.fontAnswers.pop_front();
    // A scripted cancel leaves *chosen untouched, just as an empty queue does.
    if (!next) {
      return false;
    }
    *chosen = *next;
    return true;
  }

  bool ChooseColor(ColorDialogRequest* request, COLORREF* chosen) override {
    UiScript& script = Script();
    // Stores a copy of the request; the caller's own structure is only read here, although the
    // pointer would allow changes.
    script.colorRequests.push_back(*request);
    if (script.colorAnswers.empty()) {
      return false;
    }
    std::optional<COLORREF> next = script.colorAnswers.front();
    script.colorAnswers.pop_front();
    if (!next) {
      return false;
    }
    *chosen = *next;
    return true;
  }

  void ShowMenuBar(HWND window, HMENU menu) override {
    // Erasing the entry makes ShownMenuBar give null for a window whose bar was taken away.
    if (menu == nullptr) {
      Script().menuBars.erase(window);
    } else {
      Script().menuBars[window] = menu;
    }
  }

  UINT TrackPopup(HWND owner, HMENU popup, int x, int y, UINT flags) override {
    UiScript& script = Script();
    // The items are captured now, so later changes to the menu do not alter the record.
    script.popups.push_back(TrackedPopup{owner, popup, x, y, flags, MenuItems(popup)});
    if (script.popupChoices.empty()) {
      return 0;
    }
    UINT choice = script.popupChoices.front();
    // The choice is used up even when it turns out not to be choosable; the pop-up then returns 0
    // and the next one takes the following choice.
    script.popupChoices.pop_front();
    // A grayed item cannot be clicked.
    return (choice != 0 && IsChoosable(popup, choice)) ? choice : 0;
  }

  // Ignores the face name and point size, so these units stay the same whatever font a dialog asks
  // for.
  void DialogBaseUnits(const char* /*faceName*/, int /*pointSize*/, int* width, int* height) override {
    // The headless fonts are 8 x 16 pixels per column.
    *width = 8;
    *height = 16;
  }
};

}  // namespace

UiBackend& TheUiBackend() {
  static HeadlessUiBackend backend;
  return backend;
}

void QueueMessageBoxAnswer(int answer) { Script().boxAnswers.push_back(ScriptedBox{answer, nullptr}); }

void QueueMessageBoxAction(std::function<int(const ShownMessageBox&)> action) {
  Script().boxAnswers.push_back(ScriptedBox{0, std::move(action)});
}

const std::vector<ShownMessageBox>& ShownMessageBoxes() { return Script().boxes; }

const std::vector<UINT>& Beeps() { return Script().beeps; }

int BeepCount() { return static_cast<int>(Script().beeps.size()); }

void QueueFileAnswer(const std::string& path, bool readOnly) {
  // The final 0 leaves the filter to the request, which ChooseFile fills in.
  Script().fileAnswers.push_back(FileDialogAnswer{path, readOnly, 0});
}

void QueueFileCancel() { Script().fileAnswers.push_back(std::nullopt); }

const std::vector<FileDialogRequest>& FileDialogRequests() { return Script().fileRequests; }

void QueueFontAnswer(const LOGFONTA& font) { Script().fontAnswers.push_back(font); }

void QueueFontCancel() { Script().fontAnswers.push_back(std::nullopt); }

const std::vector<FontDialogRequest>& FontDialogRequests() { return Script().fontRequests; }

void QueueColorAnswer(COLORREF color) { Script().colorAnswers.push_back(color); }

void QueueColorCancel() { Script().colorAnswers.push_back(std::nullopt); }

const std::vector<ColorDialogRequest>& ColorDialogRequests() { return Script().colorRequests; }

void QueuePopupChoice(UINT command) { Script().popupChoices.push_back(command); }

const std::vector<TrackedPopup>& TrackedPopups() { return Script().popups; }

HMENU ShownMenuBar(HWND window) {
  // Uses find and not operator[], so that asking about an unknown window adds no entry.
  auto found = Script().menuBars.find(window);
  return found == Script().menuBars.end() ? nullptr : found->second;
}

// Assigns into the one static object, so references handed out earlier, such as that from Beeps,
// stay valid and now show empty lists.
void ResetUiScript() { Script() = UiScript{}; }
