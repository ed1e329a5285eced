// What the text view tells a screen reader: the document's text, the caret and the
// selection as character offsets, where a character is shown, and a way to move
// the caret from outside.
#include <algorithm>
#include <climits>
#include <string>

#include "platform/accessible.h"
#include "document/line_places.h"
#include "view/view_internal.h"
#include "view/view_state.h"
#include "view/wrap_view.h"

namespace {

// The offset of the start of line lineNo: the characters before it and one line end each.
int64_t OffsetOfLine(int lineNo) {
  int64_t offset = 0;
  int n = 0;
  for (LineNode* line = document.firstLine; line != nullptr && n < lineNo; line = line->next, ++n) {
    offset += line->charCount + 1;
  }
  return offset;
}

int ClampedOffset(int64_t offset) { return static_cast<int>(std::min<int64_t>(offset, INT_MAX)); }

// The line and character index of an offset, clamped to the document.
LineNode* PositionOf(int offset, int* lineNo, int* col) {
  int64_t left = std::max(offset, 0);
  int n = 0;
  LineNode* line = document.firstLine;
  while (line != nullptr && line->next != nullptr && left > line->charCount) {
    left -= line->charCount + 1;
    line = line->next;
    ++n;
  }
  *lineNo = n;
  *col = line == nullptr ? 0 : static_cast<int>(std::min<int64_t>(left, line->charCount));
  return line;
}

std::string Text(HWND) {
  std::string text;
  for (LineNode* line = document.firstLine; line != nullptr; line = line->next) {
    // The single '\n' between lines matches the one character per line end that OffsetOfLine
    // counts; the last line gets none.
    text.append(line->text, line->byteLength);
    if (line->next != nullptr) text += '\n';
  }
  return text;
}

uint64_t Version(HWND) { return documentChanges; }

void Selection(HWND, int* anchor, int* caret) {
  *anchor = ClampedOffset(OffsetOfLine(viewState.anchorLineNo) + viewState.anchorCol);
  *caret = ClampedOffset(OffsetOfLine(viewState.caretLineNo) + viewState.caretCol);
}

// An empty rectangle means that, without wrapping, the character lies outside the visible rows or
// columns.
RECT CharacterCell(HWND, int offset) {
  int lineNo = 0, col = 0;
  LineNode* line = PositionOf(offset, &lineNo, &col);
  if (Wrapping()) return WrapCellOfChar(line, lineNo, col);
  RECT cell{};
  // One row beyond pageLines is accepted for a line partly shown at the bottom. The sum is 64-bit
  // so that it cannot overflow.
  if (line == nullptr || viewState.charWidth <= 0 || lineNo < viewState.topLineNo ||
      lineNo >= static_cast<int64_t>(viewState.topLineNo) + viewState.pageLines + 1) {
    return cell;
  }
  ColumnPlace place = PlaceOfChar(line, col);
  int64_t x = (place.column - viewState.leftColumn) * viewState.charWidth;
  // A code above 0xFF is a double-byte character and fills two columns; at the line's end there is
  // no character, so one column is used.
  bool wide = col < line->charCount && (CharCodeAt(line, col) >> 8) != 0;
  int width = viewState.charWidth * (wide ? 2 : 1);
  // A cell that is partly visible is returned uncut, so its left edge can be negative.
  if (x + width <= 0 || x >= viewState.clientWidth) return cell;
  cell.left = static_cast<LONG>(x);
  cell.top = (lineNo - viewState.topLineNo) * viewState.lineHeight;
  cell.right = cell.left + width;
  cell.bottom = cell.top + viewState.lineHeight;
  return cell;
}

int OffsetAt(HWND, POINT client) {
  if (viewState.charWidth <= 0 || viewState.lineHeight <= 0 || client.x < 0 || client.y < 0 ||
      client.x >= viewState.clientWidth || client.y >= viewState.clientHeight) {
    return -1;
  }
  if (Wrapping()) {
    int n = 0, c = 0;
    return WrapCharAtPoint(client, &n, &c) ? ClampedOffset(OffsetOfLine(n) + c) : -1;
  }
  int64_t lineNo = static_cast<int64_t>(viewState.topLineNo) + client.y / viewState.lineHeight;
  if (lineNo > LastLineNo()) return -1;
  LineNode* line = LineAt(static_cast<int>(lineNo));
  if (line == nullptr) return -1;
  // A point to the right of the text gives the line's end; only points outside the client area or
  // below the last line give -1.
  ColumnPlace place = PlaceAtColumn(line, viewState.leftColumn + client.x / viewState.charWidth);
  return ClampedOffset(OffsetOfLine(static_cast<int>(lineNo)) + place.charIndex);
}

void Select(HWND view, int anchor, int caret) {
  if (!EnsureViewLines(view)) return;
  TextRange old;
  // The old selection is saved before its fields are overwritten, so that its rows can be
  // repainted too.
  NormalizeRange(&old, viewState.caretCol, viewState.caretLineNo, viewState.anchorCol, viewState.anchorLineNo);
  int lineNo = 0, col = 0;
  PositionOf(anchor, &lineNo, &col);
  viewState.anchorLineNo = lineNo;
  viewState.anchorCol = col;
  // caretLine and caretLineNo must name the same line, so both come from one call. lineNo and col
  // are reused here, which is why the anchor is stored first.
  viewState.caretLine = PositionOf(caret, &lineNo, &col);
  viewState.caretLineNo = lineNo;
  viewState.caretCol = col;
  // Scrolling comes before the rows are invalidated, so that they are worked out from the view's
  // new position.
  SendMessageA(view, VM_SCROLLCARET, 0, 0);
  SetDesiredColumnFromCaret();
  InvalidateRows(view, old.startLineNo, old.endLineNo);
  InvalidateRows(view, std::min(viewState.anchorLineNo, lineNo), std::max(viewState.anchorLineNo, lineNo));
  ReportPosition();
  RefreshCaret(view);
}

}  // namespace

void RegisterViewAccessibility(const char* className) {
  RegisterAccessibleText(className, {Text, Version, Selection, CharacterCell, OffsetAt, Select});
}
