// WM_COMMAND: the edit commands, the font command and the search commands the
// view carries out.
#include <algorithm>

#include "document/clipboard_transfer.h"
#include "view/view_internal.h"
#include "view/wrap_view.h"

namespace {

// Both undo and redo walk one edit group step by step.
struct StepFunctions {
  int (*topGroup)();
  LineNode* (*caretPosition)(int*, int*);
  // Applies one record. It writes the change in the line count and the number of rows to redraw,
  // and returns the line that then holds the caret.
  LineNode* (*step)(int*, int*);
  const UndoRecord* (*top)();
};

const UndoRecord* UndoTop() { return undoLog.undoTop; }
const UndoRecord* RedoTop() { return undoLog.redoTop; }

// Repeats single steps until the log's top belongs to another group. Before each step the caret
// goes to the place of the change and is scrolled into view, which gives the row the repaint
// counts from. Returns 1 when the group is done, 0 when there was none or a line was not found.
int ApplyGroup(HWND view, const StepFunctions& f) {
  int g = f.topGroup();
  if (g == 0) {
    Beep();
    return 0;
  }
  if (!SelectionEmpty()) InvalidateRect(view, nullptr, TRUE);
  while (f.topGroup() == g) {
    int col = 0;
    int lineNo = 0;
    LineNode* line = f.caretPosition(&col, &lineNo);
    if (!line) return 0;
    viewState.caretLine = line;
    viewState.caretCol = viewState.anchorCol = std::clamp(col, 0, line->charCount);
    viewState.caretLineNo = viewState.anchorLineNo = lineNo;
    SendMessageA(view, VM_SCROLLCARET, 0, 0);
    SetDesiredColumnFromCaret();
    int lineDelta = 0;
    int linesChanged = 0;
    line = f.step(&lineDelta, &linesChanged);
    if (!line) return 0;
    // The step may have freed the caret line: only the pointers are compared.
    if (viewState.topLine == viewState.caretLine) viewState.topLine = line;
    viewState.caretLine = line;
    viewState.caretCol = viewState.anchorCol = std::min(viewState.caretCol, line->charCount);
    // With the caret on row 4, linesChanged 1, lineDelta -2 and lh 16, the rows from y = 80 move
    // up by 32, and 64 to 80 is drawn again.
    const int lh = viewState.lineHeight;
    if (lineDelta != 0)
      ScrollRowsFrom(view, (viewState.caretScreenRow + linesChanged) * lh, lineDelta * lh);
    if (linesChanged != 0) {
      RECT rows = {0, viewState.caretScreenRow * lh, viewState.clientWidth,
                   (viewState.caretScreenRow + linesChanged) * lh};
      InvalidateRect(view, &rows, TRUE);
    }
    UpdateWindow(view);
  }
  if (ScrollRangesStale()) SendMessageA(view, VM_FITSCROLL, 0, 0);
  SendMessageA(view, VM_SCROLLCARET, 0, 0);
  // Undo can lead back to the saved text, so the document is not simply marked modified as after
  // the other edits.
  ModifiedFromSavedPoint();
  ReportPosition();
  RefreshCaret(view);
  return 1;
}

}  // namespace

LRESULT UndoCommand(HWND view) {
  return ApplyGroup(view, {UndoTopGroup, UndoCaretPosition, UndoStep, UndoTop});
}

LRESULT RedoCommand(HWND view) {
  ApplyGroup(view, {RedoTopGroup, RedoCaretPosition, RedoStep, RedoTop});
  return 0;
}

int CopySelection() {
  TextRange range;
  NormalizeRange(&range, viewState.caretCol, viewState.caretLineNo, viewState.anchorCol,
                 viewState.anchorLineNo);
  LineNode* start =
      StepLines(viewState.caretLine, range.startLineNo - viewState.caretLineNo, nullptr);
  return CopyToClipboard(mainWindow, start, range.startCol, range.startLineNo, range.endCol,
                         range.endLineNo);
}

LRESULT CopyCommand(HWND) {
  if (SelectionEmpty() || !CopySelection()) Beep();
  return 0;
}

LRESULT CutCommand(HWND view) {
  // The text goes only once it is safe on the clipboard.
  if (SelectionEmpty() || !CopySelection()) {
    Beep();
    return 0;
  }
  SendMessageA(view, WM_COMMAND, IDM_EDIT_DELETE, 0);
  return 0;
}

LRESULT PasteCommand(HWND view) {
  if (readOnly || !IsClipboardFormatAvailable(CF_TEXT)) {
    Beep();
    return 0;
  }
  if (SelectionEmpty())
    SendMessageA(view, VM_SCROLLCARET, 0, 0);
  else
    SendMessageA(view, WM_COMMAND, IDM_EDIT_DELETE, 0);
  int breaks = 0;
  int finalCol = viewState.caretCol;
  int g = NextEditGroup();
  LineNode* caretLine = viewState.caretLine;
  // When no breaks come back and the line is the same, an unchanged length is the sign that
  // nothing was pasted.
  uint32_t bytesBefore = caretLine->byteLength;
  LineNode* line = PasteFromClipboard(mainWindow, caretLine, viewState.caretCol, &breaks, &finalCol,
                                      viewState.caretLineNo, g);
  if (!line) return 0;
  if (breaks == 0 && line == caretLine && line->byteLength == bytesBefore) {
    // Nothing could be read: the document is as it was, so it is not marked.
    Beep();
    return 0;
  }
  // The returned line stands in for caretLine, which may be gone, so topLine has to follow if it
  // pointed there.
  if (viewState.topLine == viewState.caretLine) viewState.topLine = line;
  viewState.caretLine = line;
  // With the caret on row 2, 3 breaks and lh 16, the rows from y = 48 move down by 48, and 32 to
  // 96 is drawn again.
  const int lh = viewState.lineHeight;
  if (breaks != 0) ScrollRowsFrom(view, (viewState.caretScreenRow + 1) * lh, breaks * lh);
  RECT rows = {0, viewState.caretScreenRow * lh, viewState.clientWidth,
               (viewState.caretScreenRow + breaks + 1) * lh};
  InvalidateRect(view, &rows, TRUE);
  UpdateWindow(view);
  if (ScrollRangesStale()) SendMessageA(view, VM_FITSCROLL, 0, 0);
  // Only now does the caret go to the end of the pasted text: the drawing above counts from the
  // row it was on.
  viewState.caretLine = StepLines(viewState.caretLine, breaks, nullptr);
  viewState.caretLineNo += breaks;
  viewState.caretCol = std::min(finalCol, viewState.caretLine->charCount);
  AnchorAtCaret();
  SendMessageA(view, VM_SCROLLCARET, 0, 0);
  SetDesiredColumnFromCaret();
  MarkDocumentModified();
  ReportPosition();
  RefreshCaret(view);
  return 0;
}

// Removes the selection, the character at the caret or, at a line's end, its break. BackSpace,
// Cut, Paste and typing over a selection come here through WM_COMMAND, so the repaint, the scroll
// ranges and the modified mark are handled in one place.
LRESULT DeleteCommand(HWND view) {
  if (readOnly) {
    Beep();
    return 0;
  }
  LineNode* caretLine = viewState.caretLine;
  const int lh = viewState.lineHeight;
  if (SelectionEmpty()) {
    if (!caretLine->next && viewState.caretCol >= caretLine->charCount) {
      Beep();
      return 0;
    }
    if (viewState.caretCol < caretLine->charCount) {
      int g = NextEditGroup();
      DeleteChars(caretLine, viewState.caretCol, viewState.caretCol + 1, viewState.caretLineNo, g);
      SendMessageA(view, VM_SCROLLCARET, 0, 0);
    } else {
      SendMessageA(view, VM_SCROLLCARET, 0, 0);
      int g = NextEditGroup();
      JoinWithNext(caretLine, viewState.caretLineNo, g);
      ScrollRowsFrom(view, (viewState.caretScreenRow + 1) * lh, -lh);
    }
    SetDesiredColumnFromCaret();
    InvalidateCaretRow(view);
    UpdateWindow(view);
    if (ScrollRangesStale()) SendMessageA(view, VM_FITSCROLL, 0, 0);
  } else {
    TextRange range;
    NormalizeRange(&range, viewState.caretCol, viewState.caretLineNo, viewState.anchorCol,
                   viewState.anchorLineNo);
    viewState.caretLine =
        StepLines(viewState.caretLine, range.startLineNo - viewState.caretLineNo, nullptr);
    // Both ends go to the start first, which leaves no selection and makes the caret's row the one
    // to scroll from.
    viewState.caretCol = viewState.anchorCol = range.startCol;
    viewState.caretLineNo = viewState.anchorLineNo = range.startLineNo;
    SendMessageA(view, VM_SCROLLCARET, 0, 0);
    SetDesiredColumnFromCaret();
    int g = NextEditGroup();
    LineNode* line = DeleteRange(viewState.caretLine, range.startCol, range.startLineNo, range.endCol,
                                 range.endLineNo, viewState.caretLineNo, g);
    if (!line) return 0;
    // The start line may be gone: take the line that now holds the caret.
    if (viewState.topLine == viewState.caretLine) viewState.topLine = line;
    viewState.caretLine = line;
    int kept = range.startCol > 0 || range.startLineNo == range.endLineNo || range.endCol > 0;
    if (kept) InvalidateCaretRow(view);
    int removed = range.endLineNo - range.startLineNo;
    if (removed != 0) ScrollRowsFrom(view, (viewState.caretScreenRow + kept) * lh, -removed * lh);
    UpdateWindow(view);
    if (ScrollRangesStale()) SendMessageA(view, VM_FITSCROLL, 0, 0);
  }
  // A different character may now follow a caret that has not moved; the position report and the
  // width of the overwrite block both depend on it.
  viewState.codeUnderCaret = CharCodeAt(viewState.caretLine, viewState.caretCol);
  MarkDocumentModified();
  ReportPosition();
  RefreshCaret(view);
  return 0;
}

// The caret goes to the start and the anchor to the end, so the scroll shows the top of the
// document.
LRESULT SelectAllCommand(HWND view) {
  viewState.caretLine = document.firstLine;
  viewState.caretCol = 0;
  viewState.caretLineNo = 0;
  viewState.anchorCol = document.lastLine->charCount;
  viewState.anchorLineNo = LastLineNo();
  InvalidateRect(view, nullptr, TRUE);
  SendMessageA(view, VM_SCROLLCARET, 0, 0);
  viewState.desiredColumn = 0;
  ReportPosition();
  RefreshCaret(view);
  return 0;
}

LRESULT OnCommand(HWND view, WPARAM wParam, LPARAM lParam) {
  int id = LOWORD(wParam);
  // These commands need caretLine and topLine, so without a document they end here. Font and wrap
  // go on regardless; unknown ids and unset hooks reach DefWindowProcA.
  switch (id) {
    case IDM_EDIT_UNDO:
    case IDM_EDIT_REDO:
    case IDM_EDIT_CUT:
    case IDM_EDIT_COPY:
    case IDM_EDIT_PASTE:
    case IDM_EDIT_DELETE:
    case IDM_EDIT_SELECT_ALL:
    case IDM_SEARCH_FIND_NEXT:
    case IDM_SEARCH_FIND_PREV:
    case IDM_SEARCH_REPLACE_NEXT:
      if (!EnsureViewLines(view)) return 0;
      break;
    default:
      break;
  }
  switch (id) {
    case IDM_EDIT_UNDO: return UndoCommand(view);
    case IDM_EDIT_REDO: return RedoCommand(view);
    case IDM_EDIT_CUT: return CutCommand(view);
    case IDM_EDIT_COPY: return CopyCommand(view);
    case IDM_EDIT_PASTE: return PasteCommand(view);
    case IDM_EDIT_DELETE: return DeleteCommand(view);
    case IDM_EDIT_SELECT_ALL: return SelectAllCommand(view);
    case IDM_VIEW_FONT: return FontCommand(view);
    case IDM_VIEW_WRAP: return WrapCommand(view);
    case IDM_SEARCH_FIND_NEXT:
      if (viewHooks.findNext != nullptr) return viewHooks.findNext(view);
      break;
    case IDM_SEARCH_FIND_PREV:
      if (viewHooks.findPrev != nullptr) return viewHooks.findPrev(view);
      break;
    case IDM_SEARCH_REPLACE_NEXT:
      if (viewHooks.replaceNext != nullptr) return viewHooks.replaceNext(view);
      break;
    default: break;
  }
  return DefWindowProcA(view, WM_COMMAND, wParam, lParam);
}
