// Drawing the text view: lines on the column grid with the selection and the
// special marks.
#pragma once

#include "document/line_list.h"
#include "platform/win32_types.h"

enum MarkKind {
  MARK_TAB = 1,
  MARK_LINE_END = 2,
  MARK_EOF = 3,
  MARK_WIDE_SPACE = 4,
};

// Draws one line whose first column is at pixel x and whose row starts at y.
// selected: the line begins inside the selection; selStart/selEnd: character
// indexes where the selection begins or ends on this line, else -1.
void DrawLine(HDC dc, int x, int y, const LineNode* line, int charWidth, int lineHeight,
              int selected, int selStart, int selEnd, int charExtra);

// DrawLine that stops before the first character starting at or right of
// pixel clipRight; the line-end mark is drawn only when the line ends before it.
void DrawLineClipped(HDC dc, int x, int y, const LineNode* line, int charWidth, int lineHeight,
                     int selected, int selStart, int selEnd, int charExtra, int clipRight);

// Draws one mark cell with its top-left corner at (x, y).
void DrawMark(HDC dc, int x, int y, int width, int height, int kind, int selected);

// The colour with red, green and blue each replaced by 255 minus itself.
COLORREF InvertColor(COLORREF colour);
