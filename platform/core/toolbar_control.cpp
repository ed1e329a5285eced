// "ToolbarWindow32": a row of buttons with the standard images and optional
// texts, painted through a device context like any window.
#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/core/toolbar_images.h"
#include "platform/core/toolbar_state.h"
#include "platform/win32_dialog.h"
#include "platform/win32_gdi.h"
#include "platform/win32_window.h"

namespace {

// For separators that name no width of their own in iBitmap.
constexpr int kSeparatorWidth = 8;
constexpr int kMargin = 2;  // around the row of buttons
constexpr UINT kLegacyButtonSize = 20;  // TBBUTTON of 32-bit Windows

// Owns each bar's state from WM_NCCREATE to WM_NCDESTROY. Pointers from FindToolbar stay good for
// that time, even when other bars come and go.
std::unordered_map<HWND, std::unique_ptr<ToolbarState>>& Toolbars() {
  static std::unordered_map<HWND, std::unique_ptr<ToolbarState>> bars;
  return bars;
}

HFONT BarFont() { return reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// An empty text is measured as a blank, which gives it the height of a line but width 0.
SIZE TextSize(HWND bar, const std::string& text) {
  SIZE size = {0, 0};
  HDC dc = GetDC(bar);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(BarFont()));
  GetTextExtentPoint32A(dc, text.empty() ? " " : text.c_str(), text.empty() ? 1 : static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(bar, dc);
  if (text.empty()) size.cx = 0;
  return size;
}

// Decides whether the buttons get a line for text. One button with a text is enough, even a hidden
// one; separators don't count.
bool HasTexts(const ToolbarState& state) {
  for (const TBBUTTON& button : state.buttons) {
    if (!(button.fsStyle & TBSTYLE_SEP) && !ToolbarButtonText(state, button).empty()) return true;
  }
  return false;
}

// Fills in the common header and returns the owner's answer. The header may be the start of a
// larger record, whose other fields the caller has to set before.
LRESULT Notify(HWND bar, UINT code, NMHDR* header) {
  header->hwndFrom = bar;
  header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(bar));
  header->code = code;
  return SendMessageA(GetParent(bar), WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

// Finds the first button with this command, or -1; with duplicates the later ones can't be reached
// by command. The cast through UINT keeps a negative id from being widened to 64 bits: -1 compares
// as 0xFFFFFFFF.
int IndexOfCommand(const ToolbarState& state, WPARAM command) {
  for (size_t i = 0; i < state.buttons.size(); ++i) {
    if (static_cast<WPARAM>(static_cast<UINT>(state.buttons[i].idCommand)) == command) return static_cast<int>(i);
  }
  return -1;
}

// Positions are computed from the state whenever they are needed and stored nowhere, so a repaint
// is enough after a change. The window keeps its size until TB_AUTOSIZE.
void Relayout(HWND bar) {
  InvalidateRect(bar, nullptr, TRUE);
}

// One path around the rectangle that changes pens at the top right corner: light then dark looks
// raised, the reverse sunken. The old pen is selected again before both are deleted.
void DrawEdgeLines(HDC dc, const RECT& r, bool sunken) {
  HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
  HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(sunken ? dark : light));
  MoveToEx(dc, r.left, r.bottom - 1, nullptr);
  LineTo(dc, r.left, r.top);
  LineTo(dc, r.right - 1, r.top);
  SelectObject(dc, reinterpret_cast<HGDIOBJ>(sunken ? light : dark));
  LineTo(dc, r.right - 1, r.bottom - 1);
  LineTo(dc, r.left, r.bottom - 1);
  SelectObject(dc, old);
  DeleteObject(light);
  DeleteObject(dark);
}

void Paint(HWND bar, ToolbarState& state) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(bar, &paint);
  RECT client;
  GetClientRect(bar, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(BarFont()));
  SetBkMode(dc, TRANSPARENT);
  for (size_t i = 0; i < state.buttons.size(); ++i) {
    const TBBUTTON& button = state.buttons[i];
    if (button.fsState & TBSTATE_HIDDEN) continue;
    RECT r = ToolbarItemRect(bar, state, static_cast<int>(i));
    if (button.fsStyle & TBSTYLE_SEP) {
      // A separator is a single dark line in the middle of its space.
      int x = (r.left + r.right) / 2;
      HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
      HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(dark));
      MoveToEx(dc, x, r.top + 2, nullptr);
      LineTo(dc, x, r.bottom - 2);
      SelectObject(dc, old);
      DeleteObject(dark);
      continue;
    }
    bool enabled = (button.fsState & TBSTATE_ENABLED) != 0;
    // A button held by the mouse looks down only while the pointer is over it; a checked or
    // pressed state bit keeps it down regardless.
    bool down = (static_cast<int>(i) == state.pressed && state.pressedInside) ||
                (button.fsState & (TBSTATE_PRESSED | TBSTATE_CHECKED));
    DrawEdgeLines(dc, r, down);
    // Image and text move one pixel right and down together, so the button seems to sink.
    int shift = down ? 1 : 0;
    // Centred across the button: from 2 to 25 with an image 16 wide, it starts at 5.
    int imageX = (r.left + r.right - state.imageWidth) / 2 + shift;
    int imageY = r.top + 3 + shift;
    DrawStandardImage(dc, button.iBitmap, imageX, imageY, state.imageWidth, state.imageHeight, !enabled);
    std::string text = ToolbarButtonText(state, button);
    if (!text.empty()) {
      SIZE size = TextSize(bar, text);
      SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
      TextOutA(dc, (r.left + r.right - size.cx) / 2 + shift, imageY + state.imageHeight + 1, text.c_str(),
               static_cast<int>(text.size()));
    }
  }
  SelectObject(dc, oldFont);
  EndPaint(bar, &paint);
}

void PlaceAtTop(HWND bar) {
  HWND parent = GetParent(bar);
  ToolbarState* state = FindToolbar(bar);
  if (parent == nullptr || state == nullptr) return;
  DWORD style = static_cast<DWORD>(GetWindowLongA(bar, GWL_STYLE));
  // With this style the owner places the bar, so neither creation nor TB_AUTOSIZE moves it.
  if (style & CCS_NOPARENTALIGN) return;
  RECT client;
  GetClientRect(parent, &client);
  int height = ToolbarHeight(bar, *state);
  // CCS_BOTTOM is made of two bits that are styles of their own, CCS_TOP among them, so both have
  // to be set. Testing for any of them would send a top bar to the bottom.
  if ((style & CCS_BOTTOM) == CCS_BOTTOM) {
    MoveWindow(bar, 0, client.bottom - height, client.right, height, TRUE);
  } else {
    MoveWindow(bar, 0, 0, client.right, height, TRUE);
  }
}

// Shared by adding and inserting. The records are copied, but a text given as a pointer in iString
// is not: it is read again at each use and must live as long as the button.
LRESULT AddButtons(HWND bar, ToolbarState& state, WPARAM count, LPARAM buttons, int at) {
  const TBBUTTON* list = reinterpret_cast<const TBBUTTON*>(buttons);
  if (list == nullptr || static_cast<INT_PTR>(count) < 0) return FALSE;
  // A negative place or one past the end appends.
  size_t place = at < 0 || static_cast<size_t>(at) > state.buttons.size() ? state.buttons.size() : static_cast<size_t>(at);
  state.buttons.insert(state.buttons.begin() + static_cast<std::ptrdiff_t>(place), list, list + count);
  Relayout(bar);
  return TRUE;
}

// Finishes a mouse press and sends WM_COMMAND if the button was released over itself and is still
// enabled.
void EndPress(HWND bar, ToolbarState& state, POINT point) {
  int index = state.pressed;
  // Cleared before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED, whose
  // handler would otherwise see a press still going on.
  state.pressed = -1;
  ReleaseCapture();
  InvalidateRect(bar, nullptr, TRUE);
  // The buttons may have changed during the press, so the index is checked again.
  if (index < 0 || static_cast<size_t>(index) >= state.buttons.size()) return;
  // Letting go elsewhere is how the user takes a press back. A button hidden meanwhile fails this
  // test too.
  if (ToolbarButtonAt(bar, state, point) != index) return;
  const TBBUTTON& button = state.buttons[static_cast<size_t>(index)];
  if (!(button.fsState & TBSTATE_ENABLED)) return;
  // Comes last because the owner may change the buttons or destroy the bar while handling it;
  // button and state must not be used afterwards.
  SendMessageA(GetParent(bar), WM_COMMAND, MAKEWPARAM(button.idCommand, 0), reinterpret_cast<LPARAM>(bar));
}

}  // namespace

ToolbarState* FindToolbar(HWND window) {
  auto found = Toolbars().find(window);
  return found == Toolbars().end() ? nullptr : found->second.get();
}

// Tries iString as an index into the added strings first, then as a pointer. With 3 strings held,
// 2 gives the third and 5 gives an empty text.
std::string ToolbarButtonText(const ToolbarState& state, const TBBUTTON& button) {
  if (button.iString >= 0 && static_cast<size_t>(button.iString) < state.strings.size()) {
    return state.strings[static_cast<size_t>(button.iString)];
  }
  // A pointer given as the string is a text of its own.
  if (!IS_INTRESOURCE(button.iString)) return reinterpret_cast<const char*>(button.iString);
  return std::string();
}

// One size serves all buttons. Images of 16 by 15 without texts give 23 by 22; if the widest text
// is 40 and a line is 13 high, it becomes 48 by 36.
SIZE ToolbarButtonSize(HWND bar, const ToolbarState& state) {
  SIZE size = {state.imageWidth + 7, state.imageHeight + 7};
  if (HasTexts(state)) {
    int widest = 0;
    int high = 0;
    for (const TBBUTTON& button : state.buttons) {
      SIZE text = TextSize(bar, ToolbarButtonText(state, button));
      widest = std::max<int>(widest, text.cx);
      high = std::max<int>(high, text.cy);
    }
    size.cx = std::max<int>(size.cx, widest + 8);
    size.cy += high + 1;
  }
  // A requested size acts as a minimum: it can enlarge the buttons but not cut off an image or
  // text. 0 asks for nothing.
  if (state.buttonWidth > 0) size.cx = std::max<int>(size.cx, state.buttonWidth);
  if (state.buttonHeight > 0) size.cy = std::max<int>(size.cy, state.buttonHeight);
  return size;
}

// Adds up the widths of the visible buttons before index. With buttons 23 wide, a button, a plain
// separator and a button lie at 2 to 25, 25 to 33 and 33 to 56.
RECT ToolbarItemRect(HWND bar, const ToolbarState& state, int index) {
  SIZE size = ToolbarButtonSize(bar, state);
  int x = kMargin;
  for (int i = 0; i < index && static_cast<size_t>(i) < state.buttons.size(); ++i) {
    const TBBUTTON& button = state.buttons[static_cast<size_t>(i)];
    if (button.fsState & TBSTATE_HIDDEN) continue;
    // For a separator iBitmap is a width, not an image number.
    x += (button.fsStyle & TBSTYLE_SEP) ? (button.iBitmap > 0 ? button.iBitmap : kSeparatorWidth) : size.cx;
  }
  int width = size.cx;
  // An index past the end is allowed and gives the place where a next button would go.
  if (static_cast<size_t>(index) < state.buttons.size()) {
    const TBBUTTON& button = state.buttons[static_cast<size_t>(index)];
    if (button.fsStyle & TBSTYLE_SEP) width = button.iBitmap > 0 ? button.iBitmap : kSeparatorWidth;
  }
  return RECT{x, kMargin, x + width, kMargin + size.cy};
}

// Hidden buttons have to be skipped: their rectangle lies over that of the next visible one. Right
// and bottom edges are outside, so neighbours share no pixel.
int ToolbarButtonAt(HWND bar, const ToolbarState& state, POINT point) {
  for (size_t i = 0; i < state.buttons.size(); ++i) {
    const TBBUTTON& button = state.buttons[i];
    if ((button.fsStyle & TBSTYLE_SEP) || (button.fsState & TBSTATE_HIDDEN)) continue;
    RECT r = ToolbarItemRect(bar, state, static_cast<int>(i));
    if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) return static_cast<int>(i);
  }
  return -1;
}

int ToolbarHeight(HWND bar, const ToolbarState& state) { return ToolbarButtonSize(bar, state).cy + 2 * kMargin; }

HWND CreateToolbarEx(HWND parent, DWORD style, UINT wID, int nBitmaps, HINSTANCE hBMInst, UINT_PTR wBMID,
                     LPCTBBUTTON buttons, int numButtons, int dxButton, int dyButton, int dxBitmap, int dyBitmap,
                     UINT uStructSize) {
  RegisterBarClasses();
  // Only our own layout of the record can be read; the 32-bit size is taken
  // for it too where the two agree.
  if (uStructSize != sizeof(TBBUTTON) && !(uStructSize == kLegacyButtonSize && sizeof(TBBUTTON) == kLegacyButtonSize)) {
    return nullptr;
  }
  HWND bar = CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr, style | WS_CHILD, 0, 0, 100, 30, parent,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(wID)), nullptr, nullptr);
  ToolbarState* state = FindToolbar(bar);
  if (state == nullptr) return bar;
  // Sizes the caller gives win; otherwise the large standard set means 24 by 24 and everything
  // else 16 by 15.
  bool large = hBMInst == HINST_COMMCTRL && wBMID == IDB_STD_LARGE_COLOR;
  state->imageWidth = dxBitmap > 0 ? dxBitmap : large ? 24 : 16;
  state->imageHeight = dyBitmap > 0 ? dyBitmap : large ? 24 : 15;
  state->buttonWidth = dxButton;
  state->buttonHeight = dyButton;
  (void)nBitmaps;
  if (buttons != nullptr && numButtons > 0) {
    state->buttons.assign(buttons, buttons + numButtons);
  }
  // Has to follow the settings above, since the bar's height depends on the image size, the button
  // size and whether there are texts.
  PlaceAtTop(bar);
  return bar;
}

LRESULT ToolbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The state has to exist before the other messages arrive; any that come earlier fall through to
  // the default handling below.
  if (message == WM_NCCREATE) {
    Toolbars()[window] = std::make_unique<ToolbarState>();
    return DefWindowProcA(window, message, wParam, lParam);
  }
  ToolbarState* state = FindToolbar(window);
  if (state == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      Paint(window, *state);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      UpdateToolbarTip(window, *state, -1);
      // Through short, because with the mouse captured the pointer can be left of or above the
      // bar, where coordinates are negative.
      POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      int index = ToolbarButtonAt(window, *state, point);
      // A press starts on an enabled button only. The capture makes sure that moves and the
      // release reach the bar even outside of it.
      if (index >= 0 && (state->buttons[static_cast<size_t>(index)].fsState & TBSTATE_ENABLED)) {
        state->pressed = index;
        state->pressedInside = true;
        SetCapture(window);
        InvalidateRect(window, nullptr, TRUE);
      }
      return 0;
    }
    case WM_MOUSEMOVE: {
      POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      int index = ToolbarButtonAt(window, *state, point);
      if (state->pressed >= 0) {
        bool inside = index == state->pressed;
        // Repaints just when the pointer crosses the button's edge and not on each move.
        if (inside != state->pressedInside) {
          state->pressedInside = inside;
          InvalidateRect(window, nullptr, TRUE);
        }
      } else if (GetWindowLongA(window, GWL_STYLE) & TBSTYLE_TOOLTIPS) {
        // Reached only while no button is held; index is -1 when the pointer is over none.
        UpdateToolbarTip(window, *state, index);
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      if (state->pressed >= 0) EndPress(window, *state, point);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Another window took the mouse: the press is dropped and no command is sent.
      if (state->pressed >= 0 && reinterpret_cast<HWND>(lParam) != window) {
        state->pressed = -1;
        InvalidateRect(window, nullptr, TRUE);
      }
      return 0;
    case WM_SIZE:
      return 0;
    case WM_TIMER:
      // A timer that isn't the tip's goes on to the default handling.
      if (!ToolbarTipTimer(window, *state, wParam)) return DefWindowProcA(window, message, wParam, lParam);
      return 0;
    case TB_BUTTONSTRUCTSIZE:
      return 0;
    case TB_ADDBUTTONSA:
      return AddButtons(window, *state, wParam, lParam, -1);
    case TB_INSERTBUTTONA:
      return AddButtons(window, *state, 1, lParam, static_cast<int>(wParam));
    case TB_DELETEBUTTON: {
      if (wParam >= state->buttons.size()) return FALSE;
      state->buttons.erase(state->buttons.begin() + static_cast<std::ptrdiff_t>(wParam));
      // Deleting moves the later buttons down by one, so a remembered tip index could now mean a
      // different button.
      if (state->tipButton >= 0) UpdateToolbarTip(window, *state, -1);
      Relayout(window);
      return TRUE;
    }
    case TB_GETBUTTON: {
      TBBUTTON* out = reinterpret_cast<TBBUTTON*>(lParam);
      if (wParam >= state->buttons.size() || out == nullptr) return FALSE;
      *out = state->buttons[wParam];
      return TRUE;
    }
    case TB_BUTTONCOUNT:
      return static_cast<LRESULT>(state->buttons.size());
    case TB_COMMANDTOINDEX:
      return IndexOfCommand(*state, wParam);
    case TB_ADDSTRINGA: {
      if (wParam != 0) return -1;  // strings from resources are not kept here
      const char* text = reinterpret_cast<const char*>(lParam);
      if (text == nullptr) return -1;
      // The result is the index of the first new text, for use in iString. With two strings held,
      // adding "Open" and "Save" returns 2, and "Save" is 3.
      LRESULT first = static_cast<LRESULT>(state->strings.size());
      // A list of texts, each ended by NUL, the list by a second NUL.
      while (*text != '\0') {
        state->strings.emplace_back(text);
        text += std::strlen(text) + 1;
      }
      Relayout(window);
      return first;
    }
    case TB_ADDBITMAP:
      return 0;
    case TB_SETBUTTONSIZE:
      state->buttonWidth = LOWORD(lParam);
      state->buttonHeight = HIWORD(lParam);
      Relayout(window);
      return TRUE;
    case TB_SETBITMAPSIZE:
      state->imageWidth = LOWORD(lParam);
      state->imageHeight = HIWORD(lParam);
      Relayout(window);
      return TRUE;
    case TB_GETBUTTONSIZE: {
      SIZE size = ToolbarButtonSize(window, *state);
      return MAKELONG(size.cx, size.cy);
    }
    case TB_AUTOSIZE:
      // Besides creation, this is the one point where the bar is placed anew; owners send it after
      // changing buttons or sizes, or when the parent is resized.
      PlaceAtTop(window);
      return 0;
    case TB_GETITEMRECT: {
      RECT* out = reinterpret_cast<RECT*>(lParam);
      if (wParam >= state->buttons.size() || out == nullptr) return FALSE;
      *out = ToolbarItemRect(window, *state, static_cast<int>(wParam));
      return TRUE;
    }
    case TB_ENABLEBUTTON:
    case TB_CHECKBUTTON:
    case TB_PRESSBUTTON:
    case TB_HIDEBUTTON: {
      int index = IndexOfCommand(*state, wParam);
      if (index < 0) return FALSE;
      BYTE bit = message == TB_ENABLEBUTTON  ? TBSTATE_ENABLED
                 : message == TB_CHECKBUTTON ? TBSTATE_CHECKED
                 : message == TB_PRESSBUTTON ? TBSTATE_PRESSED
                                             : TBSTATE_HIDDEN;
      BYTE& flags = state->buttons[static_cast<size_t>(index)].fsState;
      // The low word of lParam switches the one bit on or off; the other state bits stay.
      flags = LOWORD(lParam) ? (flags | bit) : (flags & ~bit);
      Relayout(window);
      return TRUE;
    }
    case TB_ISBUTTONENABLED:
    case TB_ISBUTTONCHECKED:
    case TB_ISBUTTONHIDDEN: {
      int index = IndexOfCommand(*state, wParam);
      if (index < 0) return 0;
      BYTE bit = message == TB_ISBUTTONENABLED ? TBSTATE_ENABLED
                 : message == TB_ISBUTTONCHECKED ? TBSTATE_CHECKED
                                                 : TBSTATE_HIDDEN;
      return (state->buttons[static_cast<size_t>(index)].fsState & bit) ? TRUE : FALSE;
    }
    case TB_GETSTATE: {
      int index = IndexOfCommand(*state, wParam);
      // -1 marks an unknown command, while 0 is a valid state with no bits set.
      return index < 0 ? -1 : state->buttons[static_cast<size_t>(index)].fsState;
    }
    case TB_SETSTATE: {
      int index = IndexOfCommand(*state, wParam);
      if (index < 0) return FALSE;
      // Replaces all state bits at once: a value without TBSTATE_ENABLED also disables the button.
      state->buttons[static_cast<size_t>(index)].fsState = static_cast<BYTE>(LOWORD(lParam));
      Relayout(window);
      return TRUE;
    }
    case TB_GETBUTTONTEXTA: {
      int index = IndexOfCommand(*state, wParam);
      if (index < 0) return -1;
      std::string text = ToolbarButtonText(*state, state->buttons[static_cast<size_t>(index)]);
      // A null buffer just asks for the length. Otherwise the buffer needs room for the text and
      // its NUL, as the message carries no size.
      if (char* out = reinterpret_cast<char*>(lParam)) {
        std::memcpy(out, text.c_str(), text.size() + 1);
      }
      return static_cast<LRESULT>(text.size());
    }
    case TB_GETTOOLTIPS:
      return reinterpret_cast<LRESULT>(state->tooltip);
    case TB_CUSTOMIZE:
      // A second request is ignored while customizing is set.
      if (!state->customizing) RunToolbarCustomize(window);
      return 0;
    case WM_DESTROY:
      // The tip is reset while its window still exists; then the window goes, and the handle is
      // cleared so that later messages don't use a dead one.
      UpdateToolbarTip(window, *state, -1);
      if (state->tooltip != nullptr) DestroyWindow(state->tooltip);
      state->tooltip = nullptr;
      return 0;
    case WM_NCDESTROY:
      // Frees the state, so the pointer taken above is dead from here on.
      Toolbars().erase(window);
      return DefWindowProcA(window, message, wParam, lParam);
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

// Used by the customize dialog, which tells the owner of every change.
LRESULT NotifyToolbarOwner(HWND bar, UINT code, NMHDR* header) { return Notify(bar, code, header); }
