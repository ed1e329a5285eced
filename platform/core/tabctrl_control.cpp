// "SysTabControl32": a row of tabs above a display area. Choosing a tab with
// the mouse or the arrow keys asks the owner first (TCN_SELCHANGING) and tells
// it after (TCN_SELCHANGE); TCM_SETCURSEL changes it without either.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/propsheet_classes.h"
#include "platform/win32_dialog.h"
#include "platform/win32_gdi.h"
#include "platform/win32_propsheet.h"
#include "platform/win32_window.h"

namespace {

// Room around a tab's text, and how far the chosen tab stands out.
constexpr int kTextMarginX = 6;
constexpr int kTextMarginY = 3;
constexpr int kRaise = 2;

// A tab's text and the owner's value, which is stored and given back untouched.
struct TabItem {
  std::string text;  // CP932
  LPARAM param = 0;
};

// current is -1 exactly while there are no tabs: the first insertion sets it to 0 and only
// TCM_DELETEALLITEMS sets it back. The font belongs to whoever sent WM_SETFONT and is not deleted
// here.
struct TabControl {
  std::vector<TabItem> items;
  int current = -1;
  HFONT font = nullptr;
};

// An entry lives from WM_CREATE to WM_NCDESTROY. References into it end when the window is
// destroyed, which a notification handler may do.
std::unordered_map<HWND, TabControl>& States() {
  static std::unordered_map<HWND, TabControl> states;
  return states;
}

// Measures with the control's font (or the stock one) on a metrics-only context.
SIZE TextSize(const TabControl& tabs, const std::string& text) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, tabs.font != nullptr ? tabs.font : reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
  SIZE size{0, 0};
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  // The height comes from the font and not from the text, so that an empty text has a full line
  // too.
  size.cy = metrics.tmHeight;
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return size;
}

// A 13 pixel font gives 13 + 6 + 2 = 21: text, margins, and the strip into which the chosen tab
// rises.
int HeaderHeight(const TabControl& tabs) { return TextSize(tabs, "M").cy + 2 * kTextMarginY + kRaise; }

// Each tab's rectangle in client coordinates, left to right.
std::vector<RECT> TabRects(const TabControl& tabs) {
  std::vector<RECT> rects;
  int header = HeaderHeight(tabs);
  // Starting at kRaise leaves the first tab room to grow to the left when chosen. Texts 20 and 30
  // wide give tabs from 2 to 34 and from 34 to 76.
  int x = kRaise;
  for (const TabItem& item : tabs.items) {
    int width = TextSize(tabs, item.text).cx + 2 * kTextMarginX;
    rects.push_back(RECT{x, kRaise, x + width, header});
    x += width;
  }
  return rects;
}

// Returns whether the parent answered with nonzero, which for TCN_SELCHANGING means a refusal.
// Without a parent nobody can refuse. The notice lives on this stack, so it is valid only during
// the call.
bool Notify(HWND window, UINT code) {
  HWND parent = GetParent(window);
  if (parent == nullptr) return false;
  NMHDR notice{window, static_cast<UINT_PTR>(GetDlgCtrlID(window)), code};
  return SendMessageA(parent, WM_NOTIFY, notice.idFrom, reinterpret_cast<LPARAM>(&notice)) != 0;
}

// As the user chooses: the owner may refuse.
void Choose(HWND window, int index) {
  auto found = States().find(window);
  if (found == States().end()) return;
  // Choosing the current tab again sends no notification.
  if (index < 0 || index >= static_cast<int>(found->second.items.size()) || index == found->second.current) return;
  if (Notify(window, TCN_SELCHANGING)) return;
  // Looked up again because the owner's handler may have destroyed this window or created other
  // tab controls, and either can invalidate the iterator.
  found = States().find(window);
  if (found == States().end()) return;
  found->second.current = index;
  InvalidateRect(window, nullptr, TRUE);
  // Comes last, after the new index is stored, so the owner reads the new tab with TCM_GETCURSEL.
  // The state may be gone when this returns.
  Notify(window, TCN_SELCHANGE);
}

// LineTo leaves out the end point, so callers pass an end one pixel beyond the last one drawn.
void Line(HDC dc, int x0, int y0, int x1, int y1) {
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
}

void Paint(HWND window, const TabControl& tabs) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_BTNFACE + 1)));
  int header = HeaderHeight(tabs);
  RECT area{client.left, header, client.right, client.bottom};
  // The display area's edge is drawn before the tabs, so that the chosen tab can paint over a
  // piece of it.
  DrawRaisedEdge(dc, area, false);

  HGDIOBJ oldFont = SelectObject(dc, tabs.font != nullptr ? tabs.font : reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  HPEN light = CreatePen(PS_SOLID, 0, GetSysColor(COLOR_BTNHIGHLIGHT));
  HPEN dark = CreatePen(PS_SOLID, 0, GetSysColor(COLOR_BTNSHADOW));
  HGDIOBJ oldPen = SelectObject(dc, light);
  std::vector<RECT> rects = TabRects(tabs);
  for (size_t i = 0; i < rects.size(); ++i) {
    RECT r = rects[i];
    bool chosen = static_cast<int>(i) == tabs.current;
    if (chosen) {
      r.left -= kRaise;
      r.right += kRaise;
      r.top -= kRaise;
      r.bottom += 1;  // open towards the display area
      // Erases the area's top edge below the chosen tab, so the two look joined. With a header of
      // 21, a tab from 2 to 34 grows to 0 to 36, and the gap clears row 21 from 1 to 35.
      RECT gap{r.left + 1, header, r.right - 1, header + 1};
      FillRect(dc, &gap, reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_BTNFACE + 1)));
    }
    SelectObject(dc, light);
    Line(dc, r.left, r.bottom - 1, r.left, r.top);
    Line(dc, r.left, r.top, r.right - 1, r.top);
    SelectObject(dc, dark);
    Line(dc, r.right - 1, r.top, r.right - 1, r.bottom - (chosen ? 1 : 0));
    const std::string& text = tabs.items[i].text;
    // Placed by the unraised rectangle, so choosing a tab lifts its text by one pixel but doesn't
    // move it sideways.
    TextOutA(dc, rects[i].left + kTextMarginX, rects[i].top + kTextMarginY - (chosen ? 1 : 0), text.c_str(),
             static_cast<int>(text.size()));
  }
  // Pen and font go back before the pens are deleted and the context ends.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldFont);
  DeleteObject(light);
  DeleteObject(dark);
  EndPaint(window, &paint);
}

// Fills just the fields named in mask. cchTextMax counts the NUL: with 5, "General" comes back as
// "Gene".
LRESULT GetItem(const TabControl& tabs, int index, TCITEMA* item) {
  if (item == nullptr || index < 0 || index >= static_cast<int>(tabs.items.size())) return FALSE;
  if ((item->mask & TCIF_TEXT) && item->pszText != nullptr && item->cchTextMax > 0) {
    const std::string& text = tabs.items[static_cast<size_t>(index)].text;
    size_t count = text.size() < static_cast<size_t>(item->cchTextMax) ? text.size() : static_cast<size_t>(item->cchTextMax - 1);
    text.copy(item->pszText, count);
    item->pszText[count] = '\0';
  }
  if (item->mask & TCIF_PARAM) item->lParam = tabs.items[static_cast<size_t>(index)].param;
  return TRUE;
}

}  // namespace

LRESULT CALLBACK TabControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    States()[window] = TabControl{};
    return 0;
  }
  auto found = States().find(window);
  if (found == States().end()) return DefWindowProcA(window, message, wParam, lParam);
  TabControl& tabs = found->second;
  switch (message) {
    case TCM_GETITEMCOUNT:
      return static_cast<LRESULT>(tabs.items.size());
    case TCM_INSERTITEMA: {
      const auto* item = reinterpret_cast<const TCITEMA*>(lParam);
      if (item == nullptr) return -1;
      int index = static_cast<int>(wParam);
      if (index < 0) return -1;
      // An index past the end appends; the result tells where the tab really went.
      if (index > static_cast<int>(tabs.items.size())) index = static_cast<int>(tabs.items.size());
      TabItem added;
      if ((item->mask & TCIF_TEXT) && item->pszText != nullptr) added.text = item->pszText;
      if (item->mask & TCIF_PARAM) added.param = item->lParam;
      tabs.items.insert(tabs.items.begin() + index, added);
      // The first tab becomes current without a notification. Later insertions keep the same tab
      // chosen: with tab 1 current, inserting at 0 makes it 2.
      if (tabs.current < 0) {
        tabs.current = 0;
      } else if (tabs.current >= index) {
        ++tabs.current;
      }
      InvalidateRect(window, nullptr, TRUE);
      return index;
    }
    case TCM_GETITEMA:
      return GetItem(tabs, static_cast<int>(wParam), reinterpret_cast<TCITEMA*>(lParam));
    case TCM_DELETEALLITEMS:
      tabs.items.clear();
      tabs.current = -1;
      InvalidateRect(window, nullptr, TRUE);
      return TRUE;
    case TCM_GETCURSEL:
      return tabs.current;
    case TCM_SETCURSEL: {
      int index = static_cast<int>(wParam);
      // A bad index leaves the choice as it was. Since tabs exist beyond this point, old is never
      // -1 and that result means failure alone.
      if (index < 0 || index >= static_cast<int>(tabs.items.size())) return -1;
      int old = tabs.current;
      tabs.current = index;
      InvalidateRect(window, nullptr, TRUE);
      return old;
    }
    case TCM_ADJUSTRECT: {
      // Window rectangle to display area (FALSE) or back (TRUE).
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (rect == nullptr) return 0;
      int header = HeaderHeight(tabs);
      // The sign turns the same sums around. With a header of 21, a window of 0, 0, 200, 100 gives
      // the display area 2, 23, 198, 98, and TRUE leads back.
      int sign = wParam ? -1 : 1;
      rect->left += sign * kRaise;
      rect->right -= sign * kRaise;
      rect->top += sign * (header + kRaise);
      rect->bottom -= sign * kRaise;
      return 0;
    }
    case WM_SETFONT:
      tabs.font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(tabs.font);
    case WM_GETDLGCODE:
      // Without this a dialog would use the arrow keys to move the focus, and WM_KEYDOWN would not
      // see them.
      return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN: {
      // The casts through short keep negative coordinates negative.
      POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      std::vector<RECT> rects = TabRects(tabs);
      for (size_t i = 0; i < rects.size(); ++i) {
        if (PtInRect(&rects[i], at)) {
          if (GetWindowLongA(window, GWL_STYLE) & WS_TABSTOP) SetFocus(window);
          // The owner may destroy the window in here, so the loop ends at once and tabs isn't
          // touched again.
          Choose(window, static_cast<int>(i));
          break;
        }
      }
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_LEFT || wParam == VK_RIGHT) {
        // Left of the first tab gives -1 and right of the last gives the count. Choose ignores
        // both, so the keys don't wrap around.
        Choose(window, tabs.current + (wParam == VK_RIGHT ? 1 : -1));
        return 0;
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_PAINT:
      Paint(window, tabs);
      return 0;
    case WM_ERASEBKGND:
      // Paint fills the whole client area itself; erasing first would only flicker.
      return 1;
    case WM_NCDESTROY:
      States().erase(window);
      break;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
