/*
 * Moves focus, activation and mouse capture, which live in Core(). The new state is stored before
 * any message goes out, so a handler that asks sees the new holder. Handlers may change it again
 * or destroy windows, hence the repeated checks between messages.
 */
#include "platform/core/window_core.h"

HWND SetFocus(HWND window) {
  WindowCore& core = Core();
  HWND previous = core.focus;
  if (window == nullptr) {
    if (previous != nullptr) {
      core.focus = nullptr;
      TheWindowBackend().FocusChanged(nullptr);
      SendMessageA(previous, WM_KILLFOCUS, 0, 0);
    }
    return previous;
  }
  if (FindWindowObject(window) == nullptr) {
    return nullptr;
  }
  // The focus lives in the active window: activate its top-level window first.
  HWND root = RootOf(window);
  if (root != core.active) {
    SetActiveWindow(root);
    // The WM_ACTIVATE handlers may have destroyed the window.
    if (FindWindowObject(window) == nullptr) {
      return previous;
    }
  }
  // Also true when a handler set this focus during activation; its messages have then been sent
  // already.
  if (core.focus == window) {
    return previous;
  }
  // Read again because activation may have moved the focus; previous keeps the holder from before
  // the call.
  HWND old = core.focus;
  core.focus = window;
  TheWindowBackend().FocusChanged(window);
  if (old != nullptr && FindWindowObject(old) != nullptr) {
    SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  }
  // If the WM_KILLFOCUS handler moved the focus on, WM_SETFOCUS would report something no longer
  // true.
  if (core.focus == window && FindWindowObject(window) != nullptr) {
    SendMessageA(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  }
  return previous;
}

HWND GetFocus() { return Core().focus; }

HWND SetActiveWindow(HWND window) {
  WindowCore& core = Core();
  HWND previous = core.active;
  HWND root = RootOf(window);
  if (root == nullptr || root == previous) {
    return previous;
  }
  core.active = root;
  TheWindowBackend().ActiveChanged(root);
  if (previous != nullptr && FindWindowObject(previous) != nullptr) {
    SendMessageA(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(root));
  }
  if (core.active == root && FindWindowObject(root) != nullptr) {
    Window* w = FindWindowObject(root);
    WORD minimized = (w->style & WS_MINIMIZE) ? 1 : 0;
    SendMessageA(root, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, minimized), reinterpret_cast<LPARAM>(previous));
  }
  return previous;
}

HWND GetActiveWindow() { return Core().active; }

HWND SetCapture(HWND window) {
  WindowCore& core = Core();
  HWND previous = core.capture;
  // A null or dead window leaves the capture as it is; ReleaseCapture gives it up.
  if (FindWindowObject(window) == nullptr) {
    return previous;
  }
  core.capture = window;
  if (previous != nullptr && previous != window) {
    SendMessageA(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
  }
  return previous;
}

BOOL ReleaseCapture() {
  WindowCore& core = Core();
  HWND previous = core.capture;
  // Cleared before the message, so a handler calling ReleaseCapture again finds nothing to release
  // and does not loop.
  core.capture = nullptr;
  if (previous != nullptr) {
    SendMessageA(previous, WM_CAPTURECHANGED, 0, 0);
  }
  return TRUE;
}

HWND GetCapture() { return Core().capture; }
