// The customize dialog's lists: rows of an image and a text, one selected,
// chosen by click or arrow keys, a double click telling the dialog.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/toolbar_images.h"
#include "platform/core/toolbar_state.h"
#include "platform/win32_dialog.h"
#include "platform/win32_gdi.h"
#include "platform/win32_window.h"

namespace {

// Leaves room for the 15-high image drawn 2 below the top of the row.
constexpr int kRowHeight = 20;

struct ListItem {
  int image;
  std::string text;
};

// selected is -1 or an index into items; top is the first row shown. Select keeps both in step
// with the row count.
struct ListState {
  std::vector<ListItem> items;
  int selected = -1;
  int top = 0;
};

// Entries run from WM_NCCREATE to WM_NCDESTROY. References to them survive the adding of other
// windows, as unordered_map does not move its elements.
std::unordered_map<HWND, ListState>& Lists() {
  static std::unordered_map<HWND, ListState> lists;
  return lists;
}

// Packs the control id low and the code high, the way CustomizeDialogProc unpacks them.
void Tell(HWND list, UINT code) {
  SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), code), reinterpret_cast<LPARAM>(list));
}

int VisibleRows(HWND list) {
  RECT client;
  GetClientRect(list, &client);
  int rows = client.bottom / kRowHeight;
  // Counts whole rows only, and at least one so that Select's scrolling still works in a tiny
  // window.
  return rows > 0 ? rows : 1;
}

// Clamps first, so an empty list always ends at -1, then scrolls just far enough: with 9 visible
// rows and top 0, choosing row 9 makes top 1.
void Select(HWND list, ListState& state, int index, bool tell) {
  int count = static_cast<int>(state.items.size());
  if (index >= count) index = count - 1;
  if (index < -1) index = -1;
  if (index >= 0) {
    if (index < state.top) state.top = index;
    if (index >= state.top + VisibleRows(list)) state.top = index - VisibleRows(list) + 1;
  }
  bool changed = index != state.selected;
  state.selected = index;
  InvalidateRect(list, nullptr, TRUE);
  // Sent last, so a parent that asks for the selection in reply gets the new one.
  if (changed && tell) Tell(list, CLN_SELCHANGE);
}

void Paint(HWND list, const ListState& state) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(list, &paint);
  RECT client;
  GetClientRect(list, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  for (int i = state.top; i < static_cast<int>(state.items.size()); ++i) {
    int y = (i - state.top) * kRowHeight;
    // Tests the top edge of the row, so a row cut off by the bottom edge is still drawn.
    if (y >= client.bottom) break;
    bool selected = i == state.selected;
    if (selected) {
      RECT row = {0, y, client.right, y + kRowHeight};
      FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    const ListItem& item = state.items[static_cast<size_t>(i)];
    if (item.image >= 0) DrawStandardImage(dc, item.image, 2, y + 2, 16, 15, false);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    TextOutA(dc, 22, y + 2, item.text.c_str(), static_cast<int>(item.text.size()));
  }
  // The old font goes back before EndPaint releases the device context.
  SelectObject(dc, oldFont);
  EndPaint(list, &paint);
}

}  // namespace

LRESULT CustomizeListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    Lists()[window] = ListState{};
    return DefWindowProcA(window, message, wParam, lParam);
  }
  auto found = Lists().find(window);
  if (found == Lists().end()) return DefWindowProcA(window, message, wParam, lParam);
  ListState& state = found->second;
  switch (message) {
    case WM_PAINT:
      Paint(window, state);
      return 0;
    case WM_GETDLGCODE:
      // Without this the dialog manager would take the arrow keys to move the focus.
      return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      SetFocus(window);
      int y = static_cast<short>(HIWORD(lParam));
      // With top 3, a click at y 47 is 3 + 47 / 20 = row 5. A click below the last row changes
      // nothing.
      int index = state.top + y / kRowHeight;
      if (index < static_cast<int>(state.items.size())) {
        Select(window, state, index, true);
        // The row is selected before the dialog hears of the double click, because AddSelected and
        // RemoveSelected read the selection. The dialog may refill this list inside the call, so
        // index is not used afterwards.
        if (message == WM_LBUTTONDBLCLK) Tell(window, CLN_DBLCLK);
      }
      return 0;
    }
    case WM_KEYDOWN:
      // With no selection, Up chooses row 0 and Down does too, as -1 + 1 is 0; Select stops Down
      // at the last row.
      if (wParam == VK_UP) Select(window, state, state.selected > 0 ? state.selected - 1 : 0, true);
      if (wParam == VK_DOWN) Select(window, state, state.selected + 1, true);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case CLM_RESET:
      state.items.clear();
      state.selected = -1;
      state.top = 0;
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case CLM_ADDITEM: {
      const char* text = reinterpret_cast<const char*>(lParam);
      // Going through INT_PTR brings back the -1 that AddItem sends for a separator.
      state.items.push_back({static_cast<int>(static_cast<INT_PTR>(wParam)), text != nullptr ? text : ""});
      InvalidateRect(window, nullptr, TRUE);
      return static_cast<LRESULT>(state.items.size()) - 1;
    }
    case CLM_GETSEL:
      return state.selected;
    case CLM_SETSEL:
      // Does not tell the parent, which is the one making this change.
      Select(window, state, static_cast<int>(static_cast<INT_PTR>(wParam)), false);
      return state.selected;
    case CLM_GETCOUNT:
      return static_cast<LRESULT>(state.items.size());
    case CLM_GETTEXT: {
      if (wParam >= state.items.size()) return -1;
      const std::string& text = state.items[wParam].text;
      if (char* out = reinterpret_cast<char*>(lParam)) {
        // The caller's buffer must hold 64 bytes. The full length is returned even when the text
        // was cut, and a null buffer just asks for the length.
        size_t n = text.size() < 63 ? text.size() : 63;
        text.copy(out, n);
        out[n] = '\0';
      }
      return static_cast<LRESULT>(text.size());
    }
    case WM_NCDESTROY:
      // Ends the life of state, so only the message's own values are used after it.
      Lists().erase(found);
      return DefWindowProcA(window, message, wParam, lParam);
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}
