/*
 * Creates and destroys windows, owns the single WindowCore and looks windows up by handle.
 * CreateWindowExA puts the object in the map first and then sends WM_NCCREATE, WM_CREATE, WM_SIZE
 * and WM_MOVE; DestroyWindow sends WM_DESTROY from the parent down and WM_NCDESTROY from the
 * children up. A handler may destroy windows while a message is being sent, so a Window pointer
 * must be fetched again through FindWindowObject afterwards. A destroyed object stays in the map,
 * marked dead, until none of its procedures is on the stack.
 */
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/core/menu_window.h"
#include "platform/core/window_core.h"
#include "platform/core/window_objects.h"

namespace {

// A handle is the process id in bits 9-30 and a counter in bits 0-8: unique
// among the editors of one user, positive as a 32-bit number, so it prints with
// "%ld" and parses back. The counter goes round, skipping handles still in use.
constexpr uint32_t kCounterBits = 9;
constexpr uint32_t kCounterLimit = 1u << kCounterBits;

// Returns null once all 511 counter values are taken. Process id 1000 with counter 3 gives 1000 *
// 512 + 3 = 512003.
HWND AllocateHandle() {
  WindowCore& core = Core();
  // The mask keeps 22 bits; with the 9 counter bits that makes 31, which leaves the sign bit of a
  // 32-bit number clear.
  uint32_t pid = static_cast<uint32_t>(getpid()) & 0x3FFFFF;
  for (uint32_t tries = 0; tries < kCounterLimit; ++tries) {
    uint32_t counter = core.nextCounter;
    // After 511 the counter returns to 1, not 0.
    core.nextCounter = counter + 1 >= kCounterLimit ? 1 : counter + 1;
    uintptr_t value = (static_cast<uintptr_t>(pid) << kCounterBits) | counter;
    // Process id 127 with counter 511 would give 0xFFFF, which is passed over. Dead windows still
    // in the map also count as in use, so their handle cannot be given out while a procedure of
    // theirs runs.
    if (value == 0xFFFF || core.windows.count(value) != 0) {
      continue;
    }
    return reinterpret_cast<HWND>(value);
  }
  return nullptr;
}

uintptr_t Key(HWND window) { return reinterpret_cast<uintptr_t>(window); }

// Called both when a window dies and when a procedure returns; whichever happens last removes the
// object.
void EraseIfUnused(HWND handle) {
  auto& windows = Core().windows;
  auto it = windows.find(Key(handle));
  if (it != windows.end() && !it->second->alive && it->second->running == 0) {
    windows.erase(it);
  }
}

// Windows already being destroyed are left out, so DestroyWindow does not start on them twice.
std::vector<HWND> OwnedWindows(HWND owner) {
  std::vector<HWND> owned;
  for (HWND h : AllWindows()) {
    Window* w = FindWindowObject(h);
    if (w != nullptr && w->owner == owner && !w->destroying) {
      owned.push_back(h);
    }
  }
  return owned;
}

// Follows parent links only, not owners; the root counts as part of its own subtree.
bool InSubtree(HWND window, HWND root) {
  for (HWND h = window; h != nullptr;) {
    if (h == root) {
      return true;
    }
    Window* w = FindWindowObject(h);
    h = w == nullptr ? nullptr : w->parent;
  }
  return false;
}

void SendDestroyDown(HWND window) {
  SendMessageA(window, WM_DESTROY, 0, 0);
  // The children are listed after the parent has handled WM_DESTROY, so those it created or
  // destroyed there are taken into account.
  for (HWND child : ChildWindows(window)) {
    Window* c = FindWindowObject(child);
    if (c != nullptr) {
      // Set before the child gets its message, so a DestroyWindow call on it from a handler
      // returns FALSE instead of starting a second destruction.
      c->destroying = true;
      SendDestroyDown(child);
    }
  }
}

void FinishDestroyUp(HWND window) {
  // Children finish first, so the parent object still exists while they handle WM_NCDESTROY.
  for (HWND child : ChildWindows(window)) {
    FinishDestroyUp(child);
  }
  Window* w = FindWindowObject(window);
  if (w == nullptr) {
    return;
  }
  SendMessageA(window, WM_NCDESTROY, 0, 0);
  w = FindWindowObject(window);
  if (w == nullptr) {
    return;
  }
  // Matches CreateWindowExA, which attaches a menu to top-level windows only; for a child that
  // argument is its id.
  if (w->parent == nullptr) {
    ReleaseWindowMenu(window);
  }
  ForgetWindowTimers(window);
  ForgetWindowMessages(window);
  CaretWindowGone(window);
  WindowCore& core = Core();
  // DestroyWindow has cleared capture and focus already, but a handler may have set them again,
  // and a refused WM_NCCREATE comes here without passing through DestroyWindow.
  if (core.capture == window) {
    core.capture = nullptr;
  }
  if (core.focus == window) {
    core.focus = nullptr;
    TheWindowBackend().FocusChanged(nullptr);
  }
  // From here FindWindowObject no longer finds the window, though the object may stay in the map.
  // w must not be used after EraseIfUnused.
  w->alive = false;
  TheWindowBackend().WindowDestroyed(window);
  EraseIfUnused(window);
}

// After the active window went away, the owner (or the first visible, enabled
// top-level window) becomes active, as a user would expect.
void ActivateSuccessor(HWND owner) {
  WindowCore& core = Core();
  if (core.active != nullptr && FindWindowObject(core.active) != nullptr) {
    return;
  }
  core.active = nullptr;
  HWND next = nullptr;
  if (owner != nullptr && IsWindowVisible(owner) && IsWindowEnabled(owner)) {
    next = owner;
  } else {
    // A null parent lists the top-level windows in creation order, so the oldest suitable one is
    // chosen.
    for (HWND h : ChildWindows(nullptr)) {
      if (IsWindowVisible(h) && IsWindowEnabled(h)) {
        next = h;
        break;
      }
    }
  }
  // With core.active null, SetActiveWindow has no previous window to send WM_ACTIVATE to.
  TheWindowBackend().ActiveChanged(nullptr);
  if (next != nullptr) {
    SetActiveWindow(next);
  }
}

// A default x also replaces y, and a default width also replaces height. On a 1920 x 1080 screen,
// all defaults give position 240, 135 and size 1440 x 810.
RECT DefaultTopLevelRect(int x, int y, int width, int height) {
  WindowBackend& backend = TheWindowBackend();
  int screenWidth = backend.SystemMetric(SM_CXSCREEN);
  int screenHeight = backend.SystemMetric(SM_CYSCREEN);
  if (x == CW_USEDEFAULT) {
    x = screenWidth / 8;
    y = screenHeight / 8;
  }
  if (width == CW_USEDEFAULT) {
    width = screenWidth * 3 / 4;
    height = screenHeight * 3 / 4;
  }
  return RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
}

}  // namespace

WindowCore& Core() {
  static WindowCore core;
  return core;
}

// A dead window counts as missing even while its object is still in the map.
Window* FindWindowObject(HWND window) {
  if (window == nullptr) {
    return nullptr;
  }
  auto& windows = Core().windows;
  auto it = windows.find(Key(window));
  if (it == windows.end() || !it->second->alive) {
    return nullptr;
  }
  return it->second.get();
}

LRESULT CallProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = FindWindowObject(window);
  if (w == nullptr || w->procedure == nullptr) {
    return 0;
  }
  // The running count keeps the object in the map during the call, even if the handler destroys
  // its own window.
  WNDPROC procedure = w->procedure;
  WindowCore& core = Core();
  ++w->running;
  ++core.handlerDepth;
  LRESULT result = procedure(window, message, wParam, lParam);
  --core.handlerDepth;
  // Looks in the map directly, because FindWindowObject would hide a window that died during the
  // call, and its count must still go down for the object to be erased.
  auto it = core.windows.find(Key(window));
  if (it != core.windows.end()) {
    --it->second->running;
    EraseIfUnused(window);
  }
  return result;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                     LPVOID param) {
  std::shared_ptr<WindowClass> cls = FindClass(className);
  if (cls == nullptr) {
    return nullptr;
  }
  bool child = (style & WS_CHILD) != 0;
  if (child && FindWindowObject(parent) == nullptr) {
    return nullptr;
  }
  HWND handle = AllocateHandle();
  if (handle == nullptr) {
    return nullptr;
  }
  WindowCore& core = Core();
  auto object = std::make_unique<Window>();
  Window* w = object.get();
  w->handle = handle;
  w->sequence = core.nextSequence++;
  w->windowClass = cls;
  w->procedure = cls->procedure;
  // Done before the style is stored, so the client area and the CREATESTRUCTA both reckon with the
  // caption.
  if (!child && (style & WS_POPUP) == 0) {
    style |= WS_CLIPSIBLINGS | WS_CAPTION;
  }
  w->style = style;
  w->exStyle = exStyle;
  w->instance = instance;
  w->extraBytes.assign(static_cast<size_t>(cls->windowExtra), 0);
  if (child) {
    w->parent = parent;
    w->id = static_cast<int>(reinterpret_cast<intptr_t>(menuOrId));
    // Defaults mean 0 for a child, whereas a top-level window takes fractions of the screen.
    if (x == CW_USEDEFAULT) {
      x = y = 0;
    }
    if (width == CW_USEDEFAULT) {
      width = height = 0;
    }
    w->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
  } else {
    // The owner is stored as a top-level window even when the caller passes one of its children.
    w->owner = parent == nullptr ? nullptr : RootOf(parent);
    w->rect = DefaultTopLevelRect(x, y, width, height);
  }
  // The object must be in the map before the backend and the handlers hear of the handle. Moving
  // the unique_ptr does not move the Window, so w stays valid.
  core.windows[Key(handle)] = std::move(object);
  TheWindowBackend().WindowCreated(handle);
  if (!child) {
    AttachWindowMenu(handle, menuOrId, instance, cls->menuName);
  }

  CREATESTRUCTA create{};
  create.lpCreateParams = param;
  create.hInstance = instance;
  create.hMenu = menuOrId;
  create.hwndParent = parent;
  // Handlers see the resolved position and size, not CW_USEDEFAULT.
  create.x = w->rect.left;
  create.y = w->rect.top;
  create.cx = w->rect.right - w->rect.left;
  create.cy = w->rect.bottom - w->rect.top;
  create.style = static_cast<LONG>(style);
  create.lpszName = windowName;
  create.lpszClass = className;
  create.dwExStyle = exStyle;
  // A refusal here skips WM_DESTROY and goes straight to WM_NCDESTROY, while -1 from WM_CREATE
  // below runs the full DestroyWindow.
  if (SendMessageA(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) == 0) {
    if (FindWindowObject(handle) != nullptr) {
      FinishDestroyUp(handle);
    }
    return nullptr;
  }
  if (SendMessageA(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  w = FindWindowObject(handle);
  if (w == nullptr) {
    return nullptr;
  }
  RECT client = ClientRectOf(*w);
  SendMessageA(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  w = FindWindowObject(handle);
  if (w == nullptr) {
    return nullptr;
  }
  RECT area = ClientAreaInWindow(*w);
  SendMessageA(handle, WM_MOVE, 0, MAKELPARAM(w->rect.left + area.left, w->rect.top + area.top));
  w = FindWindowObject(handle);
  if (w == nullptr) {
    return nullptr;
  }
  // Reads the stored style, not the argument, so a change of visibility made by a handler counts.
  if (w->style & WS_VISIBLE) {
    TheWindowBackend().WindowShown(handle, true);
    InvalidateTree(handle);
    if (!child && (style & WS_DISABLED) == 0) {
      SetActiveWindow(handle);
    }
  }
  // Activation sends messages too, so the window may be gone by now.
  return FindWindowObject(handle) != nullptr ? handle : nullptr;
}

BOOL DestroyWindow(HWND window) {
  Window* w = FindWindowObject(window);
  if (w == nullptr || w->destroying) {
    return FALSE;
  }
  // Makes a repeated call from a handler return FALSE. Owner and active state are saved next
  // because w may not survive the messages.
  w->destroying = true;
  HWND owner = w->owner;
  bool wasActive = Core().active == window;
  // Owned windows go completely before this one gets WM_DESTROY.
  for (HWND owned : OwnedWindows(window)) {
    DestroyWindow(owned);
  }
  w = FindWindowObject(window);
  if (w == nullptr) {
    return TRUE;
  }
  WindowCore& core = Core();
  // Focus and capture anywhere in the subtree are dropped without WM_KILLFOCUS or
  // WM_CAPTURECHANGED.
  if (core.focus != nullptr && InSubtree(core.focus, window)) {
    core.focus = nullptr;
    TheWindowBackend().FocusChanged(nullptr);
  }
  if (core.capture != nullptr && InSubtree(core.capture, window)) {
    core.capture = nullptr;
  }
  if (w->style & WS_VISIBLE) {
    if (w->parent != nullptr) {
      // The rectangle is already in the parent's client coordinates, so it needs no conversion.
      RECT uncovered = w->rect;
      InvalidateClient(w->parent, &uncovered, true);
    }
    w->style &= ~WS_VISIBLE;
    TheWindowBackend().WindowShown(window, false);
  }
  SendDestroyDown(window);
  FinishDestroyUp(window);
  if (wasActive || core.active == window) {
    core.active = nullptr;
    ActivateSuccessor(owner);
  }
  return TRUE;
}

BOOL IsWindow(HWND window) { return FindWindowObject(window) != nullptr ? TRUE : FALSE; }

// ---- Read access for the rest of the platform layer -----------------------------------

std::vector<HWND> AllWindows() {
  std::vector<std::pair<uint64_t, HWND>> ordered;
  for (auto& [key, window] : Core().windows) {
    if (window->alive) {
      ordered.emplace_back(window->sequence, window->handle);
    }
  }
  // The map is ordered by handle, and since the counter goes round, that is not creation order.
  std::sort(ordered.begin(), ordered.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<HWND> result;
  result.reserve(ordered.size());
  for (auto& entry : ordered) {
    result.push_back(entry.second);
  }
  return result;
}

std::vector<HWND> ChildWindows(HWND parent) {
  std::vector<HWND> result;
  for (HWND h : AllWindows()) {
    Window* w = FindWindowObject(h);
    // No null check is needed: the list holds live windows and no handler runs inside this loop.
    if (w->parent == parent) {
      result.push_back(h);
    }
  }
  return result;
}

// If children share an id, the one created first is returned.
HWND FindChildWindow(HWND parent, int id) {
  for (HWND h : ChildWindows(parent)) {
    if (FindWindowObject(h)->id == id) {
      return h;
    }
  }
  return nullptr;
}

std::string WindowClassName(HWND window) {
  Window* w = FindWindowObject(window);
  return w == nullptr ? std::string() : w->windowClass->name;
}

std::string StoredWindowText(HWND window) {
  Window* w = FindWindowObject(window);
  return w == nullptr ? std::string() : w->text;
}

int MessageHandlerDepth() { return Core().handlerDepth; }

// Menus and the backend are dealt with while the window objects still exist. nextCounter and
// nextSequence run on, so new handles do not start again from the first values.
void ResetWindowCore() {
  WindowCore& core = Core();
  // No window procedure runs here: the program has ended, its windows just go.
  for (HWND h : AllWindows()) {
    if (FindWindowObject(h)->parent == nullptr) {
      ReleaseWindowMenu(h);
    }
    TheWindowBackend().WindowDestroyed(h);
  }
  core.windows.clear();
  core.classes.clear();
  core.queue.clear();
  core.timers.clear();
  core.registeredMessages.clear();
  core.quitPosted = false;
  core.quitCode = 0;
  core.focus = core.active = core.capture = nullptr;
  core.caret = CaretState{};
  std::memset(core.keyState, 0, sizeof core.keyState);
  core.lastFetched = MSG{};
  core.lastFetchedHasChars = false;
  core.lastFetchedChars.clear();
  core.currentImeText.clear();
  core.handlerDepth = 0;
  core.lastPress = LastPress{};
  core.cursor = nullptr;
  core.imeComposing = false;
  core.nextAtom = 0xC000;
  core.nextThreadTimerId = 1;
  ResetGdiObjects();
}
