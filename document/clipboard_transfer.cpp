#include "document/clipboard_transfer.h"

#include <cstdlib>
#include <cstring>

#include "document/edit_primitives.h"
#include "document/line_places.h"
#include "document/sjis_text.h"
#include "platform/win32_clipboard.h"
#include "platform/win32_text.h"

namespace {

// The bytes of one line that lie in the copied range, as (offset, length).
struct LinePiece {
  uint32_t offset;
  uint32_t length;
};

LinePiece PieceOf(const LineNode* line, int fromCol, int toCol) {
  if (fromCol >= toCol) return {0, 0};
  // From the places known on the line: a cut deep in a long line walks only
  // from the caret.
  const uint32_t offset = PlaceOfChar(line, fromCol).byte;
  return {offset, PlaceOfChar(line, toCol).byte - offset};
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// True when the segment ends in a lead byte that has no trail byte of its own.
bool EndsInLoneLead(const char* bytes, uint32_t len) {
  uint32_t i = 0;
  bool lone = false;
  while (i < len) {
    if (i + 1 < len && IsDBCSLeadByte(static_cast<BYTE>(bytes[i]))) {
      i += 2;
      lone = false;
    } else {
      lone = IsDBCSLeadByte(static_cast<BYTE>(bytes[i])) != 0;
      i += 1;
    }
  }
  return lone;
}

// Takes a private copy of the clipboard text: up to its first NUL, never past the
// block's size (a block without a NUL is read to its end). Null when there is none.
char* CopyClipboardText(HWND owner, uint32_t* length) {
  if (!OpenClipboard(owner)) return nullptr;
  char* copy = nullptr;
  HANDLE block = GetClipboardData(CF_TEXT);
  if (block) {
    SIZE_T size = GlobalSize(block);
    const char* text = static_cast<const char*>(GlobalLock(block));
    if (text || size == 0) {
      const void* nul = size ? std::memchr(text, 0, size) : nullptr;
      SIZE_T used = nul ? static_cast<SIZE_T>(static_cast<const char*>(nul) - text) : size;
      if (used < 0xFFFFFFFFu) {
        copy = static_cast<char*>(std::malloc(used + 1));
        if (copy) {
          if (used) std::memcpy(copy, text, used);
          copy[used] = '\0';
          *length = static_cast<uint32_t>(used);
        }
      }
      if (text) GlobalUnlock(block);
    }
  }
  CloseClipboard();
  return copy;
}

}  // namespace

int CopyToClipboard(HWND owner, LineNode* startLine, int startCol, int startLineNo, int endCol,
                    int endLineNo) {
  if (!startLine || !startLine->text || startCol < 0 || startLineNo < 0 || endCol < 0 ||
      endLineNo < 0 || startLineNo > endLineNo || startCol > startLine->charCount)
    return 0;
  LineNode* endLine = startLine;
  for (int n = startLineNo; n < endLineNo; ++n) {
    endLine = endLine->next;
    if (!endLine || !endLine->text) return 0;
  }
  if (endCol > endLine->charCount) return 0;
  if (startLineNo == endLineNo && startCol >= endCol) return 0;

  // First the length, so the text is written once, straight into the block.
  uint64_t total = 0;
  for (LineNode* line = startLine;; line = line->next) {
    int from = line == startLine ? startCol : 0;
    int to = line == endLine ? endCol : line->charCount;
    total += PieceOf(line, from, to).length;
    if (line == endLine) break;
    total += 2;
  }
  if (total >= 0xFFFFFFFFu) return 0;

  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(total) + 1);
  if (!block) return 0;
  char* out = static_cast<char*>(GlobalLock(block));
  if (!out) {
    GlobalFree(block);
    return 0;
  }
  for (LineNode* line = startLine;; line = line->next) {
    int from = line == startLine ? startCol : 0;
    int to = line == endLine ? endCol : line->charCount;
    LinePiece piece = PieceOf(line, from, to);
    std::memcpy(out, line->text + piece.offset, piece.length);
    out += piece.length;
    if (line == endLine) break;
    *out++ = '\r';
    *out++ = '\n';
  }
  GlobalUnlock(block);

  if (!OpenClipboard(owner)) {
    GlobalFree(block);
    return 0;
  }
  EmptyClipboard();
  HANDLE placed = SetClipboardData(CF_TEXT, block);
  CloseClipboard();
  if (!placed) {
    GlobalFree(block);
    return 0;
  }
  return 1;
}

LineNode* PasteFromClipboard(HWND owner, LineNode* line, int col, int* lineBreaks, int* finalCol,
                             int lineNo, int group) {
  if (!line || !line->text || col < 0 || col > line->charCount) return nullptr;
  uint32_t length = 0;
  char* text = CopyClipboardText(owner, &length);
  if (!text) return line;

  LineNode* result = line;
  LineNode* current = line;
  int column = col;
  int n = lineNo;
  int breaks = 0;
  uint32_t segmentStart = 0;
  uint32_t i = 0;
  bool stopped = false;
  // Every CR and LF byte ends a segment, whatever byte stands before it.
  while (i < length) {
    if (!IsLineEnd(text[i])) {
      ++i;
      continue;
    }
    const char* segment = text + segmentStart;
    uint32_t segmentLength = i - segmentStart;
    if (column != 0) {
      if (!SplitAtChar(current, column, n, group)) {
        stopped = true;
        break;
      }
      if (segmentLength) InsertChars(current, column, segment, segmentLength, n, group);
      current = current->next;
      column = 0;
    } else {
      if (!InsertLineBefore(current, segment, segmentLength, n, group)) {
        stopped = true;
        break;
      }
      if (breaks == 0) result = current->prev;
    }
    if (text[i] == '\r' && i + 1 < length && text[i + 1] == '\n') ++i;
    ++i;
    ++n;
    ++breaks;
    segmentStart = i;
  }

  int endCol = column;
  if (!stopped && segmentStart < length) {
    const char* segment = text + segmentStart;
    uint32_t segmentLength = length - segmentStart;
    // A lead byte without its trail byte would pair with the character after the
    // insertion point; it is left out so that character stays whole.
    if (column < current->charCount && EndsInLoneLead(segment, segmentLength)) --segmentLength;
    if (segmentLength && InsertChars(current, column, segment, segmentLength, n, group)) {
      endCol = column + CountChars(segment, segmentLength);
      if (endCol > current->charCount) endCol = current->charCount;
    }
  }
  std::free(text);
  if (lineBreaks) *lineBreaks = breaks;
  if (finalCol) *finalCol = endCol;
  return result;
}
