/*
 * Keeps one pending repaint rectangle per window and turns it into WM_ERASEBKGND and WM_PAINT
 * messages. Invalidation clips to the client area, grows the rectangle and tells the backend;
 * validation shrinks it. BeginPaint takes the rectangle, clears the pending state and hands out a
 * DC, and EndPaint frees that DC and reports to the backend. Scrolling moves the picture, the
 * caret and the owed rectangle together, then can feed the uncovered strip back into invalidation.
 */
#include "platform/core/window_core.h"
#include "platform/core/window_objects.h"

void InvalidateClient(HWND window, const RECT* rect, bool erase) {
  Window* w = FindWindowObject(window);
  if (w == nullptr) {
    return;
  }
  RECT client = ClientRectOf(*w);
  RECT area = rect == nullptr ? client : Intersection(*rect, client);
  if (Empty(area)) {
    return;
  }
  // The pending area is a bounding box, so it can cover more than was asked for: (0,0,10,10)
  // joined with (20,20,30,30) becomes (0,0,30,30).
  w->invalid = w->hasInvalid ? Union(w->invalid, area) : area;
  w->hasInvalid = true;
  // An erase request sticks: a later call with erase false does not cancel it.
  w->eraseNeeded = w->eraseNeeded || erase;
  TheWindowBackend().PaintPending(window);
}

void InvalidateTree(HWND window) {
  InvalidateClient(window, nullptr, true);
  for (HWND child : ChildWindows(window)) {
    InvalidateTree(child);
  }
}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  // A null window means every top-level window with its whole tree; rect and erase are ignored,
  // and the background is always erased.
  if (window == nullptr) {
    for (HWND h : ChildWindows(nullptr)) {
      InvalidateTree(h);
    }
    return TRUE;
  }
  if (FindWindowObject(window) == nullptr) {
    return FALSE;
  }
  InvalidateClient(window, rect, erase != FALSE);
  return TRUE;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
  Window* w = FindWindowObject(window);
  if (w == nullptr) {
    return FALSE;
  }
  if (!w->hasInvalid) {
    return TRUE;
  }
  if (rect == nullptr || Contains(*rect, w->invalid)) {
    w->hasInvalid = false;
    w->invalid = RECT{};
    w->eraseNeeded = false;
    return TRUE;
  }
  // The area kept is one rectangle: only a cut across its whole width or height shrinks it.
  RECT rest;
  // With (0,0,100,50) owed, validating (0,0,100,20) leaves (0,20,100,50), while validating
  // (0,0,50,20) leaves it unchanged.
  SubtractRect(&rest, &w->invalid, rect);
  w->invalid = rest;
  if (Empty(rest)) {
    w->hasInvalid = false;
    w->eraseNeeded = false;
  }
  return TRUE;
}

BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase) {
  Window* w = FindWindowObject(window);
  if (w == nullptr) {
    return FALSE;
  }
  if (rect != nullptr) {
    *rect = w->hasInvalid ? w->invalid : RECT{};
  }
  if (erase && w->hasInvalid && w->eraseNeeded) {
    HDC dc = CreateWindowDc(window, w->invalid);
    // A nonzero answer means the background is done, so a later BeginPaint does not erase it
    // again; zero keeps the request. The area itself stays invalid.
    w->eraseNeeded = SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
    FreeDc(dc);
  }
  return w->hasInvalid ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND window) {
  Window* w = FindWindowObject(window);
  if (w == nullptr) {
    return FALSE;
  }
  // WM_PAINT goes straight to the window procedure, past the message queue. A hidden window keeps
  // its pending area for later.
  if (w->hasInvalid && IsWindowVisible(window)) {
    MSG paint{window, WM_PAINT, 0, 0, GetTickCount(), {}};
    DispatchMessageA(&paint);
  }
  return TRUE;
}

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint) {
  Window* w = FindWindowObject(window);
  if (w == nullptr || paint == nullptr) {
    return nullptr;
  }
  w->beganPaint = true;
  RECT area = w->hasInvalid ? Intersection(w->invalid, ClientRectOf(*w)) : RECT{};
  bool erase = w->hasInvalid && w->eraseNeeded;
  // The state is cleared before the erase message goes out, so an area invalidated by that handler
  // or during painting counts as new and is not lost.
  w->hasInvalid = false;
  w->invalid = RECT{};
  w->eraseNeeded = false;
  HDC dc = CreateWindowDc(window, area);
  *paint = PAINTSTRUCT{};
  paint->hdc = dc;
  paint->rcPaint = area;
  paint->fErase = FALSE;
  if (erase && !Empty(area)) {
    // fErase tells the painter that the background is still to be drawn, because the handler
    // answered 0.
    paint->fErase = SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0 ? TRUE : FALSE;
  }
  return dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (paint == nullptr) {
    return FALSE;
  }
  // The DC is freed even when the window was destroyed while painting.
  FreeDc(paint->hdc);
  if (FindWindowObject(window) != nullptr) {
    TheWindowBackend().PaintFinished(window);
  }
  return TRUE;
}

HDC GetDC(HWND window) {
  if (window == nullptr) {
    return CreateWindowDc(nullptr, RECT{});
  }
  Window* w = FindWindowObject(window);
  if (w == nullptr) {
    return nullptr;
  }
  return CreateWindowDc(window, ClientRectOf(*w));
}

int ReleaseDC(HWND window, HDC dc) {
  bool freed = FreeDc(dc);
  // The backend hears of a finished picture only when a DC was really freed and the window still
  // exists.
  if (freed && FindWindowObject(window) != nullptr) {
    TheWindowBackend().PaintFinished(window);
  }
  return freed ? 1 : 0;
}

int ScrollWindowEx(HWND window, int dx, int dy, const RECT* scrollRect, const RECT* clipRect,
                   HRGN, LPRECT update, UINT flags) {
  Window* w = FindWindowObject(window);
  if (w == nullptr) {
    return ERROR;
  }
  RECT client = ClientRectOf(*w);
  RECT source = scrollRect == nullptr ? client : Intersection(*scrollRect, client);
  RECT clip = clipRect == nullptr ? client : Intersection(*clipRect, client);
  RECT area = Intersection(source, clip);
  RECT uncovered{};
  if (!Empty(area) && (dx != 0 || dy != 0)) {
    TheWindowBackend().ScrollPicture(window, area, dx, dy);
    // What the move leaves behind, as one rectangle (both directions: their bounds).
    int width = area.right - area.left;
    int height = area.bottom - area.top;
    // A move by the full width or height or more keeps nothing of the old picture, so the whole
    // area is uncovered.
    if (dx >= width || -dx >= width || dy >= height || -dy >= height) {
      uncovered = area;
    } else {
      RECT columns{};
      RECT rows{};
      if (dx > 0) {
        columns = RECT{area.left, area.top, area.left + dx, area.bottom};
      } else if (dx < 0) {
        columns = RECT{area.right + dx, area.top, area.right, area.bottom};
      }
      if (dy > 0) {
        rows = RECT{area.left, area.top, area.right, area.top + dy};
      } else if (dy < 0) {
        rows = RECT{area.left, area.bottom + dy, area.right, area.bottom};
      }
      // For an area of (0,0,100,80), dx = 10 alone uncovers (0,0,10,80). With dy = 5 as well, the
      // top row (0,0,100,5) joins it, and the bounds of both are the whole area.
      uncovered = Union(columns, rows);
    }
    // A repaint still owed inside the area moves with the picture (and stays owed
    // where it was, which is never wrong).
    if (w->hasInvalid) {
      RECT owed = Intersection(w->invalid, area);
      if (!Empty(owed)) {
        // With dx = 10, an owed (20,0,40,10) also covers (30,0,50,10), so (20,0,50,10) is owed
        // afterwards.
        RECT moved = Intersection(Offset(owed, dx, dy), area);
        w->invalid = Union(w->invalid, moved);
      }
    }
    CaretState& caret = Core().caret;
    if (caret.owner == window) {
      POINT at{caret.x, caret.y};
      // The caret follows only when its position lies in the part that moved.
      if (PtInRect(&area, at)) {
        caret.x += dx;
        caret.y += dy;
        ShowCaretChange();
      }
    }
  }
  if (flags & SW_SCROLLCHILDREN) {
    for (HWND child : ChildWindows(window)) {
      Window* c = FindWindowObject(child);
      RECT r = c->rect;
      // With a scroll rectangle, only children lying wholly inside it move; without one, all of
      // them do.
      if (scrollRect == nullptr || Contains(source, r)) {
        MoveWindow(child, r.left + dx, r.top + dy, r.right - r.left, r.bottom - r.top, FALSE);
      }
    }
  }
  if ((flags & SW_INVALIDATE) && !Empty(uncovered)) {
    InvalidateClient(window, &uncovered, (flags & SW_ERASE) != 0);
  }
  if (update != nullptr) {
    *update = uncovered;
  }
  return Empty(uncovered) ? NULLREGION : SIMPLEREGION;
}

BOOL ScrollWindow(HWND window, int dx, int dy, const RECT* scrollRect, const RECT* clipRect) {
  // Children follow only when the whole client area scrolls.
  UINT flags = SW_INVALIDATE | SW_ERASE | (scrollRect == nullptr ? SW_SCROLLCHILDREN : 0);
  return ScrollWindowEx(window, dx, dy, scrollRect, clipRect, nullptr, nullptr, flags) != ERROR ? TRUE
                                                                                                 : FALSE;
}
