// "msctls_statusbar32": a bar of parts along the bottom of its parent, each
// with a text, or one simple text across the whole bar while in simple mode.
#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/toolbar_state.h"
#include "platform/win32_gdi.h"
#include "platform/win32_window.h"

namespace {

constexpr int kMaxParts = 256;

// One field of the bar. The flags are the SBT_ bits in the place where SB_SETTEXTA brings them,
// bits 8 to 15.
struct Part {
  int right = -1;  // -1: to the bar's end
  std::string text;
  UINT flags = 0;
};

// There is at least one part at all times: it starts with one and SB_SETPARTS refuses 0.
// CreateStatusWindowA and WM_SETTEXT rely on that when they write parts[0]. The simple text is
// kept apart, so the parts' texts are still there when simple mode ends.
struct StatusState {
  std::vector<Part> parts = std::vector<Part>(1);
  bool simple = false;
  Part simplePart;
};

// An entry lives from WM_NCCREATE to WM_NCDESTROY of its window.
std::unordered_map<HWND, StatusState>& Bars() {
  static std::unordered_map<HWND, StatusState> bars;
  return bars;
}

HFONT BarFont() { return reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// Font height plus room for the frame: a 13 pixel font gives a bar of 21.
int BarHeight(HWND bar) {
  HDC dc = GetDC(bar);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(BarFont()));
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(bar, dc);
  return metrics.tmHeight + 8;
}

void PlaceAtBottom(HWND bar) {
  HWND parent = GetParent(bar);
  if (parent == nullptr) return;
  DWORD style = static_cast<DWORD>(GetWindowLongA(bar, GWL_STYLE));
  if (style & CCS_NOPARENTALIGN) return;
  RECT client;
  GetClientRect(parent, &client);
  int height = BarHeight(bar);
  MoveWindow(bar, 0, client.bottom - height, client.right, height, TRUE);
}

// A part starts 2 pixels after its left neighbour's end. With ends 100, 200, -1 in a bar 300 wide,
// part 1 spans 102 to 200 and part 2 spans 202 to 300. Both edges are cut to the client width, so
// parts beyond a narrow bar become empty. The index must be a valid one.
RECT PartRect(HWND bar, const StatusState& state, size_t index) {
  RECT client;
  GetClientRect(bar, &client);
  int left = index == 0 ? 0 : state.parts[index - 1].right + 2;
  int right = state.parts[index].right < 0 ? client.right : state.parts[index].right;
  return RECT{std::min<int>(left, client.right), 2, std::min<int>(right, client.right), client.bottom - 1};
}

// Draws the frame as one path from the bottom left over the top to the right and back, changing
// pens at the top right corner. Dark first looks sunken; SBT_POPOUT swaps the pens and looks
// raised.
void DrawPart(HDC dc, const RECT& r, const Part& part) {
  if (!(part.flags & SBT_NOBORDERS)) {
    HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(part.flags & SBT_POPOUT ? light : dark));
    MoveToEx(dc, r.left, r.bottom - 1, nullptr);
    LineTo(dc, r.left, r.top);
    LineTo(dc, r.right - 1, r.top);
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(part.flags & SBT_POPOUT ? dark : light));
    LineTo(dc, r.right - 1, r.bottom - 1);
    LineTo(dc, r.left, r.bottom - 1);
    // The old pen goes back first, because a pen must not be deleted while it is selected.
    SelectObject(dc, old);
    DeleteObject(dark);
    DeleteObject(light);
  }
  // Clipping to the inside of the frame keeps a long text from running into the next part.
  RECT inside = {r.left + 2, r.top + 1, r.right - 2, r.bottom - 1};
  ExtTextOutA(dc, r.left + 3, r.top + 2, ETO_CLIPPED, &inside, part.text.c_str(), static_cast<UINT>(part.text.size()),
              nullptr);
}

void Paint(HWND bar, const StatusState& state) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(bar, &paint);
  RECT client;
  GetClientRect(bar, &client);
  // Covers the whole client area, which is why WM_ERASEBKGND can claim to have erased it.
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(BarFont()));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  if (state.simple) {
    DrawPart(dc, RECT{0, 2, client.right, client.bottom - 1}, state.simplePart);
  } else {
    for (size_t i = 0; i < state.parts.size(); ++i) DrawPart(dc, PartRect(bar, state, i), state.parts[i]);
  }
  SelectObject(dc, old);
  EndPaint(bar, &paint);
}

// Length in the low word, flags in the high word: 5 bytes of text with flags 0x0100 give
// 0x01000005. The length stops at 0xFFFF instead of wrapping.
LRESULT TextResult(const Part& part) {
  return MAKELONG(std::min<size_t>(part.text.size(), 0xFFFF), HIWORD(part.flags << 16) | (part.flags & 0xFF00));
}

}  // namespace

HWND CreateStatusWindowA(LONG style, LPCSTR text, HWND parent, UINT wID) {
  RegisterBarClasses();
  HWND bar = CreateWindowExA(0, STATUSCLASSNAMEA, text, static_cast<DWORD>(style) | WS_CHILD, 0, 0, 100, 20, parent,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(wID)), nullptr, nullptr);
  // WM_NCCREATE sets up the state without looking at the creation text, so the text is put into
  // the first part here.
  auto found = Bars().find(bar);
  if (found != Bars().end() && text != nullptr) found->second.parts[0].text = text;
  PlaceAtBottom(bar);
  return bar;
}

LRESULT StatusBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    Bars()[window] = StatusState{};
    return DefWindowProcA(window, message, wParam, lParam);
  }
  // Messages before WM_NCCREATE or after WM_NCDESTROY find no state and get the default handling.
  auto found = Bars().find(window);
  if (found == Bars().end()) return DefWindowProcA(window, message, wParam, lParam);
  StatusState& state = found->second;
  switch (message) {
    case WM_PAINT:
      Paint(window, state);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case SB_SETPARTS: {
      const int* rights = reinterpret_cast<const int*>(lParam);
      if (rights == nullptr || wParam == 0 || wParam > kMaxParts) return FALSE;
      // Parts that remain keep their text and flags, those cut off lose them, and new ones start
      // empty. The caller's array must hold wParam ends.
      state.parts.resize(wParam);
      for (size_t i = 0; i < wParam; ++i) state.parts[i].right = rights[i];
      InvalidateRect(window, nullptr, TRUE);
      return TRUE;
    }
    case SB_GETPARTS: {
      int* rights = reinterpret_cast<int*>(lParam);
      size_t n = std::min<size_t>(wParam, state.parts.size());
      // At most wParam ends are copied, but the result is the full count, so a null array just
      // asks for the number of parts.
      for (size_t i = 0; rights != nullptr && i < n; ++i) rights[i] = state.parts[i].right;
      return static_cast<LRESULT>(state.parts.size());
    }
    case SB_SETTEXTA: {
      // The low byte of wParam selects the part and the next byte carries its flags.
      size_t index = wParam & 0xFF;
      Part* part = index == SB_SIMPLEID ? &state.simplePart : index < state.parts.size() ? &state.parts[index] : nullptr;
      if (part == nullptr) return FALSE;
      const char* text = reinterpret_cast<const char*>(lParam);
      part->text = text != nullptr ? text : "";
      part->flags = static_cast<UINT>(wParam & 0xFF00);
      InvalidateRect(window, nullptr, TRUE);
      return TRUE;
    }
    case SB_GETTEXTA:
    case SB_GETTEXTLENGTHA: {
      size_t index = wParam & 0xFF;
      const Part* part =
          index == SB_SIMPLEID ? &state.simplePart : index < state.parts.size() ? &state.parts[index] : nullptr;
      if (part == nullptr) return 0;
      if (message == SB_GETTEXTA) {
        // The message brings no buffer size: the caller's buffer needs the length from
        // SB_GETTEXTLENGTHA plus one byte for the NUL.
        if (char* out = reinterpret_cast<char*>(lParam)) std::memcpy(out, part->text.c_str(), part->text.size() + 1);
      }
      return TextResult(*part);
    }
    case SB_SIMPLE:
      state.simple = wParam != 0;
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case SB_ISSIMPLE:
      return state.simple ? TRUE : FALSE;
    case SB_GETRECT: {
      RECT* out = reinterpret_cast<RECT*>(lParam);
      if (out == nullptr || wParam >= state.parts.size()) return FALSE;
      *out = PartRect(window, state, wParam);
      return TRUE;
    }
    case WM_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(lParam);
      // The window text doubles as the first part's text; the default handling still gets the
      // message.
      state.parts[0].text = text != nullptr ? text : "";
      InvalidateRect(window, nullptr, TRUE);
      return DefWindowProcA(window, message, wParam, lParam);
    }
    case WM_SIZE:
      return 0;
    case WM_NCDESTROY:
      // Ends the life of state as well, so nothing after this line may use it.
      Bars().erase(found);
      return DefWindowProcA(window, message, wParam, lParam);
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}
