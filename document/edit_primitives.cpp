#include "document/edit_primitives.h"

#include <cstring>

#include "document/doc_alloc.h"
#include "document/fast_char_count.h"
#include "document/sjis_text.h"
#include "document/undo_log.h"

namespace {

// Line texts are limited by the 32-bit byteLength.
constexpr uint64_t kMaxLineBytes = UINT32_MAX - 1;

char* NewTextBlock(uint64_t length) {
  if (length > kMaxLineBytes) return nullptr;
  return static_cast<char*>(DocAlloc(static_cast<size_t>(length) + 1));
}

// Switches the line to a freshly built text of charCount characters.
void SetText(LineNode* line, char* text, uint32_t length, int charCount) {
  line->text = text;
  line->byteLength = length;
  line->charCount = charCount;
  ++documentChanges;
}

bool UsableLine(const LineNode* line) { return line != nullptr && line->text != nullptr; }

}  // namespace

int InsertLineBefore(LineNode* line, const char* bytes, uint32_t len, int lineNo, int group) {
  if (line == nullptr || (bytes == nullptr && len != 0)) return 0;
  LineNode* added = AllocLine();
  if (added == nullptr) return 0;
  char* text = NewTextBlock(len);
  if (text == nullptr) {
    FreeLine(added);
    return 0;
  }
  if (len != 0) std::memcpy(text, bytes, len);
  text[len] = '\0';
  SetText(added, text, len, CountChars(text, len));

  added->next = line;
  added->prev = line->prev;
  if (line->prev != nullptr) {
    line->prev->next = added;
  } else {
    document.firstLine = added;
  }
  line->prev = added;

  WidenWidestLine(added);
  RecordLineInserted(group, lineNo);
  return 1;
}

int DeleteLine(LineNode* line, int lineNo, int group) {
  if (line == nullptr || (line->prev == nullptr && line->next == nullptr)) return 0;
  if (line->prev != nullptr) {
    line->prev->next = line->next;
  } else {
    document.firstLine = line->next;
  }
  if (line->next != nullptr) {
    line->next->prev = line->prev;
  } else {
    document.lastLine = line->prev;
  }
  RecordLineDeleted(group, lineNo, line->text != nullptr ? line->text : "", line->byteLength);
  FreeLine(line);
  return 1;
}

int DeleteBytes(LineNode* line, uint32_t startByte, uint32_t endByte, int lineNo, int group) {
  if (!UsableLine(line) || endByte > line->byteLength || startByte >= endByte) return 0;
  const uint32_t removed = endByte - startByte;
  const uint32_t length = line->byteLength - removed;
  char* text = NewTextBlock(length);
  if (text == nullptr) return 0;
  char* old = line->text;
  std::memcpy(text, old, startByte);
  std::memcpy(text + startByte, old + endByte, line->byteLength - endByte + 1);
  const ParseWindow window = WindowAround(text, length, startByte, startByte);
  SetText(line, text, length, CountAfterSplice(old, line->charCount, text, window, 0, removed));
  // Outside the window the characters are the old ones, and at its end the
  // columns can only have moved left; only a tab inside it, freed from a pair
  // that a cut split, can make the line wider.
  if (std::memchr(text + window.start, '\t', window.end - window.start) != nullptr) WidenWidestLine(line);
  RecordTextDeleted(group, lineNo, startByte, old + startByte, removed);
  DocFree(old);
  return 1;
}

int DeleteChars(LineNode* line, int startCol, int endCol, int lineNo, int group) {
  if (!UsableLine(line) || startCol < 0 || endCol > line->charCount || startCol >= endCol) return 0;
  const uint32_t startByte = CharsToBytes(line->text, startCol);
  const uint32_t endByte = startByte + CharsToBytes(line->text + startByte, endCol - startCol);
  return DeleteBytes(line, startByte, endByte, lineNo, group);
}

int InsertBytes(LineNode* line, uint32_t atByte, const char* bytes, uint32_t len, int lineNo, int group) {
  if (!UsableLine(line) || atByte > line->byteLength || bytes == nullptr || len == 0) return 0;
  const uint64_t length = static_cast<uint64_t>(line->byteLength) + len;
  char* text = NewTextBlock(length);
  if (text == nullptr) return 0;
  char* old = line->text;
  std::memcpy(text, old, atByte);
  std::memcpy(text + atByte, bytes, len);
  std::memcpy(text + atByte + len, old + atByte, line->byteLength - atByte + 1);
  const ParseWindow window = WindowAround(text, static_cast<uint32_t>(length), atByte, atByte + len);
  SetText(line, text, static_cast<uint32_t>(length), CountAfterSplice(old, line->charCount, text, window, len, 0));
  WidenWidestLine(line);
  RecordTextInserted(group, lineNo, atByte, atByte + len);
  DocFree(old);
  return 1;
}

int InsertChars(LineNode* line, int col, const char* bytes, uint32_t len, int lineNo, int group) {
  if (!UsableLine(line) || col < 0 || col > line->charCount || bytes == nullptr || len == 0) return 0;
  return InsertBytes(line, CharsToBytes(line->text, col), bytes, len, lineNo, group);
}

int JoinWithNext(LineNode* line, int lineNo, int group) {
  if (!UsableLine(line) || !UsableLine(line->next)) return 0;
  LineNode* next = line->next;
  const uint32_t headLength = line->byteLength;
  const uint64_t length = static_cast<uint64_t>(headLength) + next->byteLength;
  char* text = NewTextBlock(length);
  if (text == nullptr) return 0;
  char* old = line->text;
  std::memcpy(text, old, headLength);
  std::memcpy(text + headLength, next->text, next->byteLength + 1);
  SetText(line, text, static_cast<uint32_t>(length),
          CountAfterJoin(text, static_cast<uint32_t>(length), headLength, line->charCount, next->charCount));

  line->next = next->next;
  if (next->next != nullptr) {
    next->next->prev = line;
  } else {
    document.lastLine = line;
  }

  WidenWidestLine(line);
  RecordLinesJoined(group, lineNo, headLength);
  FreeLine(next);
  DocFree(old);
  return 1;
}

int SplitAtByte(LineNode* line, uint32_t atByte, int lineNo, int group) {
  if (!UsableLine(line) || atByte > line->byteLength) return 0;
  LineNode* tail = AllocLine();
  if (tail == nullptr) return 0;
  const uint32_t tailLength = line->byteLength - atByte;
  char* tailText = NewTextBlock(tailLength);
  if (tailText == nullptr) {
    FreeLine(tail);
    return 0;
  }
  const ParseWindow seam = WindowAround(line->text, line->byteLength, atByte, atByte);
  int headCount = 0;
  int tailCount = 0;
  CountsAfterSplit(line->text, line->byteLength, line->charCount, atByte, seam, &headCount, &tailCount);
  std::memcpy(tailText, line->text + atByte, tailLength + 1);
  SetText(tail, tailText, tailLength, tailCount);
  char* head = NewTextBlock(atByte);
  if (head == nullptr) {
    FreeLine(tail);
    return 0;
  }
  char* old = line->text;
  std::memcpy(head, old, atByte);
  head[atByte] = '\0';
  SetText(line, head, atByte, headCount);

  tail->prev = line;
  tail->next = line->next;
  if (line->next != nullptr) {
    line->next->prev = tail;
  } else {
    document.lastLine = tail;
  }
  line->next = tail;

  // The tail starts at column 0; cut between characters it parses as the
  // whole line did, and cut inside a pair it does so from the seam's end on.
  // Only a tab before that end, freed from the pair, can make it wider than
  // the whole line was.
  if (seam.start != atByte && std::memchr(tail->text, '\t', seam.end - atByte) != nullptr) {
    WidenWidestLine(tail);
  }
  RecordLineSplit(group, lineNo, atByte);
  DocFree(old);
  return 1;
}

int SplitAtChar(LineNode* line, int col, int lineNo, int group) {
  if (!UsableLine(line) || col < 0 || col > line->charCount) return 0;
  const uint32_t atByte = col == line->charCount ? line->byteLength : CharsToBytes(line->text, col);
  return SplitAtByte(line, atByte, lineNo, group);
}

LineNode* DeleteRange(LineNode* startLine, int startCol, int startLineNo, int endCol, int endLineNo,
                      int lineNo, int group) {
  if (startLine == nullptr || startCol < 0 || startLineNo < 0 || endCol < 0 || endLineNo < 0 ||
      startLineNo > endLineNo || startCol > startLine->charCount) {
    return nullptr;
  }
  LineNode* endLine = startLine;
  for (int i = startLineNo; i < endLineNo; ++i) {
    endLine = endLine->next;
    if (endLine == nullptr) return nullptr;
  }
  if (endCol > endLine->charCount) return nullptr;

  if (startLineNo == endLineNo) {
    if (startCol >= endCol) return nullptr;
    return DeleteChars(startLine, startCol, endCol, lineNo, group) ? startLine : nullptr;
  }

  LineNode* result = startCol == 0 ? endLine : startLine;
  // Taken before the start line may be freed.
  LineNode* middle = startLine->next;
  bool changed = false;
  bool joinDue = false;
  int n = lineNo;
  if (startCol == 0) {
    changed = DeleteLine(startLine, n, group);
  } else {
    if (startCol < startLine->charCount) {
      if (!DeleteChars(startLine, startCol, startLine->charCount, n, group)) return nullptr;
      changed = true;
    }
    joinDue = true;
    n = lineNo + 1;
  }
  // A step that fails for lack of memory ends the deletion; the steps done stand.
  while (middle != endLine) {
    LineNode* following = middle->next;
    DeleteLine(middle, n, group);
    changed = true;
    middle = following;
  }
  if (endCol > 0) {
    if (!DeleteChars(endLine, 0, endCol, n, group)) return changed ? result : nullptr;
    changed = true;
  }
  if (joinDue && !JoinWithNext(startLine, lineNo, group)) return changed ? result : nullptr;
  return result;
}

int OverwriteChars(LineNode* line, int col, const char* bytes, uint32_t len, int lineNo, int group) {
  if (!UsableLine(line) || col < 0 || col > line->charCount || bytes == nullptr || len == 0) return 0;
  const uint32_t lengthBefore = line->byteLength;
  while (lengthBefore - line->byteLength < len && col < line->charCount) {
    if (!DeleteChars(line, col, col + 1, lineNo, group)) return 0;
  }
  while (static_cast<uint64_t>(len) + line->byteLength < lengthBefore) {
    if (!InsertChars(line, col, " ", 1, lineNo, group)) return 0;
  }
  return InsertChars(line, col, bytes, len, lineNo, group);
}
