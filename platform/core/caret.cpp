/*
 * Keeps the program's single caret in Core().caret and hands the backend a new CaretView when its
 * place, size, owner or visibility changes. A null owner means there is no caret, and showing,
 * hiding or moving it then fails. CreateCaret comes first and leaves a hide count of 1, so one
 * ShowCaret makes the caret visible; after that, each HideCaret needs its own ShowCaret.
 */
#include "platform/core/window_core.h"

namespace {

// A null window stands for whichever window owns the caret.
bool OwnedBy(HWND window) {
  const CaretState& caret = Core().caret;
  return caret.owner != nullptr && (window == nullptr || window == caret.owner);
}

}  // namespace

void ShowCaretChange() {
  const CaretState& caret = Core().caret;
  CaretView view{caret.owner, caret.width, caret.height, caret.x, caret.y,
                 caret.owner != nullptr && caret.hideCount == 0};
  TheWindowBackend().CaretChanged(view);
}

void CaretWindowGone(HWND window) {
  if (Core().caret.owner == window) {
    DestroyCaret();
  }
}

BOOL CreateCaret(HWND window, HBITMAP, int width, int height) {
  if (FindWindowObject(window) == nullptr) {
    return FALSE;
  }
  // Supplies the border metrics used for a width or height of zero or less.
  WindowBackend& backend = TheWindowBackend();
  // A new caret replaces the old one and starts hidden.
  Core().caret = CaretState{window, width > 0 ? width : backend.SystemMetric(SM_CXBORDER),
                            height > 0 ? height : backend.SystemMetric(SM_CYBORDER), 0, 0, 1};
  ShowCaretChange();
  return TRUE;
}

BOOL DestroyCaret() {
  if (Core().caret.owner == nullptr) {
    return FALSE;
  }
  Core().caret = CaretState{};
  ShowCaretChange();
  return TRUE;
}

BOOL ShowCaret(HWND window) {
  if (!OwnedBy(window)) {
    return FALSE;
  }
  CaretState& caret = Core().caret;
  // Showing a visible caret leaves the count at 0, so extra calls do not offset a later HideCaret.
  if (caret.hideCount > 0) {
    --caret.hideCount;
    if (caret.hideCount == 0) {
      ShowCaretChange();
    }
  }
  return TRUE;
}

BOOL HideCaret(HWND window) {
  if (!OwnedBy(window)) {
    return FALSE;
  }
  CaretState& caret = Core().caret;
  ++caret.hideCount;
  if (caret.hideCount == 1) {
    ShowCaretChange();
  }
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  CaretState& caret = Core().caret;
  if (caret.owner == nullptr) {
    return FALSE;
  }
  caret.x = x;
  caret.y = y;
  ShowCaretChange();
  return TRUE;
}

BOOL GetCaretPos(LPPOINT point) {
  const CaretState& caret = Core().caret;
  if (point == nullptr || caret.owner == nullptr) {
    return FALSE;
  }
  *point = POINT{caret.x, caret.y};
  return TRUE;
}
