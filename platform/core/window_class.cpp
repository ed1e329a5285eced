/*
 * Keeps the list of window classes in Core() and finds them by name or atom. FindClass is the
 * shared lookup: RegisterClassExA uses it to refuse a name already taken, UnregisterClassA and
 * GetClassInfoExA to reach the entry. Windows hold their own shared_ptr to the class, so the
 * object outlives its removal from the list as long as one still refers to it.
 */
#include <cstring>

#include "platform/core/window_core.h"

namespace {

char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Class names compare without regard to the case of ASCII letters. Trail bytes of
// double-byte characters are compared as they are.
bool SameClassName(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) {
    return false;
  }
  bool trail = false;
  for (size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(a[i]);
    // A trail byte can have the value of an ASCII letter: 0x83 0x61 and 0x83 0x41 are different
    // characters, and folding would make them equal.
    if (trail) {
      trail = false;
      if (a[i] != b[i]) {
        return false;
      }
      continue;
    }
    if (FoldAscii(a[i]) != FoldAscii(b[i])) {
      return false;
    }
    // Testing a alone is enough, since bytes from 0x81 up are not folded and so are identical in b
    // here.
    trail = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
  }
  return true;
}

}  // namespace

std::shared_ptr<WindowClass> FindClass(LPCSTR name) {
  if (name == nullptr) {
    return nullptr;
  }
  for (auto& cls : Core().classes) {
    // An atom is a small number in place of a pointer, so this test must come before the name is
    // read as a string.
    if (IS_INTRESOURCE(name) ? cls->atom == LOWORD(name) : SameClassName(cls->name, name)) {
      return cls;
    }
  }
  return nullptr;
}

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
  if (windowClass == nullptr || windowClass->lpszClassName == nullptr ||
      IS_INTRESOURCE(windowClass->lpszClassName) || windowClass->lpfnWndProc == nullptr ||
      FindClass(windowClass->lpszClassName) != nullptr) {
    return 0;
  }
  auto cls = std::make_shared<WindowClass>();
  cls->name = windowClass->lpszClassName;
  cls->atom = Core().nextAtom++;
  cls->style = windowClass->style;
  cls->procedure = windowClass->lpfnWndProc;
  // Negative sizes become 0; CreateWindowExA casts windowExtra to size_t, where -1 would be a huge
  // allocation.
  cls->classExtra = windowClass->cbClsExtra > 0 ? windowClass->cbClsExtra : 0;
  cls->windowExtra = windowClass->cbWndExtra > 0 ? windowClass->cbWndExtra : 0;
  cls->instance = windowClass->hInstance;
  cls->icon = windowClass->hIcon;
  cls->smallIcon = windowClass->hIconSm;
  cls->cursor = windowClass->hCursor;
  cls->background = windowClass->hbrBackground;
  if (windowClass->lpszMenuName != nullptr && !IS_INTRESOURCE(windowClass->lpszMenuName)) {
    cls->menuNameText = windowClass->lpszMenuName;
    // Points into this same object, so a WindowClass must be shared, not copied by value.
    cls->menuName = cls->menuNameText.c_str();
  } else {
    cls->menuName = windowClass->lpszMenuName;
  }
  Core().classes.push_back(cls);
  return cls->atom;
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
  auto cls = FindClass(className);
  if (cls == nullptr) {
    return FALSE;
  }
  // A class in use by a window stays.
  for (auto& [handle, window] : Core().windows) {
    // Windows already marked dead do not hold the class back, even if their object still waits for
    // a running procedure.
    if (window->alive && window->windowClass == cls) {
      return FALSE;
    }
  }
  auto& classes = Core().classes;
  for (auto it = classes.begin(); it != classes.end(); ++it) {
    if (*it == cls) {
      classes.erase(it);
      break;
    }
  }
  return TRUE;
}

BOOL GetClassInfoExA(HINSTANCE, LPCSTR className, LPWNDCLASSEXA windowClass) {
  auto cls = FindClass(className);
  if (cls == nullptr || windowClass == nullptr) {
    return FALSE;
  }
  windowClass->style = cls->style;
  windowClass->lpfnWndProc = cls->procedure;
  windowClass->cbClsExtra = cls->classExtra;
  windowClass->cbWndExtra = cls->windowExtra;
  windowClass->hInstance = cls->instance;
  windowClass->hIcon = cls->icon;
  windowClass->hCursor = cls->cursor;
  windowClass->hbrBackground = cls->background;
  windowClass->lpszMenuName = cls->menuName;
  windowClass->lpszClassName = cls->name.c_str();
  windowClass->hIconSm = cls->smallIcon;
  return TRUE;
}

int GetClassNameA(HWND window, LPSTR buffer, int maxCount) {
  Window* w = FindWindowObject(window);
  if (w == nullptr || buffer == nullptr || maxCount <= 0) {
    return 0;
  }
  size_t n = w->windowClass->name.size();
  // Leaves room for the terminator: "Button" with maxCount 4 gives "But" and returns 3.
  if (n > static_cast<size_t>(maxCount - 1)) {
    n = static_cast<size_t>(maxCount - 1);
  }
  std::memcpy(buffer, w->windowClass->name.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}
