// The tool tip of a tool bar with TBSTYLE_TOOLTIPS: a small pop-up under the
// pointer's button, its text asked of the bar's owner through TTN_NEEDTEXTA.
#include <cstring>
#include <string>

#include "platform/core/toolbar_state.h"
#include "platform/win32_gdi.h"
#include "platform/win32_menu.h"
#include "platform/win32_window.h"

namespace {

// Shows one tip per bar, reusing a single pop-up window for whichever button the pointer is on.
// UpdateToolbarTip takes the new button index, gets its text through ToolbarTipText, then sizes,
// places and shows the pop-up, whose window text TooltipProc paints. A timer on the bar polls the
// pointer and ends the tip by passing index -1. The tip window and current button live in
// ToolbarState, so repeated calls for the same button cost nothing.
constexpr UINT_PTR kTipTimer = 0x7401;

HFONT TipFont() { return reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

void Hide(HWND bar, ToolbarState& state) {
  KillTimer(bar, kTipTimer);
  if (state.tooltip != nullptr) ShowWindow(state.tooltip, SW_HIDE);
}

}  // namespace

// The owner may answer in three ways: write into szText, point lpszText at its own string, or put
// a string resource id there with hinst set. Starting lpszText at the empty szText makes an
// unanswered notification give an empty text.
std::string ToolbarTipText(HWND bar, ToolbarState& state, const TBBUTTON& button) {
  NMTTDISPINFOA info{};
  info.lpszText = info.szText;
  info.hdr.hwndFrom = state.tooltip;
  info.hdr.idFrom = static_cast<UINT_PTR>(static_cast<UINT>(button.idCommand));
  info.hdr.code = TTN_NEEDTEXTA;
  SendMessageA(GetParent(bar), WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
  if (info.lpszText == nullptr) return std::string();
  if (IS_INTRESOURCE(info.lpszText)) {
    // At most 79 characters of the resource are kept; a failed load leaves the text empty, which
    // means no tip.
    char text[80] = "";
    LoadStringA(info.hinst, static_cast<UINT>(reinterpret_cast<UINT_PTR>(info.lpszText)), text, sizeof text);
    return text;
  }
  // The length is bounded because the owner may fill szText to its last byte without a terminator.
  if (info.lpszText == info.szText) return std::string(info.szText, strnlen(info.szText, sizeof info.szText));
  return info.lpszText;
}

void UpdateToolbarTip(HWND bar, ToolbarState& state, int index) {
  if (index == state.tipButton) return;
  // Stored before the text is asked for, so a button without a tip is asked once and not on every
  // mouse move.
  state.tipButton = index;
  if (index < 0 || static_cast<size_t>(index) >= state.buttons.size()) {
    state.tipButton = -1;
    Hide(bar, state);
    return;
  }
  if (state.tooltip == nullptr) {
    state.tooltip = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | WS_BORDER,
                                    0, 0, 10, 10, bar, nullptr, nullptr, nullptr);
  }
  std::string text = ToolbarTipText(bar, state, state.buttons[static_cast<size_t>(index)]);
  if (text.empty() || state.tooltip == nullptr) {
    Hide(bar, state);
    return;
  }
  SetWindowTextA(state.tooltip, text.c_str());
  SIZE size = {0, 0};
  HDC dc = GetDC(state.tooltip);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(TipFont()));
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(state.tooltip, dc);
  RECT r = ToolbarItemRect(bar, state, index);
  POINT at = {r.left, r.bottom + 2};
  ClientToScreen(bar, &at);
  // The extra 8 and 4 pixels belong to the (4, 2) text offset in TooltipProc; change them
  // together.
  SetWindowPos(state.tooltip, nullptr, at.x, at.y, size.cx + 8, size.cy + 4, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(state.tooltip, SW_SHOWNOACTIVATE);
  InvalidateRect(state.tooltip, nullptr, TRUE);
  // The pointer may leave the bar without another move over it.
  SetTimer(bar, kTipTimer, 200, nullptr);
}

// Called by the bar for its timer: hides the tip once the pointer left it.
bool ToolbarTipTimer(HWND bar, ToolbarState& state, UINT_PTR id) {
  // A false result leaves the message to the bar, which may have timers of its own.
  if (id != kTipTimer) return false;
  POINT pointer;
  GetCursorPos(&pointer);
  RECT area;
  GetWindowRect(bar, &area);
  bool inside = pointer.x >= area.left && pointer.x < area.right && pointer.y >= area.top && pointer.y < area.bottom;
  if (!inside) UpdateToolbarTip(bar, state, -1);
  return true;
}

LRESULT TooltipProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      RECT client;
      GetClientRect(window, &client);
      FillRect(dc, &client, GetSysColorBrush(COLOR_INFOBK));
      // The painted text is cut at 255 characters.
      char text[256] = "";
      int length = GetWindowTextA(window, text, sizeof text);
      HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(TipFont()));
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
      TextOutA(dc, 4, 2, text, length);
      SelectObject(dc, old);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_MOUSEACTIVATE:
      return 3;  // MA_NOACTIVATE: a tip never takes the activation
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}
