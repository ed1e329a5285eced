// WM_CHAR: typing, BackSpace, Tab with block indent, Enter with auto-indent,
// Ctrl+Enter and Esc.
#include <algorithm>

#include "document/line_places.h"
#include "view/view_internal.h"
#include "view/view_typing.h"

namespace {

// Steps left and then deletes what lies right of the caret, so DeleteCommand does the removal and
// the repaint. At the document's start no step is possible, and the delete would take the
// character after the caret instead.
void BackSpace(HWND view) {
  if (!SelectionEmpty()) {
    SendMessageA(view, WM_COMMAND, IDM_EDIT_DELETE, 0);
  } else if (viewState.caretLineNo == 0 && viewState.caretCol == 0) {
    Beep();
  } else {
    viewState.noWordMove = 1;
    SendMessageA(view, WM_KEYDOWN, VK_LEFT, 1);
    viewState.noWordMove = 0;
    SendMessageA(view, WM_COMMAND, IDM_EDIT_DELETE, 0);
  }
}

// Indents (or with Shift unindents) the whole lines of a selection over several
// lines by one tab, as one edit group.
void BlockIndent(HWND view, const TextRange& range) {
  const int oldCol = viewState.caretCol;
  const int oldLineNo = viewState.caretLineNo;
  int e = range.endLineNo;
  if (viewState.caretLineNo == e) {
    if (viewState.caretCol > 0) {
      if (viewState.caretLine->next) {
        viewState.caretLine = viewState.caretLine->next;
        viewState.caretLineNo += 1;
        viewState.caretCol = 0;
      } else {
        // No line follows, so the end stays on the last line. The edit can change that line's
        // length, so this column is set again after the loop.
        viewState.caretCol = viewState.caretLine->charCount;
      }
      e += 1;
    }
    viewState.anchorCol = 0;
  } else {
    if (viewState.anchorCol > 0) {
      if (viewState.anchorLineNo < document.lineCount - 1) {
        viewState.anchorLineNo += 1;
        viewState.anchorCol = 0;
      } else {
        viewState.anchorCol = document.lastLine->charCount;
      }
      e += 1;
    }
    viewState.caretCol = 0;
  }

  LineNode* line =
      StepLines(viewState.caretLine, range.startLineNo - viewState.caretLineNo, nullptr);
  int g = NextEditGroup();
  const bool unindent = KeyHeld(VK_SHIFT);
  for (int n = range.startLineNo; n < e && line; ++n, line = line->next) {
    if (unindent) {
      if (line->text[0] == '\t') {
        DeleteChars(line, 0, 1, n, g);
        MarkDocumentModified();
      }
    } else if (line->byteLength != 0) {
      InsertChars(line, 0, "\t", 1, n, g);
      MarkDocumentModified();
    }
  }
  if (!unindent && viewState.hScroll.nMax != document.widestLine)
    SendMessageA(view, VM_FITSCROLL, 0, 0);

  if (viewState.caretCol > 0)
    viewState.caretCol = viewState.caretLine->charCount;
  else if (viewState.anchorCol > 0)
    viewState.anchorCol = document.lastLine->charCount;

  SendMessageA(view, VM_SCROLLCARET, 0, 0);
  viewState.desiredColumn =
      viewState.caretLine == document.lastLine ? viewState.caretScreenCol + viewState.leftColumn : 0;

  const int lh = viewState.lineHeight;
  int64_t top = std::max<int64_t>(static_cast<int64_t>(range.startLineNo) - viewState.topLineNo, 0);
  int64_t bottom = std::min<int64_t>(static_cast<int64_t>(e) - viewState.topLineNo, viewState.pageLines);
  if (top < bottom) {
    RECT rows = {0, static_cast<LONG>(top * lh), viewState.clientWidth, static_cast<LONG>(bottom * lh)};
    InvalidateRect(view, &rows, TRUE);
  }
  UpdateWindow(view);
  if (viewState.caretCol != oldCol || viewState.caretLineNo != oldLineNo) ReportPosition();
}

// Selects the caret's line up to the start of the next and lets DeleteCommand remove it. On the
// last line only the text goes; if there is none, the selection is empty too and DeleteCommand
// beeps.
void LineFeed(HWND view) {
  if (!SelectionEmpty()) return;
  viewState.caretCol = 0;
  if (viewState.caretLine->next) {
    viewState.anchorCol = 0;
    viewState.anchorLineNo = viewState.caretLineNo + 1;
  } else {
    viewState.anchorCol = viewState.caretLine->charCount;
  }
  SendMessageA(view, WM_COMMAND, IDM_EDIT_DELETE, 0);
}

// Plain Enter moves to the new lower line. Shift+Enter splits at column 0 instead, so an empty
// line opens above the text and the caret stays on it; with a selection it does nothing.
void Enter(HWND view) {
  const bool shifted = KeyHeld(VK_SHIFT);
  int oldCol = viewState.caretCol;
  if (SelectionEmpty()) {
    SendMessageA(view, VM_SCROLLCARET, 0, 0);
    if (shifted) {
      oldCol = viewState.caretCol;
      viewState.caretCol = viewState.anchorCol = 0;
    }
  } else {
    if (shifted) return;
    SendMessageA(view, WM_COMMAND, IDM_EDIT_DELETE, 0);
  }
  int g = NextEditGroup();
  LineNode* line = viewState.caretLine;
  // Without the split there is no new line to work on.
  if (!SplitAtChar(line, viewState.caretCol, viewState.caretLineNo, g)) return;
  LineNode* next = line->next;
  const int screenRow = viewState.caretScreenRow;

  if (settings.autoIndent) {
    if (shifted) {
      uint32_t bytes = 0;
      // The upper line is empty now, so the indent is copied up from next, but no further than the
      // old caret column: with 4 blanks and the caret at 2, 2 blanks go in and the caret ends at
      // 2.
      int k = LeadingBlanks(next->text, &bytes);
      if (k > oldCol) bytes = CharsToBytes(next->text, oldCol);
      if (bytes > 0) InsertChars(line, 0, next->text, bytes, viewState.caretLineNo, g);
      viewState.caretCol = std::min(std::min(k, oldCol), line->charCount);
    } else {
      uint32_t bytes = 0;
      // Only the blanks left of the split count. With 4 blanks and the caret at 2, each half has
      // 2; copying the upper 2 down gives the lower line its 4 again, with the caret at 2.
      int k = LeadingBlanks(line->text, &bytes);
      if (bytes > 0) InsertChars(next, 0, line->text, bytes, viewState.caretLineNo + 1, g);
      viewState.caretLine = next;
      viewState.caretLineNo += 1;
      viewState.caretCol = std::min(k, next->charCount);
    }
  } else if (!shifted) {
    viewState.caretLine = next;
    viewState.caretLineNo += 1;
    viewState.caretCol = 0;
  }
  AnchorAtCaret();

  // The trim waits until the indent is copied: a line of blanks alone would otherwise be emptied
  // before its indent was read. It shares group g with the split.
  if (settings.autoDeleteSpaces && !shifted) {
    LineNode* left = viewState.caretLine->prev;
    int t = TrailingBlanks(left->text, left->byteLength);
    if (t > 0) DeleteChars(left, left->charCount - t, left->charCount, viewState.caretLineNo - 1, g);
  }

  if (PlaceOfChar(viewState.caretLine, viewState.caretCol).column < viewState.leftColumn) {
    // The caret's column lies left of the window, so the whole view scrolls:
    // it is drawn once, after the scroll, and the new line is not first drawn
    // at columns deep into it.
    InvalidateRect(view, nullptr, TRUE);
    SendMessageA(view, VM_FITSCROLL, 0, 0);
    SendMessageA(view, VM_SCROLLCARET, 0, 0);
    UpdateWindow(view);
  } else {
    const int lh = viewState.lineHeight;
    // Counted from the row the caret was on: with screenRow 3 and lh 16, everything from y = 64
    // moves down by 16, and 48 to 80, the two halves, is drawn again.
    ScrollRowsFrom(view, (screenRow + 1) * lh, lh);
    RECT rows = {0, screenRow * lh, viewState.clientWidth, (screenRow + 2) * lh};
    InvalidateRect(view, &rows, TRUE);
    UpdateWindow(view);
    SendMessageA(view, VM_FITSCROLL, 0, 0);
    SendMessageA(view, VM_SCROLLCARET, 0, 0);
  }
  MarkDocumentModified();
  ReportPosition();
}

void Escape(HWND view) {
  if (SelectionEmpty()) return;
  AnchorAtCaret();
  InvalidateRect(view, nullptr, TRUE);
}

// Gathers bytes into characters. A lead byte waits in pendingLead and nothing is typed yet; with
// the next byte the pair goes to TypeText in one call, so the line is not given half a character.
void Ordinary(HWND view, BYTE byte) {
  if (!SelectionEmpty()) SendMessageA(view, WM_COMMAND, IDM_EDIT_DELETE, 0);
  // A tab never completes a waiting lead byte: it would vanish into the pair.
  if (viewState.pendingLead[0] != 0 && byte != '\t') {
    viewState.pendingLead[1] = byte;
    char pair[2] = {static_cast<char>(viewState.pendingLead[0]), static_cast<char>(byte)};
    viewState.pendingLead[0] = 0;
    TypeText(view, pair, 2);
    return;
  }
  if (byte != '\t' && IsDBCSLeadByte(byte)) {
    viewState.pendingLead[0] = byte;
    return;
  }
  char single = static_cast<char>(byte);
  TypeText(view, &single, 1);
}

void HandleByte(HWND view, BYTE byte) {
  switch (byte) {
    case 8: BackSpace(view); return;
    case 9: {
      TextRange range;
      NormalizeRange(&range, viewState.caretCol, viewState.caretLineNo, viewState.anchorCol,
                     viewState.anchorLineNo);
      if (range.endLineNo > range.startLineNo)
        BlockIndent(view, range);
      else
        Ordinary(view, byte);
      return;
    }
    case 10: LineFeed(view); return;
    case 13: Enter(view); return;
    case 27: Escape(view); return;
    default:
      if (byte >= 0x20) Ordinary(view, byte);
      return;
  }
}

}  // namespace

// Puts whole characters in at the caret as one edit group. A selection is not deleted here, only
// dropped by AnchorAtCaret, so the caller has to delete it first.
void TypeText(HWND view, const char* bytes, uint32_t len) {
  LineNode* line = viewState.caretLine;
  int g = NextEditGroup();
  int before = line->charCount;
  if (viewState.overwrite) {
    OverwriteChars(line, viewState.caretCol, bytes, len, viewState.caretLineNo, g);
  } else {
    InsertChars(line, viewState.caretCol, bytes, len, viewState.caretLineNo, g);
  }
  // Overwriting keeps the count; inserting adds the characters typed.
  int typed = viewState.overwrite ? CountChars(bytes, len) : std::max(line->charCount - before, 0);
  viewState.caretCol = std::min(viewState.caretCol + std::max(typed, 1), line->charCount);
  AnchorAtCaret();
  if (viewState.hScroll.nMax != document.widestLine) SendMessageA(view, VM_FITSCROLL, 0, 0);
  SendMessageA(view, VM_SCROLLCARET, 0, 0);
  SetDesiredColumnFromCaret();
  InvalidateCaretRow(view);
  UpdateWindow(view);
  MarkDocumentModified();
  ReportPosition();
}

// In read-only mode just Esc gets through. The handlers use caretLine without a check, so
// EnsureViewLines must come first. The low word of lParam is the repeat count: a count of 3
// handles the byte three times.
LRESULT OnChar(HWND view, WPARAM wParam, LPARAM lParam) {
  BYTE byte = static_cast<BYTE>(wParam & 0xFF);
  if (readOnly && byte != 27) {
    Beep();
    return 0;
  }
  if (viewState.wordSelecting) return 0;
  if (!EnsureViewLines(view)) return 0;
  int repeat = LOWORD(lParam);
  for (int i = 0; i < repeat; ++i) HandleByte(view, byte);
  RefreshCaret(view);
  return 0;
}
