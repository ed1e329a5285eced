#include "platform/win32.h"

namespace {
HCURSOR currentCursor = nullptr;
}

HCURSOR LoadCursorA(HINSTANCE, LPCSTR name) {
  // Stock cursors are named by their id; the handle carries the same number.
  return reinterpret_cast<HCURSOR>(reinterpret_cast<ULONG_PTR>(name));
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR previous = currentCursor;
  currentCursor = cursor;
  return previous;
}
