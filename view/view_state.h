// The text view's one state record: caret, selection anchor, scroll positions,
// font metrics and input state. All fields are zero at program start.
#pragma once

#include "document/line_list.h"
#include "platform/win32.h"

struct ViewState {
  // Document position. topLine is always line topLineNo and caretLine always
  // line caretLineNo: LineAt walks from the caret line.
  LineNode* topLine;
  LineNode* caretLine;
  int caretCol;
  int caretLineNo;
  int anchorCol;
  int anchorLineNo;
  int desiredColumn;

  // Visible area. topLineNo is vScroll.nPos and leftColumn is hScroll.nPos.
  int topLineNo;
  int leftColumn;
  SCROLLINFO vScroll;
  SCROLLINFO hScroll;
  int pageLines;
  int pageCols;
  int clientWidth;
  int clientHeight;
  int caretScreenCol;
  int caretScreenRow;

  // Font and caret.
  HFONT viewFont;
  int charWidth;
  int lineHeight;
  int charExtra;
  int caretWidth;
  int caretHeight;
  unsigned short codeUnderCaret;
  int overwrite;

  // Input state.
  BYTE pendingLead[2];
  int dragging;
  int wordSelecting;
  int noWordMove;
  int wordStart;
  int wordEnd;
};

extern ViewState viewState;
