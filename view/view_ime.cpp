// The input method: the composition window follows the caret, and a committed
// string goes into the document as one edit.
#include <algorithm>
#include <vector>

#include "view/view_internal.h"
#include "view/view_typing.h"

namespace {

void PlaceComposition(HIMC context, int screenCol) {
  COMPOSITIONFORM form{};
  form.dwStyle = CFS_POINT;
  int64_t x = static_cast<int64_t>(screenCol) * viewState.charWidth;
  int64_t y = static_cast<int64_t>(viewState.caretScreenRow) * viewState.lineHeight;
  form.ptCurrentPos.x = static_cast<LONG>(std::clamp<int64_t>(x, 0, viewState.clientWidth));
  form.ptCurrentPos.y = static_cast<LONG>(std::clamp<int64_t>(y, 0, viewState.clientHeight));
  ImmSetCompositionWindow(context, &form);
}

// Text the document can take as it is: no control bytes (line ends, NUL, tabs
// go through WM_CHAR) and no lead byte without its trail byte.
bool InsertableAsOne(const std::vector<char>& text) {
  size_t i = 0;
  while (i < text.size()) {
    BYTE b = static_cast<BYTE>(text[i]);
    if (b < 0x20) return false;
    if (IsDBCSLeadByte(b)) {
      if (i + 1 >= text.size() || static_cast<BYTE>(text[i + 1]) < 0x20) return false;
      i += 2;
    } else {
      i += 1;
    }
  }
  return !text.empty();
}

}  // namespace

LRESULT OnImeStartComposition(HWND view, WPARAM wParam, LPARAM lParam) {
  HIMC context = ImmGetContext(view);
  if (context) {
    PlaceComposition(context, viewState.caretScreenCol);
    ImmSetCompositionFontA(context, &settings.logFont);
    ImmReleaseContext(view, context);
  }
  return DefWindowProcA(view, WM_IME_STARTCOMPOSITION, wParam, lParam);
}

LRESULT OnImeComposition(HWND view, WPARAM wParam, LPARAM lParam) {
  if (!(lParam & GCS_RESULTSTR) || viewState.wordSelecting || !EnsureViewLines(view))
    return DefWindowProcA(view, WM_IME_COMPOSITION, wParam, lParam);
  HIMC context = ImmGetContext(view);
  if (!context) return DefWindowProcA(view, WM_IME_COMPOSITION, wParam, lParam);
  LONG length = ImmGetCompositionStringA(context, GCS_RESULTSTR, nullptr, 0);
  std::vector<char> result(length > 0 ? static_cast<size_t>(length) : 0);
  if (length > 0) {
    LONG copied = ImmGetCompositionStringA(context, GCS_RESULTSTR, result.data(), length);
    result.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
  }
  // A committed string is one user action: it goes in as one edit, so one undo
  // takes it out again. Anything unusual in it takes the byte-by-byte road.
  bool whole = InsertableAsOne(result) && viewState.pendingLead[0] == 0;
  if (whole && readOnly) {
    Beep();
  } else if (whole) {
    if (!SelectionEmpty()) SendMessageA(view, WM_COMMAND, IDM_EDIT_DELETE, 0);
    TypeText(view, result.data(), static_cast<uint32_t>(result.size()));
    RefreshCaret(view);
    PlaceComposition(context, viewState.caretScreenCol);
  } else {
    if (!SelectionEmpty()) SendMessageA(view, WM_COMMAND, IDM_EDIT_DELETE, 0);
    PlaceComposition(context, viewState.caretScreenCol + std::max<LONG>(length, 0));
  }
  ImmReleaseContext(view, context);
  if (whole) return 0;
  return DefWindowProcA(view, WM_IME_COMPOSITION, wParam, lParam);
}
