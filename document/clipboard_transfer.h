// Copy and paste of plain text (CF_TEXT: CP932 bytes, CR LF between lines,
// NUL at the end) between the document and the system clipboard.
#pragma once

#include "document/line_list.h"
#include "platform/win32_types.h"

// Copies (startCol, startLineNo) up to, not including, (endCol, endLineNo) to
// the clipboard. startLine is line startLineNo. 1, or 0 with the clipboard
// unchanged.
int CopyToClipboard(HWND owner, LineNode* startLine, int startCol, int startLineNo, int endCol,
                    int endLineNo);

// Inserts the clipboard text at character col of line (number lineNo) under edit
// group group. Returns the line where the pasted text begins; *lineBreaks gets
// the number of line ends inserted and *finalCol the caret column after the text
// on the last line (both left alone when nothing could be read). Null, with
// nothing done, for bad arguments.
LineNode* PasteFromClipboard(HWND owner, LineNode* line, int col, int* lineBreaks, int* finalCol,
                             int lineNo, int group);
