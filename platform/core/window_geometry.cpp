/*
 * Places windows and converts between window, client and screen coordinates. A window's rectangle
 * is stored relative to its parent's client area, so screen positions are summed up the chain of
 * parents, and the client area is worked out from Insets on demand. MoveWindow and SetWindowPos
 * both go through Place, which updates the rectangle, tells the backend, invalidates and then
 * sends WM_MOVE before WM_SIZE. Rectangles include their left and top edges but not their right
 * and bottom ones.
 */
#include <algorithm>

#include "platform/core/window_core.h"
#include "platform/win32_menu.h"

namespace {

int Metric(int index) { return TheWindowBackend().SystemMetric(index); }

// Insets of the non-client area: frame, caption, menu bar, edges, scroll bars.
RECT Insets(const Window& w) {
  int x = 0;
  int y = 0;
  // One frame kind applies, tested from the sizing frame down; the two edge styles below add to
  // it.
  if (w.style & WS_THICKFRAME) {
    x = Metric(SM_CXFRAME);
    y = Metric(SM_CYFRAME);
  } else if ((w.style & WS_DLGFRAME) || (w.exStyle & WS_EX_DLGMODALFRAME)) {
    x = Metric(SM_CXDLGFRAME);
    y = Metric(SM_CYDLGFRAME);
  } else if (w.style & WS_BORDER) {
    x = Metric(SM_CXBORDER);
    y = Metric(SM_CYBORDER);
  }
  if (w.exStyle & WS_EX_CLIENTEDGE) {
    x += Metric(SM_CXEDGE);
    y += Metric(SM_CYEDGE);
  }
  if (w.exStyle & WS_EX_STATICEDGE) {
    x += Metric(SM_CXBORDER);
    y += Metric(SM_CYBORDER);
  }
  RECT insets{x, y, x, y};
  // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared; a
  // plain bit test would give a caption to a window with just a border.
  if ((w.style & WS_CAPTION) == WS_CAPTION) {
    insets.top += Metric(SM_CYCAPTION);
  }
  if (w.parent == nullptr && GetMenu(w.handle) != nullptr) {
    insets.top += Metric(SM_CYMENU);
  }
  if (w.bars[SB_VERT].shown) {
    insets.right += Metric(SM_CXVSCROLL);
  }
  if (w.bars[SB_HORZ].shown) {
    insets.bottom += Metric(SM_CYHSCROLL);
  }
  return insets;
}

POINT WindowOriginOnScreen(const Window& w) {
  POINT origin{w.rect.left, w.rect.top};
  // Recurses through ClientOriginOnScreen, which adds the parent's insets, until a window without
  // a parent. A child at 10, 10 in a window at 100, 100 whose client area starts at 4, 23 lies at
  // 114, 133.
  if (w.parent != nullptr) {
    Window* parent = FindWindowObject(w.parent);
    if (parent != nullptr) {
      POINT p = ClientOriginOnScreen(*parent);
      origin.x += p.x;
      origin.y += p.y;
    }
  }
  return origin;
}

// Moves and sizes the window; WM_MOVE and WM_SIZE report what changed.
void Place(HWND window, RECT rect, bool move, bool size, bool repaint) {
  Window* w = FindWindowObject(window);
  if (w == nullptr) {
    return;
  }
  RECT old = w->rect;
  RECT next = old;
  // Moving alone keeps the size, and sizing alone keeps the top left corner; rect then serves just
  // for its width and height.
  if (move) {
    next = Offset(next, rect.left - old.left, rect.top - old.top);
  }
  if (size) {
    next.right = next.left + std::max<LONG>(rect.right - rect.left, 0);
    next.bottom = next.top + std::max<LONG>(rect.bottom - rect.top, 0);
  }
  // An unchanged rectangle causes no message, no backend call and no repaint.
  if (EqualRect(&old, &next)) {
    return;
  }
  RECT oldClient = ClientRectOf(*w);
  w->rect = next;
  RECT client = ClientRectOf(*w);
  TheWindowBackend().WindowMoved(window, next, client.right, client.bottom);
  bool sized = client.right != oldClient.right || client.bottom != oldClient.bottom;
  // A changed client size repaints a visible window even when the caller asked for no repaint.
  if ((repaint || sized) && (w->style & WS_VISIBLE)) {
    InvalidateTree(window);
    if (w->parent != nullptr && repaint) {
      RECT uncovered;
      // Moving 0, 0, 100, 50 right by 30 uncovers 0, 0, 30, 50. After a diagonal move the
      // remainder is no rectangle, so the whole old area is repainted.
      if (!SubtractRect(&uncovered, &old, &next)) {
        uncovered = RECT{};
      }
      if (!Empty(uncovered)) {
        InvalidateClient(w->parent, &uncovered, true);
      }
    }
  }
  if (old.left != next.left || old.top != next.top) {
    RECT area = ClientAreaInWindow(*w);
    SendMessageA(window, WM_MOVE, 0, MAKELPARAM(next.left + area.left, next.top + area.top));
  }
  // The WM_MOVE handler may have destroyed the window.
  w = FindWindowObject(window);
  if (w != nullptr && sized) {
    WPARAM kind = (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
    SendMessageA(window, WM_SIZE, kind, MAKELPARAM(client.right, client.bottom));
  }
}

}  // namespace

RECT ClientAreaInWindow(const Window& w) {
  RECT insets = Insets(w);
  int width = w.rect.right - w.rect.left;
  int height = w.rect.bottom - w.rect.top;
  RECT area{insets.left, insets.top, width - insets.right, height - insets.bottom};
  // A window smaller than its insets gets an empty client area, not a negative one: width 6 with
  // insets of 4 on both sides gives left 4 and right 2, raised to 4.
  area.right = std::max(area.right, area.left);
  area.bottom = std::max(area.bottom, area.top);
  return area;
}

RECT ClientRectOf(const Window& w) {
  RECT area = ClientAreaInWindow(w);
  return RECT{0, 0, area.right - area.left, area.bottom - area.top};
}

POINT ClientOriginOnScreen(const Window& w) {
  POINT origin = WindowOriginOnScreen(w);
  RECT area = ClientAreaInWindow(w);
  return POINT{origin.x + area.left, origin.y + area.top};
}

// The caller passes the client size from before its change; if the size is still the same, nothing
// is sent.
void ClientSizeMayHaveChanged(HWND window, int oldWidth, int oldHeight) {
  Window* w = FindWindowObject(window);
  if (w == nullptr) {
    return;
  }
  RECT client = ClientRectOf(*w);
  if (client.right == oldWidth && client.bottom == oldHeight) {
    return;
  }
  TheWindowBackend().WindowMoved(window, w->rect, client.right, client.bottom);
  if (w->style & WS_VISIBLE) {
    InvalidateClient(window, nullptr, true);
  }
  WPARAM kind = (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
  SendMessageA(window, WM_SIZE, kind, MAKELPARAM(client.right, client.bottom));
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  if (FindWindowObject(window) == nullptr) {
    return FALSE;
  }
  Place(window, RECT{x, y, x + width, y + height}, true, true, repaint != FALSE);
  return TRUE;
}

BOOL SetWindowPos(HWND window, HWND, int x, int y, int width, int height, UINT flags) {
  if (FindWindowObject(window) == nullptr) {
    return FALSE;
  }
  bool move = (flags & SWP_NOMOVE) == 0;
  bool size = (flags & SWP_NOSIZE) == 0;
  if (move || size) {
    Place(window, RECT{x, y, x + width, y + height}, move, size, (flags & SWP_NOREDRAW) == 0);
  }
  if (flags & SWP_FRAMECHANGED) {
    Window* w = FindWindowObject(window);
    if (w != nullptr) {
      // A client size is never negative, so -1 differs from it and WM_SIZE is sent even if the
      // size stayed the same.
      ClientSizeMayHaveChanged(window, -1, -1);
    }
  }
  // Shown or hidden last, when the new place is already set; showing wins if both flags are given.
  if (flags & SWP_SHOWWINDOW) {
    ShowWindow(window, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  } else if (flags & SWP_HIDEWINDOW) {
    ShowWindow(window, SW_HIDE);
  }
  return TRUE;
}

BOOL GetClientRect(HWND window, LPRECT rect) {
  Window* w = FindWindowObject(window);
  if (w == nullptr || rect == nullptr) {
    return FALSE;
  }
  *rect = ClientRectOf(*w);
  return TRUE;
}

BOOL GetWindowRect(HWND window, LPRECT rect) {
  Window* w = FindWindowObject(window);
  if (w == nullptr || rect == nullptr) {
    return FALSE;
  }
  // The stored rectangle is relative to the parent, so just its size is used directly.
  POINT origin = WindowOriginOnScreen(*w);
  *rect = RECT{origin.x, origin.y, origin.x + (w->rect.right - w->rect.left),
               origin.y + (w->rect.bottom - w->rect.top)};
  return TRUE;
}

BOOL ClientToScreen(HWND window, LPPOINT point) {
  Window* w = FindWindowObject(window);
  if (w == nullptr || point == nullptr) {
    return FALSE;
  }
  POINT origin = ClientOriginOnScreen(*w);
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

BOOL ScreenToClient(HWND window, LPPOINT point) {
  Window* w = FindWindowObject(window);
  if (w == nullptr || point == nullptr) {
    return FALSE;
  }
  POINT origin = ClientOriginOnScreen(*w);
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

// A null or dead window stands for the screen, with origin 0, 0. From origin 100, 50 to origin 30,
// 20 the shift is 70, 30, so point 5, 5 becomes 75, 35.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  POINT fromOrigin{0, 0};
  POINT toOrigin{0, 0};
  if (Window* w = FindWindowObject(from)) {
    fromOrigin = ClientOriginOnScreen(*w);
  }
  if (Window* w = FindWindowObject(to)) {
    toOrigin = ClientOriginOnScreen(*w);
  }
  int dx = fromOrigin.x - toOrigin.x;
  int dy = fromOrigin.y - toOrigin.y;
  for (UINT i = 0; points != nullptr && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  // The shift is returned even without points, dx in the low word and dy in the high word, each
  // cut to 16 bits.
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

// ---- Rectangles ----------------------------------------------------------------------------

RECT Intersection(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  // Rectangles that merely touch do not overlap, and every empty result becomes all zeros.
  if (r.left >= r.right || r.top >= r.bottom) {
    return RECT{};
  }
  return r;
}

RECT Union(const RECT& a, const RECT& b) {
  // An empty rectangle is ignored; otherwise a zeroed one would stretch the union to the origin.
  if (Empty(a)) {
    return b;
  }
  if (Empty(b)) {
    return a;
  }
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

bool Empty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

RECT Offset(RECT r, int dx, int dy) {
  r.left += dx;
  r.right += dx;
  r.top += dy;
  r.bottom += dy;
  return r;
}

bool Contains(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

BOOL EqualRect(const RECT* a, const RECT* b) {
  if (a == nullptr || b == nullptr) {
    return FALSE;
  }
  return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom
             ? TRUE
             : FALSE;
}

// Points on the right or bottom edge are outside, so of two adjoining rectangles just one contains
// a point on their common edge.
BOOL PtInRect(const RECT* rect, POINT point) {
  return rect != nullptr && point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
                 point.y < rect->bottom
             ? TRUE
             : FALSE;
}

// The part of a not covered by b, when that part is a rectangle; else a itself.
BOOL SubtractRect(LPRECT destination, const RECT* a, const RECT* b) {
  if (destination == nullptr || a == nullptr || b == nullptr) {
    return FALSE;
  }
  // Works on a copy and writes at the end, so destination may be a or b itself.
  RECT r = *a;
  RECT cut = Intersection(*a, *b);
  if (!Empty(cut)) {
    // The cut must span a fully in one direction and touch one of its edges in the other to leave
    // a single rectangle. Taking 0, 0, 100, 40 from 0, 0, 100, 100 leaves 0, 40, 100, 100; a cut
    // at a corner or through the middle leaves a whole.
    bool fullWidth = cut.left <= r.left && cut.right >= r.right;
    bool fullHeight = cut.top <= r.top && cut.bottom >= r.bottom;
    if (fullWidth && fullHeight) {
      r = RECT{};
    } else if (fullWidth && cut.top <= r.top) {
      r.top = cut.bottom;
    } else if (fullWidth && cut.bottom >= r.bottom) {
      r.bottom = cut.top;
    } else if (fullHeight && cut.left <= r.left) {
      r.left = cut.right;
    } else if (fullHeight && cut.right >= r.right) {
      r.right = cut.left;
    }
  }
  *destination = r;
  // FALSE also tells the caller that nothing of a is left.
  return Empty(r) ? FALSE : TRUE;
}
