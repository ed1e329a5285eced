// The view's find next, find previous and replace next commands, and replace
// all on top of them.
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "shared/shell_handles.h"
#include "document/document.h"
#include "files/document_state.h"
#include "files/wait_cursor.h"
#include "resources/resource.h"
#include "search/regex_search.h"
#include "search/search.h"
#include "view/view.h"

namespace {

// While replace all runs, every replacement joins its one edit group, so that
// one undo step takes the whole replace all back.
int replaceAllGroup = 0;

void ShowPosition() {
  const LineNode* line = viewState.caretLine;
  ShowCaretPosition(LineDisplayWidth(line, viewState.caretCol), viewState.caretLineNo,
                    CharCodeAt(line, viewState.caretCol));
}

void SetDesiredColumn() { viewState.desiredColumn = LineDisplayWidth(viewState.caretLine, viewState.caretCol); }

// atSelection: replace next, which takes an empty match at the caret.
int Find(bool forward, bool atSelection) {
  if (RegexSearchOn()) return forward ? RegexFindForward(atSelection) : RegexFindBackward();
  return forward ? FindForward() : FindBackward();
}

LRESULT FindCommand(HWND view, bool forward, bool atSelection = false) {
  if (viewState.caretLine == nullptr) return 0;
  TextRange old;
  NormalizeRange(&old, viewState.caretCol, viewState.caretLineNo, viewState.anchorCol, viewState.anchorLineNo);
  int n = Find(forward, atSelection);
  if (n > 0) {
    if (view != nullptr) SendMessageA(view, VM_SCROLLCARET, forward ? n : 0, forward ? 0 : n);
    SetDesiredColumn();
    if (view != nullptr) InvalidateRows(view, viewState.caretLineNo, viewState.caretLineNo);
    ShowPosition();
  } else if (viewState.anchorCol != viewState.caretCol || viewState.anchorLineNo != viewState.caretLineNo) {
    viewState.anchorCol = viewState.caretCol;
    viewState.anchorLineNo = viewState.caretLineNo;
  }
  if (view != nullptr) {
    InvalidateRows(view, old.startLineNo, old.endLineNo);
    UpdateWindow(view);
    RefreshCaret(view);
  }
  return n;
}

// The steps after the caret's line changed: scroll, repaint, mark and report
// the caret at display column `column` before a character of code `code`.
void AfterReplaceAt(HWND view, int column, unsigned short code) {
  if (view != nullptr) SendMessageA(view, VM_SCROLLCARET, 0, 0);
  viewState.desiredColumn = column;
  if (view != nullptr) {
    InvalidateRows(view, viewState.caretLineNo, viewState.caretLineNo);
    if (viewState.hScroll.nMax != document.widestLine) SendMessageA(view, VM_FITSCROLL, 0, 0);
  }
  MarkDocumentModified();
  ShowCaretPosition(column, viewState.caretLineNo, code);
  if (view != nullptr) RefreshCaret(view);
}

}  // namespace

void AfterReplace(HWND view) {
  const LineNode* line = viewState.caretLine;
  AfterReplaceAt(view, LineDisplayWidth(line, viewState.caretCol), CharCodeAt(line, viewState.caretCol));
}

LRESULT FindNextCommand(HWND view) { return FindCommand(view, true); }

LRESULT FindPrevCommand(HWND view) { return FindCommand(view, false); }

LRESULT ReplaceNextCommand(HWND view) {
  if (readOnly || viewState.caretLine == nullptr) return 0;
  if (viewState.anchorLineNo == viewState.caretLineNo && viewState.caretCol > viewState.anchorCol) {
    std::swap(viewState.caretCol, viewState.anchorCol);
  }
  bool regex = RegexSearchOn();
  if (regex && !RegexReady(mainWindow, true)) return 0;
  LRESULT n = regex ? FindCommand(view, true, true) : FindNextCommand(view);
  if (n <= 0) return n;
  std::string expanded;
  if (regex && !RegexReplacementOfFound(&expanded)) return 0;
  int group = replaceAllGroup != 0 ? replaceAllGroup : NextEditGroup();
  LineNode* line = viewState.caretLine;
  // An empty match has nothing to delete.
  if (viewState.anchorCol != viewState.caretCol &&
      !DeleteChars(line, viewState.anchorCol, viewState.caretCol, viewState.caretLineNo, group)) {
    // Nothing changed: the match stays selected and nothing was replaced.
    return 0;
  }
  viewState.caretCol = viewState.anchorCol;
  int rn = 0;
  const char* r = regex ? nullptr : GetReplaceText(&rn);
  if (regex && !expanded.empty()) {
    r = expanded.c_str();
    rn = CountChars(r, static_cast<uint32_t>(expanded.size()));
  }
  bool inserted = true;
  if (r != nullptr) {
    uint32_t length = regex ? static_cast<uint32_t>(expanded.size())
                            : static_cast<uint32_t>(strnlen(r, SEARCH_TEXT_SIZE - 1));
    inserted = InsertChars(line, viewState.caretCol, r, length, viewState.caretLineNo, group) != 0;
    if (inserted) {
      viewState.caretCol += rn;
      viewState.anchorCol = viewState.caretCol;
    } else {
      rn = 0;  // the match is gone, the replacement is not there: caret at the gap
    }
  }
  if (searchState.limitActive && viewState.caretLineNo == searchState.limitEndLineNo) {
    searchState.limitEndCol += rn - static_cast<int>(n);
  }
  AfterReplace(view);
  return inserted ? n : 0;
}

int ReplaceEvery(HWND view) {
  if (viewState.caretLine == nullptr) return 0;
  WaitCursor busy;
  int count = 0;
  replaceAllGroup = NextEditGroup();
  if (ReplacementPairsWithWhatFollows()) {
    // Each replacement changes how the text after it reads: one at a time.
    while (ReplaceNextCommand(view) > 0) ++count;
  } else if (!readOnly) {
    if (viewState.anchorLineNo == viewState.caretLineNo && viewState.caretCol > viewState.anchorCol) {
      std::swap(viewState.caretCol, viewState.anchorCol);
    }
    TextRange old;
    NormalizeRange(&old, viewState.caretCol, viewState.caretLineNo, viewState.anchorCol, viewState.anchorLineNo);
    const int firstLineNo = viewState.caretLineNo;
    uint32_t caretByte = 0;
    count = ReplaceInLines(replaceAllGroup, &caretByte);
    if (count > 0) {
      if (view != nullptr) InvalidateRows(view, firstLineNo, viewState.caretLineNo);
      const LineNode* line = viewState.caretLine;
      AfterReplaceAt(view, LineDisplayWidth(line, viewState.caretCol), CharCodeAtByte(line, caretByte));
    } else if (view != nullptr) {
      InvalidateRows(view, old.startLineNo, old.endLineNo);
      UpdateWindow(view);
      RefreshCaret(view);
    }
  }
  replaceAllGroup = 0;
  return count;
}

void ReplaceAll(HWND owner) {
  // A bad pattern is told before anything moves.
  if (RegexSearchOn() && searchState.findWhat[0] != '\0' && !RegexReady(owner, true)) return;
  TextRange range;
  NormalizeRange(&range, viewState.caretCol, viewState.caretLineNo, viewState.anchorCol, viewState.anchorLineNo);
  HWND view = viewWindow;
  if (range.startLineNo == range.endLineNo) {
    if (view != nullptr) SendMessageA(view, VM_GOTOLINE, 0, 0);
    viewState.caretLine = document.firstLine;
    viewState.caretLineNo = 0;
    viewState.caretCol = 0;
  } else {
    if (view != nullptr) SendMessageA(view, VM_GOTOLINE, range.startCol + 1, range.startLineNo + 1);
    // The column clamp of VM_GOTOLINE stops short of a line's end: the work
    // starts exactly at the selection's start.
    viewState.caretLine = LineAt(range.startLineNo);
    viewState.caretLineNo = range.startLineNo;
    viewState.caretCol = range.startCol;
    searchState.limitActive = 1;
    searchState.limitEndLineNo = range.endLineNo;
    searchState.limitEndCol = range.endCol;
  }
  viewState.anchorCol = viewState.caretCol;
  viewState.anchorLineNo = viewState.caretLineNo;
  if (viewState.caretLine != nullptr) {
    if (view != nullptr) {
      SendMessageA(view, VM_SCROLLCARET, 0, 0);
      RefreshCaret(view);
    }
    // VM_GOTOLINE reported its own place; when nothing is replaced, this one stays.
    SetDesiredColumn();
    ShowPosition();
  }
  int count = RegexSearchOn() ? RegexReplaceEvery(view) : ReplaceEvery(view);
  searchState.limitActive = 0;
  if (count < 0) return;
  char format[64] = "";
  LoadStringA(appInstance, IDS_REPLACED_COUNT, format, sizeof format);
  char text[324];
  std::snprintf(text, sizeof text, format, count);
  MessageBoxA(owner, text, "ruvo", MB_OK | MB_ICONINFORMATION);
}
