// The tool bar's customize dialog (TB_CUSTOMIZE): the buttons the owner offers
// on the left, the bar's buttons on the right; every change is asked of the
// owner first (TBN_QUERYINSERT, TBN_QUERYDELETE) and made on the bar itself.
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/dialog_manager.h"
#include "platform/core/toolbar_state.h"
#include "platform/core/toolbar_texts.h"
#include "platform/win32_dialog.h"
#include "platform/win32_window.h"

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// WS_TABSTOP is added to every push button and list but to neither label, so Tab passes over the
// two STATIC items.
constexpr DWORD kButton = kChild | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kList = kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL;

// A Win32 dialog creates its items in this order, which is also the tab order: left list, Add and
// Remove, right list, then the button column. WS_GROUP on an item starts a new group for arrow-key
// movement. The labels share the id -1 because no code looks them up. Close carries IDCANCEL, so a
// click on it lands in the IDCANCEL case of CustomizeDialogProc.
const ResDialogItem kItems[] = {
    {"STATIC", kAvailableLabel, -1, kChild | SS_LEFT, 0, 4, 5, 100, 8},
    {CUSTOMIZE_LIST_CLASS, "", CUSTOMIZE_AVAILABLE_LIST, kList | WS_GROUP, WS_EX_CLIENTEDGE, 4, 15, 100, 120},
    {"BUTTON", kAddLabel, CUSTOMIZE_ADD, kButton | WS_GROUP, 0, 108, 40, 56, 14},
    {"BUTTON", kRemoveLabel, CUSTOMIZE_REMOVE, kButton, 0, 108, 58, 56, 14},
    {"STATIC", kCurrentLabel, -1, kChild | SS_LEFT, 0, 168, 5, 100, 8},
    {CUSTOMIZE_LIST_CLASS, "", CUSTOMIZE_CURRENT_LIST, kList | WS_GROUP, WS_EX_CLIENTEDGE, 168, 15, 100, 120},
    {"BUTTON", kCloseLabel, IDCANCEL, kButton | WS_GROUP | BS_DEFPUSHBUTTON, 0, 272, 5, 56, 14},
    {"BUTTON", kResetLabel, CUSTOMIZE_RESET, kButton, 0, 272, 23, 56, 14},
    {"BUTTON", kHelpLabel, CUSTOMIZE_HELP, kButton, 0, 272, 41, 56, 14},
    {"BUTTON", kMoveUpLabel, CUSTOMIZE_MOVE_UP, kButton, 0, 272, 71, 56, 14},
    {"BUTTON", kMoveDownLabel, CUSTOMIZE_MOVE_DOWN, kButton, 0, 272, 89, 56, 14},
};
// The item count is worked out from kItems, so a row can be added there without touching this
// line. The size does need care: the button column ends at 272 + 56 = 328 of 332, and the lists
// end at 15 + 120 = 135 of 140.
const ResDialog kTemplate = {0, kCustomizeCaption,
                             WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | DS_SETFONT, 0,
                             kCustomizeFont, 9, 0, 0, 332, 140, kItems,
                             static_cast<int>(sizeof kItems / sizeof kItems[0])};

// The text is an owned copy, because AskOffered hands the owner a new local buffer on each turn of
// its loop.
struct Offered {
  TBBUTTON button;
  std::string text;
};

// Lives on the stack of RunToolbarCustomize for one run of the dialog. The bar's own buttons are
// not cached here: they are read from the bar each time, so the bar stays the single record of
// what is on it.
struct Session {
  HWND bar;
  std::vector<Offered> offered;     // what the owner offers, in its order
  std::vector<TBBUTTON> available;  // the left list: a separator, then offered buttons not on the bar
};

// Gives CustomizeDialogProc its data and also marks that a dialog is up. Non-null only while the
// dialog runs, which limits the program to one customize dialog at a time.
Session* session = nullptr;

int Count(HWND bar) { return static_cast<int>(SendMessageA(bar, TB_BUTTONCOUNT, 0, 0)); }

// Returns a copy, which is what lets MoveSelected delete the button and put the same one back. The
// record starts zeroed, so an index the bar does not fill in yields an all-zero button.
TBBUTTON ButtonAt(HWND bar, int index) {
  TBBUTTON button{};
  SendMessageA(bar, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button));
  return button;
}

// item is a bar position for the two queries and -1 where no button is meant. A zero answer to
// TBN_QUERYINSERT or TBN_QUERYDELETE is a refusal; the other callers ignore the result.
LRESULT Ask(HWND bar, UINT code, int item) {
  NMTOOLBARA record{};
  record.iItem = item;
  return NotifyToolbarOwner(bar, code, &record.hdr);
}

// Asks the owner for every button it offers, until it says there are no more.
std::vector<Offered> AskOffered(HWND bar) {
  std::vector<Offered> offered;
  // The limit ends the loop for an owner that never answers zero.
  for (int i = 0; i < 1000; ++i) {
    char text[64] = "";
    NMTOOLBARA record{};
    record.iItem = i;
    record.pszText = text;
    record.cchText = 32;
    if (NotifyToolbarOwner(bar, TBN_GETBUTTONINFOA, &record.hdr) == 0) break;
    // The owner is told of 32 characters, and this terminator bounds the string even if the owner
    // fills the buffer without ending it.
    text[sizeof text - 1] = '\0';
    offered.push_back({record.tbButton, text});
  }
  return offered;
}

bool OnBar(HWND bar, int command) {
  int count = Count(bar);
  for (int i = 0; i < count; ++i) {
    if (ButtonAt(bar, i).idCommand == command) return true;
  }
  return false;
}

// The order of the lookups matters: separators share one fixed name, an offered button takes the
// owner's text, and only a button the owner did not offer has its text asked from the bar.
std::string TextOf(const Session& s, const TBBUTTON& button) {
  if (button.fsStyle & TBSTYLE_SEP) return kSeparatorName;
  for (const Offered& o : s.offered) {
    if (o.button.idCommand == button.idCommand) return o.text;
  }
  char text[64] = "";
  SendMessageA(s.bar, TB_GETBUTTONTEXTA, static_cast<WPARAM>(button.idCommand), reinterpret_cast<LPARAM>(text));
  return text;
}

void AddItem(HWND list, const Session& s, const TBBUTTON& button) {
  // In a separator iBitmap holds the width of the gap, not an image. Without the -1, a gap of 8
  // would be drawn with image 8.
  int image = (button.fsStyle & TBSTYLE_SEP) ? -1 : button.iBitmap;
  std::string text = TextOf(s, button);
  SendMessageA(list, CLM_ADDITEM, static_cast<WPARAM>(image), reinterpret_cast<LPARAM>(text.c_str()));
}

// Fills both lists from the bar as it is now, keeping the selections where they can.
void Refill(HWND dialog, Session& s, int availableSel, int currentSel) {
  HWND left = GetDlgItem(dialog, CUSTOMIZE_AVAILABLE_LIST);
  HWND right = GetDlgItem(dialog, CUSTOMIZE_CURRENT_LIST);
  s.available.clear();
  TBBUTTON separator{};
  separator.fsStyle = TBSTYLE_SEP;
  // Row 0 is a separator on every refill, so it can be added any number of times. Offered
  // separators are skipped below for the same reason.
  s.available.push_back(separator);
  for (const Offered& o : s.offered) {
    if (!(o.button.fsStyle & TBSTYLE_SEP) && !OnBar(s.bar, o.button.idCommand)) s.available.push_back(o.button);
  }
  SendMessageA(left, CLM_RESET, 0, 0);
  for (const TBBUTTON& button : s.available) AddItem(left, s, button);
  SendMessageA(right, CLM_RESET, 0, 0);
  int count = Count(s.bar);
  for (int i = 0; i < count; ++i) AddItem(right, s, ButtonAt(s.bar, i));
  // Never below 0, since the separator is always there.
  int lastLeft = static_cast<int>(s.available.size()) - 1;
  SendMessageA(left, CLM_SETSEL, static_cast<WPARAM>(availableSel > lastLeft ? lastLeft : availableSel), 0);
  // After the last of five buttons is removed, currentSel is 4 and count is 4, so row 3 is
  // selected. On an empty bar this gives -1, no selection.
  SendMessageA(right, CLM_SETSEL, static_cast<WPARAM>(currentSel >= count ? count - 1 : currentSel), 0);
}

int Selected(HWND dialog, int list) {
  return static_cast<int>(SendDlgItemMessageA(dialog, list, CLM_GETSEL, 0, 0));
}

// The owner is told before the lists are rebuilt, so anything it does to the bar in reply already
// shows in them.
void Changed(HWND dialog, Session& s, int availableSel, int currentSel) {
  Ask(s.bar, TBN_TOOLBARCHANGE, -1);
  Refill(dialog, s, availableSel, currentSel);
  InvalidateRect(s.bar, nullptr, TRUE);
}

void AddSelected(HWND dialog, Session& s) {
  int from = Selected(dialog, CUSTOMIZE_AVAILABLE_LIST);
  // A row of the left list is an index into s.available, because Refill fills both in the same
  // order.
  if (from < 0 || static_cast<size_t>(from) >= s.available.size()) return;
  int count = Count(s.bar);
  int at = Selected(dialog, CUSTOMIZE_CURRENT_LIST);
  // With nothing selected on the right, the button goes to the end of the bar.
  if (at < 0 || at > count) at = count;
  if (Ask(s.bar, TBN_QUERYINSERT, at) == 0) return;
  TBBUTTON button = s.available[static_cast<size_t>(from)];
  SendMessageA(s.bar, TB_INSERTBUTTONA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&button));
  // Inserting at 2 pushes the old button 2 to 3, and selecting 3 keeps it selected, so repeated
  // adds line up in the order they were made.
  Changed(dialog, s, from, at + 1);
}

void RemoveSelected(HWND dialog, Session& s) {
  int at = Selected(dialog, CUSTOMIZE_CURRENT_LIST);
  if (at < 0 || at >= Count(s.bar)) return;
  if (Ask(s.bar, TBN_QUERYDELETE, at) == 0) return;
  SendMessageA(s.bar, TB_DELETEBUTTON, static_cast<WPARAM>(at), 0);
  // The same position now holds the button that followed, so Remove can be pressed repeatedly.
  Changed(dialog, s, Selected(dialog, CUSTOMIZE_AVAILABLE_LIST), at);
}

// The target needs no correction for the deletion. In A B C, moving A down deletes it, leaving B
// C, and inserts at 1: B A C. Moving C up inserts at 1 of A B: A C B.
void MoveSelected(HWND dialog, Session& s, int step) {
  int at = Selected(dialog, CUSTOMIZE_CURRENT_LIST);
  int to = at + step;
  // With no selection, at is -1 and a step of 1 makes to 0, which would pass the range test, so at
  // is tested by itself.
  if (at < 0 || to < 0 || to >= Count(s.bar)) return;
  TBBUTTON button = ButtonAt(s.bar, at);
  SendMessageA(s.bar, TB_DELETEBUTTON, static_cast<WPARAM>(at), 0);
  SendMessageA(s.bar, TB_INSERTBUTTONA, static_cast<WPARAM>(to), reinterpret_cast<LPARAM>(&button));
  Changed(dialog, s, Selected(dialog, CUSTOMIZE_AVAILABLE_LIST), to);
}

INT_PTR CustomizeDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (session == nullptr) return FALSE;
  Session& s = *session;
  switch (message) {
    case WM_INITDIALOG:
      Refill(dialog, s, 0, 0);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case CUSTOMIZE_AVAILABLE_LIST:
          // Selection changes arrive here too and need no action, since the buttons read the
          // selection when pressed.
          if (HIWORD(wParam) == CLN_DBLCLK) AddSelected(dialog, s);
          return TRUE;
        case CUSTOMIZE_CURRENT_LIST:
          if (HIWORD(wParam) == CLN_DBLCLK) RemoveSelected(dialog, s);
          return TRUE;
        case CUSTOMIZE_ADD:
          AddSelected(dialog, s);
          return TRUE;
        case CUSTOMIZE_REMOVE:
          RemoveSelected(dialog, s);
          return TRUE;
        case CUSTOMIZE_MOVE_UP:
          MoveSelected(dialog, s, -1);
          return TRUE;
        case CUSTOMIZE_MOVE_DOWN:
          MoveSelected(dialog, s, 1);
          return TRUE;
        case CUSTOMIZE_RESET:
          Ask(s.bar, TBN_RESET, -1);
          Changed(dialog, s, 0, 0);
          return TRUE;
        case CUSTOMIZE_HELP:
          Ask(s.bar, TBN_CUSTHELP, -1);
          return TRUE;
        case IDOK:
        case IDCANCEL:
          // Each change was made on the bar at once, so there is nothing to commit or undo here,
          // and the caller ignores the result.
          EndDialog(dialog, IDOK);
          return TRUE;
        default:
          return FALSE;
      }
    case WM_CLOSE:
      EndDialog(dialog, IDOK);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

// Order matters: the owner hears TBN_BEGINADJUST before it is asked for its buttons, session is
// set before the dialog starts because WM_INITDIALOG needs it, and it is cleared before s goes out
// of scope. An unknown bar or a call while a dialog is up returns without telling the owner.
void RunToolbarCustomize(HWND bar) {
  ToolbarState* state = FindToolbar(bar);
  if (state == nullptr || session != nullptr) return;
  state->customizing = true;
  Session s{bar, {}, {}};
  Ask(bar, TBN_BEGINADJUST, -1);
  s.offered = AskOffered(bar);
  session = &s;
  DialogBoxFromTemplate(&kTemplate, nullptr, GetParent(bar), CustomizeDialogProc, 0);
  session = nullptr;
  Ask(bar, TBN_ENDADJUST, -1);
  // The bar may have gone while the dialog was up.
  if (ToolbarState* still = FindToolbar(bar)) still->customizing = false;
}
