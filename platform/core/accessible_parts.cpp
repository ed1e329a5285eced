// The accessibility records the core keeps: names given to windows, the answers of
// document window classes, and the parts of the tool bar and the status bar read
// from their own state.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "platform/accessible.h"
#include "platform/core/toolbar_state.h"
#include "platform/win32_commctrl.h"
#include "platform/win32_toolbar.h"
#include "platform/win32_window.h"

namespace {

std::map<HWND, std::string>& Names() {
  static std::map<HWND, std::string> names;
  return names;
}

// Keyed by class name, compared byte for byte. Registering a class again overwrites its entry in
// place, so a pointer AccessibleTextOf gave out earlier stays valid and shows the new answers.
std::map<std::string, AccessibleTextAnswers>& TextAnswers() {
  static std::map<std::string, AccessibleTextAnswers> answers;
  return answers;
}

// Gives an empty string when the class name cannot be read, which matches neither bar class.
std::string ClassOf(HWND window) {
  char name[256] = "";
  int n = GetClassNameA(window, name, sizeof name);
  return std::string(name, n > 0 ? static_cast<size_t>(n) : 0);
}

std::string StatusPartText(HWND bar, WPARAM index) {
  // The low word is the length; the high word, masked off, carries the part's drawing style.
  LRESULT length = SendMessageA(bar, SB_GETTEXTLENGTHA, index, 0) & 0xFFFF;
  // One byte more for the NUL; the zero filling leaves an empty string if the bar writes nothing.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  SendMessageA(bar, SB_GETTEXTA, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(std::strlen(text.c_str()));
  return text;
}

}  // namespace

// Null or an empty string takes the given name away, and AccessibleNameOf falls back to the
// window's text.
void SetAccessibleName(HWND window, const char* cp932Name) {
  if (cp932Name == nullptr || cp932Name[0] == '\0') {
    Names().erase(window);
  } else {
    Names()[window] = cp932Name;
  }
}

std::string AccessibleNameOf(HWND window) {
  if (!IsWindow(window)) {
    Names().erase(window);
    return {};
  }
  auto found = Names().find(window);
  if (found != Names().end()) return found->second;
  if (AccessibleBarOf(window) == AccessibleBar::kStatusBar) return {};  // its text is its first part
  char text[512] = "";
  GetWindowTextA(window, text, sizeof text);
  return text;
}

void RegisterAccessibleText(const char* className, const AccessibleTextAnswers& answers) {
  TextAnswers()[className] = answers;
}

const AccessibleTextAnswers* AccessibleTextOf(HWND window) {
  if (!IsWindow(window)) return nullptr;
  auto found = TextAnswers().find(ClassOf(window));
  return found == TextAnswers().end() ? nullptr : &found->second;
}

AccessibleBar AccessibleBarOf(HWND window) {
  if (!IsWindow(window)) return AccessibleBar::kNone;
  std::string name = ClassOf(window);
  if (name == TOOLBARCLASSNAMEA) return AccessibleBar::kToolBar;
  if (name == STATUSCLASSNAMEA) return AccessibleBar::kStatusBar;
  return AccessibleBar::kNone;
}

std::vector<AccessiblePart> AccessiblePartsOf(HWND bar) {
  std::vector<AccessiblePart> parts;
  switch (AccessibleBarOf(bar)) {
    case AccessibleBar::kToolBar: {
      ToolbarState* state = FindToolbar(bar);
      if (state == nullptr) break;
      // The loop counts raw buttons, separators and hidden ones included, and ToolbarItemRect is
      // given that number. A part's place in the result counts listed buttons: with Open, a
      // separator and Save, Save is button 2 but part 1.
      for (size_t i = 0; i < state->buttons.size(); ++i) {
        const TBBUTTON button = state->buttons[i];
        if ((button.fsStyle & TBSTYLE_SEP) || (button.fsState & TBSTATE_HIDDEN)) continue;
        AccessiblePart part{};
        part.name = ToolbarButtonText(*state, button);
        if (part.name.empty()) part.name = ToolbarTipText(bar, *state, button);
        part.rect = ToolbarItemRect(bar, *state, static_cast<int>(i));
        part.button = true;
        part.enabled = (button.fsState & TBSTATE_ENABLED) != 0;
        part.checked = (button.fsState & TBSTATE_CHECKED) != 0;
        parts.push_back(part);
      }
      break;
    }
    case AccessibleBar::kStatusBar: {
      if (SendMessageA(bar, SB_ISSIMPLE, 0, 0)) {
        RECT client{};
        GetClientRect(bar, &client);
        // In simple mode the bar shows a single text, so the whole client area is the one part.
        parts.push_back({StatusPartText(bar, SB_SIMPLEID), client, false, true, false});
        break;
      }
      int count = static_cast<int>(SendMessageA(bar, SB_GETPARTS, 0, 0));
      for (int i = 0; i < count; ++i) {
        AccessiblePart part{};
        part.name = StatusPartText(bar, static_cast<WPARAM>(i));
        SendMessageA(bar, SB_GETRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&part.rect));
        part.enabled = true;
        parts.push_back(part);
      }
      break;
    }
    case AccessibleBar::kNone:
      break;
  }
  return parts;
}

void PressAccessiblePart(HWND bar, int index) {
  ToolbarState* state = FindToolbar(bar);
  if (state == nullptr || index < 0) return;
  // The index counts the parts as listed: shown buttons only.
  for (const TBBUTTON& button : state->buttons) {
    // This test must stay the same as in AccessiblePartsOf, or an index would press another button
    // than the one listed.
    if ((button.fsStyle & TBSTYLE_SEP) || (button.fsState & TBSTATE_HIDDEN)) continue;
    // Index 1 passes the first shown button, becomes 0 and stops at the second. An index past the
    // end does nothing.
    if (index-- > 0) continue;
    if (button.fsState & TBSTATE_ENABLED) {
      // Posted, so the owner handles it later from its message queue. The high word 0 and the
      // bar's handle mark it as coming from a control.
      PostMessageA(GetParent(bar), WM_COMMAND, MAKEWPARAM(button.idCommand, 0), reinterpret_cast<LPARAM>(bar));
    }
    return;
  }
}
