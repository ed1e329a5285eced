/*
 * Reads and changes a window's attributes: its long values, text, relatives, visibility and
 * enabled state. The public functions look the handle up first and answer 0, null or FALSE for an
 * unknown one. Visible and disabled are bits of the style, which is changed before the backend is
 * told. Sent messages run window procedures that may destroy the window, so ShowWindow looks its
 * object up again after WM_SHOWWINDOW before touching it.
 */
#include <cstring>

#include "platform/core/window_core.h"
#include "platform/core/window_objects.h"

namespace {

bool ReadExtra(const Window& w, int index, void* value, size_t size) {
  // The whole value must fit: 8 bytes at index 4 need at least 12 extra bytes. The copy goes
  // through memcpy, so the index need not be aligned.
  if (index < 0 || static_cast<size_t>(index) + size > w.extraBytes.size()) {
    return false;
  }
  std::memcpy(value, w.extraBytes.data() + index, size);
  return true;
}

bool WriteExtra(Window& w, int index, const void* value, size_t size) {
  // A value that would not fit is refused whole; nothing is written in part.
  if (index < 0 || static_cast<size_t>(index) + size > w.extraBytes.size()) {
    return false;
  }
  std::memcpy(w.extraBytes.data() + index, value, size);
  return true;
}

// Named attributes have negative indexes; any other index is an offset into the extra bytes. A
// result of 0 may be a stored zero or an index out of range.
LONG_PTR ReadLong(Window& w, int index, bool pointerSized) {
  switch (index) {
    case GWL_STYLE:
      return static_cast<LONG>(w.style);
    case GWL_EXSTYLE:
      return static_cast<LONG>(w.exStyle);
    case GWL_ID:
      return w.id;
    case GWL_USERDATA:
      return w.userData;
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(w.procedure);
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(w.instance);
    case GWLP_HWNDPARENT:
      // One index serves both relations: the parent if there is one, otherwise the owner.
      return reinterpret_cast<LONG_PTR>(w.parent != nullptr ? w.parent : w.owner);
    default:
      break;
  }
  if (pointerSized) {
    LONG_PTR value = 0;
    return ReadExtra(w, index, &value, sizeof value) ? value : 0;
  }
  LONG value = 0;
  return ReadExtra(w, index, &value, sizeof value) ? value : 0;
}

LONG_PTR WriteLong(HWND window, int index, LONG_PTR value, bool pointerSized) {
  Window* w = FindWindowObject(window);
  if (w == nullptr) {
    return 0;
  }
  // Read before the change, since the old value is the result.
  LONG_PTR previous = ReadLong(*w, index, pointerSized);
  switch (index) {
    case GWL_STYLE: {
      bool wasVisible = (w->style & WS_VISIBLE) != 0;
      // The style can alter the client area, so its old size is taken first and compared after the
      // change.
      RECT before = ClientRectOf(*w);
      w->style = static_cast<DWORD>(value);
      // The backend hears only of a real flip of WS_VISIBLE. Unlike ShowWindow, this path sends no
      // WM_SHOWWINDOW.
      if (wasVisible != ((w->style & WS_VISIBLE) != 0)) {
        TheWindowBackend().WindowShown(window, !wasVisible);
      }
      ClientSizeMayHaveChanged(window, before.right, before.bottom);
      return previous;
    }
    case GWL_EXSTYLE: {
      RECT before = ClientRectOf(*w);
      w->exStyle = static_cast<DWORD>(value);
      ClientSizeMayHaveChanged(window, before.right, before.bottom);
      return previous;
    }
    case GWL_ID:
      w->id = static_cast<int>(value);
      return previous;
    case GWL_USERDATA:
      w->userData = value;
      return previous;
    case GWLP_WNDPROC:
      // Zero is ignored, so a window cannot lose its procedure this way.
      if (value != 0) {
        w->procedure = reinterpret_cast<WNDPROC>(value);
      }
      return previous;
    case GWLP_HINSTANCE:
      w->instance = reinterpret_cast<HINSTANCE>(value);
      return previous;
    case GWLP_HWNDPARENT:
      // Only a window without a parent gets a new owner; for a child the value is ignored.
      if (w->parent == nullptr) {
        w->owner = reinterpret_cast<HWND>(value);
      }
      return previous;
    default:
      break;
  }
  if (pointerSized) {
    return WriteExtra(*w, index, &value, sizeof value) ? previous : 0;
  }
  // Narrowed first, so that only the LONG's own bytes are written and the extra bytes after it
  // stay intact.
  LONG narrow = static_cast<LONG>(value);
  return WriteExtra(*w, index, &narrow, sizeof narrow) ? previous : 0;
}

// Starts with the window itself: one hidden window anywhere up the parent chain makes the answer
// false.
bool AncestorsVisible(const Window* w) {
  while (w != nullptr) {
    if ((w->style & WS_VISIBLE) == 0) {
      return false;
    }
    w = FindWindowObject(w->parent);
  }
  return true;
}

// The other commands, such as SW_SHOWNOACTIVATE and SW_MINIMIZE, leave the active window alone.
bool ActivatingShow(int command) {
  switch (command) {
    case SW_SHOWNORMAL:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMAXIMIZED:
    case SW_SHOW:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Follows parents only, never owners, so an owned pop-up is its own root.
HWND RootOf(HWND window) {
  Window* w = FindWindowObject(window);
  while (w != nullptr && w->parent != nullptr) {
    window = w->parent;
    w = FindWindowObject(window);
  }
  return w == nullptr ? nullptr : window;
}

HWND GetParent(HWND window) {
  Window* w = FindWindowObject(window);
  if (w == nullptr) {
    return nullptr;
  }
  // The style decides: a child gives its parent, a pop-up its owner, and a window with neither
  // style null, even if it has an owner.
  if (w->style & WS_CHILD) {
    return w->parent;
  }
  return (w->style & WS_POPUP) ? w->owner : nullptr;
}

// Finds a parent at any depth; a window is not its own child.
BOOL IsChild(HWND parent, HWND window) {
  Window* w = FindWindowObject(window);
  while (w != nullptr && w->parent != nullptr) {
    if (w->parent == parent) {
      return TRUE;
    }
    w = FindWindowObject(w->parent);
  }
  return FALSE;
}

HWND GetWindow(HWND window, UINT relation) {
  Window* w = FindWindowObject(window);
  if (w == nullptr) {
    return nullptr;
  }
  if (relation == GW_OWNER) {
    return w->owner;
  }
  if (relation == GW_CHILD) {
    std::vector<HWND> children = ChildWindows(window);
    return children.empty() ? nullptr : children.front();
  }
  // The siblings are the parent's children, this window included; first, last, next and previous
  // go by the order of that list.
  std::vector<HWND> siblings = ChildWindows(w->parent);
  size_t at = 0;
  while (at < siblings.size() && siblings[at] != window) {
    ++at;
  }
  switch (relation) {
    case GW_HWNDFIRST:
      return siblings.front();
    case GW_HWNDLAST:
      return siblings.back();
    case GW_HWNDNEXT:
      return at + 1 < siblings.size() ? siblings[at + 1] : nullptr;
    case GW_HWNDPREV:
      return at > 0 ? siblings[at - 1] : nullptr;
    default:
      return nullptr;
  }
}

HWND GetAncestor(HWND window, UINT relation) {
  Window* w = FindWindowObject(window);
  if (w == nullptr) {
    return nullptr;
  }
  switch (relation) {
    case GA_PARENT:
      return w->parent;
    case GA_ROOT:
      return RootOf(window);
    case GA_ROOTOWNER: {
      HWND root = RootOf(window);
      // Climbs from owner to owner: a pop-up owned by a pop-up of the main window gives the main
      // window.
      for (Window* r = FindWindowObject(root); r != nullptr && r->owner != nullptr;
           r = FindWindowObject(root)) {
        root = r->owner;
      }
      return root;
    }
    default:
      return nullptr;
  }
}

LONG GetWindowLongA(HWND window, int index) {
  Window* w = FindWindowObject(window);
  return w == nullptr ? 0 : static_cast<LONG>(ReadLong(*w, index, false));
}

LONG SetWindowLongA(HWND window, int index, LONG value) {
  return static_cast<LONG>(WriteLong(window, index, value, false));
}

LONG_PTR GetWindowLongPtrA(HWND window, int index) {
  Window* w = FindWindowObject(window);
  return w == nullptr ? 0 : ReadLong(*w, index, true);
}

LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
  return WriteLong(window, index, value, true);
}

BOOL SetWindowTextA(HWND window, LPCSTR text) {
  if (FindWindowObject(window) == nullptr) {
    return FALSE;
  }
  // The text goes through the window's procedure, so a control can keep or show it in its own way.
  return SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0 ? TRUE : FALSE;
}

int GetWindowTextA(HWND window, LPSTR buffer, int maxCount) {
  if (buffer == nullptr || maxCount <= 0 || FindWindowObject(window) == nullptr) {
    return 0;
  }
  // Emptied first, so the buffer is a valid string even if the procedure writes nothing.
  buffer[0] = '\0';
  return static_cast<int>(SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(maxCount),
                                       reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND window) {
  if (FindWindowObject(window) == nullptr) {
    return 0;
  }
  return static_cast<int>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
}

BOOL IsWindowVisible(HWND window) {
  Window* w = FindWindowObject(window);
  return w != nullptr && AncestorsVisible(w) ? TRUE : FALSE;
}

BOOL ShowWindow(HWND window, int showCommand) {
  Window* w = FindWindowObject(window);
  if (w == nullptr) {
    return FALSE;
  }
  // The result tells whether the window was visible before, not whether the call succeeded.
  bool wasVisible = (w->style & WS_VISIBLE) != 0;
  WindowCore& core = Core();
  if (showCommand == SW_HIDE) {
    if (!wasVisible) {
      return FALSE;
    }
    SendMessageA(window, WM_SHOWWINDOW, FALSE, 0);
    w = FindWindowObject(window);
    if (w == nullptr) {
      return TRUE;
    }
    w->style &= ~WS_VISIBLE;
    TheWindowBackend().WindowShown(window, false);
    // A hidden child leaves a gap its parent must repaint; a hidden top-level window may have to
    // hand on the activation instead.
    if (w->parent != nullptr) {
      RECT uncovered = w->rect;
      InvalidateClient(w->parent, &uncovered, true);
    } else if (core.active == window) {
      // The owner takes over, as when the window is destroyed.
      HWND owner = w->owner;
      core.active = nullptr;
      TheWindowBackend().ActiveChanged(nullptr);
      if (owner != nullptr && IsWindowVisible(owner) && IsWindowEnabled(owner)) {
        SetActiveWindow(owner);
      }
    }
    return TRUE;
  }
  bool minimize = showCommand == SW_SHOWMINIMIZED || showCommand == SW_MINIMIZE ||
                  showCommand == SW_SHOWMINNOACTIVE || showCommand == SW_FORCEMINIMIZE;
  bool maximize = showCommand == SW_SHOWMAXIMIZED;
  if (!wasVisible) {
    // Sent while the style bit is still clear, so during the message the window counts as hidden.
    SendMessageA(window, WM_SHOWWINDOW, TRUE, 0);
    w = FindWindowObject(window);
    if (w == nullptr) {
      return FALSE;
    }
    w->style |= WS_VISIBLE;
    TheWindowBackend().WindowShown(window, true);
    InvalidateTree(window);
  }
  // Minimizing, maximizing and activating apply to windows without a parent; for a child only the
  // visibility changes.
  if (w->parent == nullptr) {
    if (minimize) {
      w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
    } else if (maximize && (w->style & WS_MAXIMIZE) == 0) {
      w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
      WindowBackend& backend = TheWindowBackend();
      // Maximizing covers the full screen size the backend reports.
      MoveWindow(window, 0, 0, backend.SystemMetric(SM_CXSCREEN), backend.SystemMetric(SM_CYSCREEN),
                 TRUE);
    } else if (showCommand == SW_RESTORE || showCommand == SW_SHOWNORMAL) {
      w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    }
    if (ActivatingShow(showCommand) && IsWindowEnabled(window)) {
      SetActiveWindow(window);
    }
  }
  return wasVisible ? TRUE : FALSE;
}

BOOL EnableWindow(HWND window, BOOL enable) {
  Window* w = FindWindowObject(window);
  if (w == nullptr) {
    return FALSE;
  }
  bool wasDisabled = (w->style & WS_DISABLED) != 0;
  // Nothing to do when the state already fits: a disabled window with enable FALSE compares true
  // with true, and no WM_ENABLE is sent.
  if (wasDisabled == !enable) {
    return wasDisabled ? TRUE : FALSE;
  }
  if (enable) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
    WindowCore& core = Core();
    // Keys must not go on reaching a disabled window, so the focus is dropped if the window or one
    // of its descendants has it.
    if (core.focus == window || (core.focus != nullptr && IsChild(window, core.focus))) {
      SetFocus(nullptr);
    }
    if (core.capture == window) {
      core.capture = nullptr;
    }
  }
  TheWindowBackend().WindowEnabled(window, enable != FALSE);
  // Sent last, when the new state is in place; a control can end what it was doing, as the up-down
  // control lets go of its held button.
  SendMessageA(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window) {
  Window* w = FindWindowObject(window);
  // Looks at the window's own bit only; a disabled parent does not count.
  return w != nullptr && (w->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}
