// WM_KEYDOWN: caret movement and selection by keys, and the Insert key.
#include <algorithm>

#include "document/line_places.h"
#include "view/view_internal.h"
#include "view/word_class.h"
#include "view/wrap_view.h"

namespace {

// Each navigation key first moves the caret in the shared viewState, and the rest follows from
// where it lands. OnKeyDown notes the old caret and selection, lets WrapMoveCaret or its own
// switch set the new place, then drops the anchor unless Shift is held, scrolls the caret into
// view and repaints the rows whose selection changed. The line movers change node and number
// together and do not test for the document's ends, so callers check prev or next first. The word
// jumps use wordStart and wordEnd as working storage.
void MoveToPreviousLine() {
  viewState.caretLine = viewState.caretLine->prev;
  viewState.caretLineNo -= 1;
}

void MoveToNextLine() {
  viewState.caretLine = viewState.caretLine->next;
  viewState.caretLineNo += 1;
}

// The start of the nearest word of a letter class wholly before the word at the
// caret, or column 0.
void WordLeft() {
  LineNode* line = viewState.caretLine;
  WordAt(line, viewState.caretCol, &viewState.wordStart, &viewState.wordEnd);
  for (;;) {
    if (viewState.wordStart <= 0) {
      viewState.caretCol = std::max(viewState.wordStart, 0);
      return;
    }
    // The index wordStart - 1 is passed by value, so the call may overwrite wordStart with the
    // start of the preceding run. Each pass therefore moves further left until a letter class or
    // column 0 is met.
    int wordClass = WordAt(line, viewState.wordStart - 1, &viewState.wordStart, &viewState.wordEnd);
    if (wordClass != WORD_OTHER) {
      viewState.caretCol = viewState.wordStart;
      return;
    }
  }
}

// The start of the next word of a letter class, or the end of the line.
void WordRight() {
  LineNode* line = viewState.caretLine;
  WordAt(line, viewState.caretCol, &viewState.wordStart, &viewState.wordEnd);
  int wordClass = WordAt(line, viewState.wordEnd, &viewState.wordStart, &viewState.wordEnd);
  // When no letter word follows, wordStart reaches charCount and ends the search, which leaves the
  // caret at the line's end.
  while (wordClass == WORD_OTHER && viewState.wordStart < line->charCount)
    wordClass = WordAt(line, viewState.wordEnd, &viewState.wordStart, &viewState.wordEnd);
  viewState.caretCol = viewState.wordStart;
}

// Page Up and Page Down keep the caret's current display column.
void PageMove(HWND view, int code, int step) {
  // Screen column 5 with leftColumn 20 gives display column 25. It is turned back into a character
  // index on the line reached, as tabs and double-byte characters make the two differ.
  int column = viewState.caretScreenCol + viewState.leftColumn;
  SendMessageA(view, WM_VSCROLL, code, 0);
  for (int i = 0; i < viewState.pageLines; ++i) {
    if (step < 0 && viewState.caretLine->prev)
      MoveToPreviousLine();
    else if (step > 0 && viewState.caretLine->next)
      MoveToNextLine();
    else
      break;
  }
  viewState.caretCol = PlaceAtColumn(viewState.caretLine, column).charIndex;
}

}  // namespace

LRESULT OnKeyDown(HWND view, WPARAM key) {
  // During a double-click drag the anchor is recomputed from the word's edges, so keys, Insert
  // included, are ignored until the button is released.
  if (viewState.wordSelecting) return 0;
  switch (key) {
    case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME:
    case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN:
      break;
    case VK_INSERT:
      viewState.overwrite = !viewState.overwrite;
      RefreshCaret(view);
      return 0;
    default:
      return 0;
  }
  if (!EnsureViewLines(view)) return 0;
  const bool shift = KeyHeld(VK_SHIFT);
  const bool control = KeyHeld(VK_CONTROL);
  const int oldCol = viewState.caretCol;
  const int oldLineNo = viewState.caretLineNo;
  const bool wasEmpty = SelectionEmpty();
  // The old selection's rows must be taken before the move, because dropping the selection later
  // repaints exactly these.
  const int lo = std::min(viewState.caretLineNo, viewState.anchorLineNo);
  const int hi = std::max(viewState.caretLineNo, viewState.anchorLineNo);
  // This is a reference, not a copy: after MoveToPreviousLine or MoveToNextLine it names the new
  // line, which the charCount and PlaceAtColumn uses below depend on.
  LineNode*& line = viewState.caretLine;

  const bool byRows = Wrapping() && WrapMoveCaret(view, key, control);
  // When WrapMoveCaret has handled the key, 0 matches no case, but the anchor, scroll and repaint
  // steps after the switch still run.
  switch (byRows ? 0 : key) {
    case VK_PRIOR: PageMove(view, SB_PAGEUP, -1); break;
    case VK_NEXT: PageMove(view, SB_PAGEDOWN, 1); break;
    case VK_END:
      if (control) {
        line = document.lastLine;
        viewState.caretLineNo = LastLineNo();
      }
      viewState.caretCol = line->charCount;
      break;
    case VK_HOME:
      if (control) {
        line = document.firstLine;
        viewState.caretLineNo = 0;
      }
      // Home alternates: with two leading blanks, a caret at 5 goes to 0, then to 2, then to 0
      // again. With Control it stays at 0.
      if (viewState.caretCol != 0 || control)
        viewState.caretCol = 0;
      else
        viewState.caretCol = LeadingBlanks(line->text, nullptr);
      break;
    case VK_LEFT:
      if (viewState.caretCol == 0) {
        if (line->prev) {
          MoveToPreviousLine();
          viewState.caretCol = line->charCount;
        }
      } else if (control && !viewState.noWordMove) {
        WordLeft();
      } else {
        viewState.caretCol -= 1;
      }
      break;
    case VK_RIGHT:
      if (viewState.caretCol >= line->charCount) {
        if (line->next) {
          MoveToNextLine();
          viewState.caretCol = 0;
        }
      } else if (control && !viewState.noWordMove) {
        WordRight();
      } else {
        viewState.caretCol += 1;
      }
      break;
    case VK_UP:
      if (line->prev) MoveToPreviousLine();
      // desiredColumn is not changed by Up or Down, so a caret that wanted column 30 and crossed a
      // short line returns to about column 30 on the next long one.
      viewState.caretCol = PlaceAtColumn(line, viewState.desiredColumn).charIndex;
      break;
    case VK_DOWN:
      if (line->next) MoveToNextLine();
      viewState.caretCol = PlaceAtColumn(line, viewState.desiredColumn).charIndex;
      break;
  }

  // The anchor must be settled before UpdateWindow, since painting derives the highlight from
  // caret and anchor.
  if (!shift) AnchorAtCaret();
  SendMessageA(view, VM_SCROLLCARET, 0, 0);
  if (key == VK_END || key == VK_HOME || key == VK_LEFT || key == VK_RIGHT)
    SetDesiredColumnFromCaret();

  if (!wasEmpty && shift)
    InvalidateRows(view, std::min(oldLineNo, viewState.caretLineNo),
                   std::max(oldLineNo, viewState.caretLineNo));
  else if (!wasEmpty)
    InvalidateRows(view, lo, hi);
  else if (shift)
    InvalidateRows(view, std::min(viewState.caretLineNo, viewState.anchorLineNo),
                   std::max(viewState.caretLineNo, viewState.anchorLineNo));
  UpdateWindow(view);
  if (viewState.caretCol != oldCol || viewState.caretLineNo != oldLineNo) ReportPosition();
  RefreshCaret(view);
  return 0;
}
