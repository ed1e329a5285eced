// Keyboard navigation of dialogs: tab stops, groups, the default button,
// Escape and mnemonics.
#include <string>
#include <vector>

#include "platform/core/control_state.h"
#include "platform/core/cp932_convert.h"
#include "platform/core/dialog_manager.h"
#include "platform/win32_dialog.h"
#include "platform/win32_window.h"

namespace {

// Takes the keyboard messages of a dialog before its controls see them and turns Tab, arrows,
// Enter, Escape and mnemonic characters into focus moves or button presses. IsDialogMessageA is
// the entry: it hands key-down and character messages to a handler, and whatever the handler
// declines is translated and dispatched there. Each decision rests on the control's WM_GETDLGCODE
// answer, so a control can keep keys for itself. Tab order and mnemonics share one flattened list
// of controls, while arrow keys work on the sibling windows of one WS_GROUP run.
bool IsHeld(int key) { return (GetKeyState(key) & 0x8000) != 0; }

LONG Style(HWND window) { return GetWindowLongA(window, GWL_STYLE); }

bool IsUsable(HWND window) { return IsWindowVisible(window) && IsWindowEnabled(window); }

// With a message, the control can answer for that very key; without one, wParam and lParam are 0
// and the answer describes the control in general.
LRESULT DialogCode(HWND control, const MSG* message = nullptr) {
  WPARAM key = message != nullptr ? message->wParam : 0;
  return SendMessageA(control, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(message));
}

// The dialog's controls in order; a child that is itself a control parent (a
// page inside a sheet) stands for its own controls.
void CollectControls(HWND parent, std::vector<HWND>* controls, int depth = 0) {
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    // The depth limit ends the recursion: at depth 8 a control parent is listed as an ordinary
    // control instead of being opened.
    if ((GetWindowLongA(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) && depth < 8) {
      // A hidden or disabled page is left out together with everything on it, so neither Tab nor a
      // mnemonic can reach its controls.
      if (IsUsable(child)) {
        CollectControls(child, controls, depth + 1);
      }
    } else {
      controls->push_back(child);
    }
  }
}

int IndexOf(const std::vector<HWND>& controls, HWND control) {
  for (size_t i = 0; i < controls.size(); ++i) {
    if (controls[i] == control) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Tabbing into a group of radio buttons lands on the checked one.
HWND CheckedRadioOfGroup(HWND control) {
  // A control that is not a radio button is its own answer, so callers can pass any tab stop
  // through here.
  if (!(DialogCode(control) & DLGC_RADIOBUTTON)) {
    return control;
  }
  HWND start = GroupStart(GetParent(control), control);
  for (HWND item = start; item != nullptr; item = GetWindow(item, GW_HWNDNEXT)) {
    // The next WS_GROUP after the start belongs to the following group; without the test against
    // start the loop would end at once on the group's own first control.
    if (item != start && (Style(item) & WS_GROUP)) {
      break;
    }
    if (IsUsable(item) && (DialogCode(item) & DLGC_RADIOBUTTON) && SendMessageA(item, BM_GETCHECK, 0, 0) == BST_CHECKED) {
      return item;
    }
  }
  // With no usable checked button in the group, the focus goes to the tab stop that was found.
  return control;
}

// Where the mnemonic of a label points: the first byte after a single '&'.
int MnemonicOf(const std::string& text) {
  for (size_t at = 0; at < text.size(); ++at) {
    unsigned char byte = static_cast<unsigned char>(text[at]);
    // The trail byte is stepped over with its lead byte. Some trail values also lie in the lead
    // range, and testing one as a lead would swallow an '&' right after it.
    if (IsCp932LeadByte(byte)) {
      ++at;
      continue;
    }
    if (byte == '&' && at + 1 < text.size()) {
      // A doubled '&' stands for the character itself, so "R&&D &List" skips the pair and gives
      // 'L'. A lone '&' at the very end gives no mnemonic.
      if (text[at + 1] == '&') {
        ++at;
        continue;
      }
      return static_cast<unsigned char>(text[at + 1]);
    }
  }
  return -1;
}

// Folds ASCII letters only; other bytes, such as half-width katakana, are compared unchanged.
int FoldCase(int byte) { return (byte >= 'a' && byte <= 'z') ? byte - 'a' + 'A' : byte; }

// Fills controls as a side effect, so that UseMnemonic can look for a label's neighbour in the
// same order. When two controls share a mnemonic, the first in that order wins.
HWND FindMnemonic(HWND dialog, BYTE key, std::vector<HWND>* controls) {
  CollectControls(dialog, controls);
  for (HWND control : *controls) {
    if (!IsUsable(control) || (DialogCode(control) & DLGC_HASSETSEL)) {
      continue;  // an edit box's text is not a label
    }
    ControlState* state = FindControlState(control);
    std::string text;
    if (state != nullptr) {
      text = state->text;
    } else {
      // The extra byte is room for the terminating NUL that GetWindowTextA writes; the second
      // resize trims the string to the characters actually copied.
      text.resize(static_cast<size_t>(GetWindowTextLengthA(control)) + 1);
      text.resize(static_cast<size_t>(GetWindowTextA(control, text.data(), static_cast<int>(text.size()))));
    }
    int mnemonic = MnemonicOf(text);
    if (mnemonic >= 0 && FoldCase(mnemonic) == FoldCase(key)) {
      return control;
    }
  }
  return nullptr;
}

// What a mnemonic does depends on the kind of control: a label passes the focus on, a push button
// is clicked without an explicit focus change, another button gets focus and a click, and the rest
// get focus alone.
void UseMnemonic(HWND control, const std::vector<HWND>& controls) {
  LRESULT code = DialogCode(control);
  // IndexOf gives -1 for an unknown label, which makes the start index 0, and the loop's at > 0
  // test then ends it before the first pass.
  if (code & DLGC_STATIC) {
    // A label hands the focus to the control after it.
    for (int at = IndexOf(controls, control) + 1; at > 0 && at < static_cast<int>(controls.size()); ++at) {
      HWND next = controls[at];
      if (IsUsable(next) && !(DialogCode(next) & DLGC_STATIC)) {
        FocusDialogControl(next);
        return;
      }
    }
    return;
  }
  if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
    SendMessageA(control, BM_CLICK, 0, 0);
    return;
  }
  FocusDialogControl(control);
  if (code & DLGC_BUTTON) {
    SendMessageA(control, BM_CLICK, 0, 0);
  }
}

// A null button still sends the command with a zero lParam, so Escape reaches a dialog that has no
// Cancel control. A disabled button only beeps.
void PressButton(HWND dialog, int id, HWND button) {
  if (button != nullptr && !IsWindowEnabled(button)) {
    MessageBeep(MB_OK);
    return;
  }
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void PressDefault(HWND dialog, HWND focus, LRESULT focusCode) {
  // A focused push button takes Enter ahead of the dialog's default button.
  if (focusCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
    PressButton(dialog, GetDlgCtrlID(focus), focus);
    return;
  }
  LRESULT defaultId = SendMessageA(dialog, DM_GETDEFID, 0, 0);
  // The high word tells whether the low word holds an id at all; a plain 0 falls back to IDOK.
  int id = HIWORD(defaultId) == DC_HASDEFID ? LOWORD(defaultId) : IDOK;
  PressButton(dialog, id, GetDlgItem(dialog, id));
}

// Returns true when the key is used up. False makes IsDialogMessageA translate and dispatch it,
// which is how the control gets the key.
bool HandleKeyDown(HWND dialog, const MSG* message) {
  HWND focus = message->hwnd;
  LRESULT code = DialogCode(focus, message);
  if (code & DLGC_WANTALLKEYS) {
    return false;
  }
  switch (message->wParam) {
    case VK_TAB: {
      if ((code & DLGC_WANTTAB) || IsHeld(VK_CONTROL) || IsHeld(VK_MENU)) {
        return false;
      }
      // The search may return focus itself when there is no other tab stop; the key is used up all
      // the same.
      HWND next = GetNextDlgTabItem(dialog, focus, IsHeld(VK_SHIFT) ? TRUE : FALSE);
      if (next != nullptr) {
        FocusDialogControl(next);
      }
      return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      if (code & DLGC_WANTARROWS) {
        return false;
      }
      bool back = message->wParam == VK_LEFT || message->wParam == VK_UP;
      HWND next = GetNextDlgGroupItem(dialog, focus, back ? TRUE : FALSE);
      // Focus moves before the click, so a radio button already has the focus when its
      // notification arrives. The arrow key is used up even when the group offers no other
      // control.
      if (next != nullptr && next != focus) {
        FocusDialogControl(next);
        if (DialogCode(next) & DLGC_RADIOBUTTON) {
          SendMessageA(next, BM_CLICK, 0, 0);
        }
      }
      return true;
    }
    case VK_RETURN:
      PressDefault(dialog, focus, code);
      return true;
    case VK_ESCAPE:
      PressButton(dialog, IDCANCEL, GetDlgItem(dialog, IDCANCEL));
      return true;
    default:
      return false;
  }
}

bool HandleChar(HWND dialog, const MSG* message) {
  // Only a plain character asks the control first. WM_SYSCHAR comes with Alt held, so Alt and a
  // letter reach a mnemonic even while an edit box has the focus.
  if (message->message == WM_CHAR) {
    LRESULT code = DialogCode(message->hwnd, message);
    if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) {
      return false;
    }
  }
  BYTE key = static_cast<BYTE>(message->wParam & 0xFF);
  // Control characters such as Tab, Enter and Escape are never mnemonics.
  if (key < 0x20) {
    return false;
  }
  std::vector<HWND> controls;
  HWND match = FindMnemonic(dialog, key, &controls);
  if (match == nullptr) {
    return false;
  }
  UseMnemonic(match, controls);
  return true;
}

}  // namespace

// The parent comes from the control, which may sit on a nested page and not directly in the
// dialog. If no sibling up to the control has WS_GROUP, the first child is the start.
HWND GroupStart(HWND dialog, HWND control) {
  HWND parent = control != nullptr ? GetParent(control) : dialog;
  HWND start = GetWindow(parent, GW_CHILD);
  for (HWND item = start; item != nullptr; item = GetWindow(item, GW_HWNDNEXT)) {
    if (Style(item) & WS_GROUP) {
      start = item;
    }
    if (item == control) {
      break;
    }
  }
  return start;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> controls;
  CollectControls(dialog, &controls);
  int count = static_cast<int>(controls.size());
  if (count == 0) {
    return nullptr;
  }
  int from = IndexOf(controls, control);
  if (from < 0) {
    from = previous ? 0 : count - 1;  // with no control: the first (or last) tab stop
  }
  // Going up to count lets the search come round to its starting place last, so a lone tab stop is
  // still found.
  for (int step = 1; step <= count; ++step) {
    // Adding count after the first remainder keeps the index from going negative: with 5 controls,
    // one step back from 0 gives -1, then 4.
    int at = ((from + (previous ? -step : step)) % count + count) % count;
    HWND candidate = controls[at];
    if ((Style(candidate) & WS_TABSTOP) && IsUsable(candidate)) {
      // A search that comes back to the starting control returns it as it is and does not jump to
      // the checked button of its group.
      return candidate == control ? control : CheckedRadioOfGroup(candidate);
    }
  }
  return control;
}

// Walks siblings, not the flattened list, and wraps within the group. WS_TABSTOP plays no part
// here, since usually just one radio button of a group has it.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  if (control == nullptr) {
    return GetNextDlgTabItem(dialog, nullptr, previous);
  }
  std::vector<HWND> group;
  HWND start = GroupStart(dialog, control);
  for (HWND item = start; item != nullptr; item = GetWindow(item, GW_HWNDNEXT)) {
    if (item != start && (Style(item) & WS_GROUP)) {
      break;
    }
    group.push_back(item);
  }
  int count = static_cast<int>(group.size());
  int from = IndexOf(group, control);
  if (from < 0) {
    return control;
  }
  // Stops short of count because a full round would only reach the control itself, which is the
  // fallback below.
  for (int step = 1; step < count; ++step) {
    int at = ((from + (previous ? -step : step)) % count + count) % count;
    if (IsUsable(group[at])) {
      return group[at];
    }
  }
  return control;
}

BOOL IsDialogMessageA(HWND dialog, LPMSG message) {
  if (dialog == nullptr || message == nullptr || !IsWindow(dialog)) {
    return FALSE;
  }
  HWND target = message->hwnd;
  // FALSE tells the caller that the message is not for this dialog and is still to be translated
  // and dispatched by the caller.
  if (target == nullptr || (target != dialog && !IsChild(dialog, target))) {
    return FALSE;
  }
  bool done = false;
  switch (message->message) {
    case WM_KEYDOWN:
      done = HandleKeyDown(dialog, message);
      break;
    case WM_CHAR:
    case WM_SYSCHAR:
      done = HandleChar(dialog, message);
      break;
    default:
      break;
  }
  // Every other message for the dialog is delivered here: the caller must not
  // translate or dispatch it again.
  if (!done) {
    TranslateMessage(message);
    DispatchMessageA(message);
  }
  return TRUE;
}
