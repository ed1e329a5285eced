/*
 * Keeps the state of a window's horizontal and vertical scroll bars. SetScrollInfo stores the new
 * values, brings page and position into range and hands over to Publish, which sets the window
 * style, tells the backend and reports a changed client area. ShowScrollBar goes straight to
 * Publish, and GetScrollInfo reads the same state back.
 */
#include <algorithm>

#include "platform/core/window_core.h"

namespace {

// Refuses all but SB_HORZ and SB_VERT, because bar is the index into bars.
ScrollBarState* BarOf(HWND window, int bar) {
  Window* w = FindWindowObject(window);
  if (w == nullptr || (bar != SB_HORZ && bar != SB_VERT)) {
    return nullptr;
  }
  return &w->bars[bar];
}

// The last page ends at nMax: range 0..99 with page 10 gives 90. Page 0 counts like page 1 and
// gives 99.
int LargestPosition(const ScrollBarState& s) {
  return std::max(s.nMin, s.nMax - std::max(static_cast<int>(s.nPage) - 1, 0));
}

// The bar is shown while its range is larger than its page.
bool Needed(const ScrollBarState& s) {
  return s.nMax > s.nMin && static_cast<long long>(s.nPage) <= static_cast<long long>(s.nMax) - s.nMin;
}

void Publish(HWND window, int bar, bool shown) {
  Window* w = FindWindowObject(window);
  ScrollBarState& s = w->bars[bar];
  // Read before the style changes, since the old size is reported below.
  RECT before = ClientRectOf(*w);
  bool changed = s.shown != shown;
  s.shown = shown;
  DWORD styleBit = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
  w->style = shown ? (w->style | styleBit) : (w->style & ~styleBit);
  TheWindowBackend().ScrollBarChanged(window, bar, ScrollBarView{s.nMin, s.nMax, s.nPage, s.nPos, s.shown});
  if (changed) {
    ClientSizeMayHaveChanged(window, before.right, before.bottom);
  }
}

}  // namespace

int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL) {
  ScrollBarState* s = BarOf(window, bar);
  if (s == nullptr || info == nullptr) {
    return 0;
  }
  if (info->fMask & SIF_RANGE) {
    s->nMin = info->nMin;
    s->nMax = std::max(info->nMax, info->nMin);
  }
  if (info->fMask & SIF_PAGE) {
    s->nPage = info->nPage;
  }
  if (info->fMask & SIF_POS) {
    s->nPos = info->nPos;
  }
  long long span = static_cast<long long>(s->nMax) - s->nMin + 1;
  // The page is cut to the range first, because the position limit below depends on it.
  if (static_cast<long long>(s->nPage) > span) {
    s->nPage = static_cast<UINT>(span);
  }
  s->nPos = std::clamp(s->nPos, s->nMin, LargestPosition(*s));
  if (!s->tracking) {
    s->nTrackPos = s->nPos;
  }
  int position = s->nPos;
  // SIF_DISABLENOSCROLL keeps a bar shown that has nothing to scroll.
  Publish(window, bar, (info->fMask & SIF_DISABLENOSCROLL) ? true : Needed(*s));
  return position;
}

BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info) {
  ScrollBarState* s = BarOf(window, bar);
  if (s == nullptr || info == nullptr) {
    return FALSE;
  }
  if (info->fMask & SIF_RANGE) {
    info->nMin = s->nMin;
    info->nMax = s->nMax;
  }
  if (info->fMask & SIF_PAGE) {
    info->nPage = s->nPage;
  }
  if (info->fMask & SIF_POS) {
    info->nPos = s->nPos;
  }
  if (info->fMask & SIF_TRACKPOS) {
    info->nTrackPos = s->tracking ? s->nTrackPos : s->nPos;
  }
  return TRUE;
}

BOOL ShowScrollBar(HWND window, int bar, BOOL show) {
  if (bar == SB_BOTH) {
    return ShowScrollBar(window, SB_HORZ, show) && ShowScrollBar(window, SB_VERT, show);
  }
  if (BarOf(window, bar) == nullptr) {
    return FALSE;
  }
  // Holds until the next SetScrollInfo, which decides anew.
  Publish(window, bar, show != FALSE);
  return TRUE;
}
