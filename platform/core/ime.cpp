// Input contexts: one per window, named by the window's handle value.
#include <algorithm>
#include <cstring>

#include "platform/core/window_core.h"

namespace {

// Answers the input method calls from state kept in the window itself. A context is the window's
// handle cast to another type, so nothing is allocated or freed for it, and each call that takes
// one looks the window up again or compares handles. Setters store the value in the window's ime
// state first and then tell the backend; the string query reads the text stored there.
Window* WindowOfContext(HIMC context) { return FindWindowObject(reinterpret_cast<HWND>(context)); }

HWND HandleOfContext(HIMC context) { return reinterpret_cast<HWND>(context); }

}  // namespace

HIMC ImmGetContext(HWND window) {
  if (FindWindowObject(window) == nullptr || !TheWindowBackend().HasInputMethod()) {
    return nullptr;
  }
  return reinterpret_cast<HIMC>(window);
}

BOOL ImmReleaseContext(HWND window, HIMC context) {
  return FindWindowObject(window) != nullptr && HandleOfContext(context) == window ? TRUE : FALSE;
}

BOOL ImmGetOpenStatus(HIMC context) {
  Window* w = WindowOfContext(context);
  return w != nullptr && w->ime.open ? TRUE : FALSE;
}

BOOL ImmSetOpenStatus(HIMC context, BOOL open) {
  Window* w = WindowOfContext(context);
  if (w == nullptr) {
    return FALSE;
  }
  w->ime.open = open != FALSE;
  TheWindowBackend().ImeOpenChanged(HandleOfContext(context), w->ime.open);
  return TRUE;
}

BOOL ImmSetCompositionWindow(HIMC context, LPCOMPOSITIONFORM form) {
  Window* w = WindowOfContext(context);
  if (w == nullptr || form == nullptr) {
    return FALSE;
  }
  w->ime.form = *form;
  TheWindowBackend().ImeCompositionPlaced(HandleOfContext(context), form->ptCurrentPos,
                                          w->ime.hasFont ? &w->ime.font : nullptr);
  return TRUE;
}

BOOL ImmSetCompositionFontA(HIMC context, LPLOGFONTA font) {
  Window* w = WindowOfContext(context);
  if (w == nullptr || font == nullptr) {
    return FALSE;
  }
  w->ime.font = *font;
  w->ime.hasFont = true;
  // A new font goes out with the position stored last, so font and position can be set in either
  // order.
  TheWindowBackend().ImeCompositionPlaced(HandleOfContext(context), w->ime.form.ptCurrentPos, &w->ime.font);
  return TRUE;
}

LONG ImmGetCompositionStringA(HIMC context, DWORD index, LPVOID buffer, DWORD size) {
  Window* w = WindowOfContext(context);
  if (w == nullptr) {
    return IMM_ERROR_GENERAL;
  }
  const std::string* text = nullptr;
  if (index == GCS_RESULTSTR) {
    text = &w->ime.result;
  } else if (index == GCS_COMPSTR) {
    text = &w->ime.composition;
  } else {
    return IMM_ERROR_GENERAL;
  }
  // Without a buffer the answer is the length in bytes, so a caller can ask for the size first.
  if (buffer == nullptr || size == 0) {
    return static_cast<LONG>(text->size());
  }
  size_t n = std::min<size_t>(text->size(), size);
  // No terminator is written; the return value is the only length. A 6-byte text and a 4-byte
  // buffer copy and return 4.
  std::memcpy(buffer, text->data(), n);
  return static_cast<LONG>(n);
}
