#include "document/edit_primitives.h"

#include <algorithm>
#include <cstring>

#include "document/doc_alloc.h"
#include "document/fast_char_count.h"
#include "document/fast_move.h"
#include "document/line_places.h"
#include "document/line_texts.h"
#include "document/sjis_text.h"
#include "document/sjis_walk.h"
#include "document/splice_width.h"
#include "document/undo_log.h"

namespace {

// Puts a new line into the list right after line.
void LinkAfter(LineNode* line, LineNode* tail) {
  tail->prev = line;
  tail->next = line->next;
  if (line->next != nullptr) {
    line->next->prev = tail;
  } else {
    document.lastLine = tail;
  }
  line->next = tail;
}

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

// Room to spare on each side of a text of length bytes in a block with room.
uint64_t SpareFor(uint64_t length) { return length / 8 + 32; }

// Moves the line's text into a new block with room: front bytes before it,
// and after it room for the text as it is or length bytes, whichever is more,
// a NUL and more to spare.
bool MoveToRoomyBlock(LineNode* line, uint64_t length, uint64_t front) {
  const uint64_t kept = length > line->byteLength ? length : line->byteLength;
  // No line holds more than kMaxLineBytes: room beyond that is never used.
  uint64_t after = kept + 1 + SpareFor(kept);
  if (after > kMaxLineBytes + 1) after = kMaxLineBytes + 1;
  char* text = NewRoomyText(front, after);
  if (text == nullptr) return false;
  std::memcpy(text, line->text, line->byteLength + 1);
  char* old = line->text;
  line->text = text;
  FreeLineText(old);
  return true;
}

// Makes the line's block hold length bytes and a NUL from where its text
// starts, the text kept. A block that must grow gets room to spare on both
// sides, so that typing on a long line moves only the bytes on one side of
// the caret instead of copying the line on every key.
bool Reserve(LineNode* line, uint64_t length) {
  if (length > kMaxLineBytes) return false;
  uint64_t before = 0;
  uint64_t from = 0;
  if (RoomOfText(line->text, &before, &from)) {
    if (length + 1 <= from) return true;
  } else if (IsStoredText(line->text) ? length <= line->byteLength : length + 1 <= DocBlockSize(line->text)) {
    // A text read from the file has room for its own bytes and no more.
    return true;
  }
  return MoveToRoomyBlock(line, length, SpareFor(length));
}

// Makes room for the text to start grow bytes earlier, its end staying.
bool ReserveFront(LineNode* line, uint64_t length, uint64_t grow) {
  if (length > kMaxLineBytes) return false;
  uint64_t before = 0;
  uint64_t from = 0;
  if (grow == 0 ? TextMayShift(line->text) : RoomOfText(line->text, &before, &from) && before >= grow) return true;
  const uint64_t spare = SpareFor(length);
  return MoveToRoomyBlock(line, length, grow > spare ? grow + spare : spare);
}

int64_t CountIn(const char* text, uint32_t from, uint32_t to) {
  return static_cast<int64_t>(CountCharStarts(text + from, to - from));
}

// A long line is edited in its own block, moving only the bytes after the
// edit; a short one gets a new block, which costs little and leaves the old
// text whole until the new one is complete.
constexpr uint32_t kInPlaceBytes = 4096;

// Puts len bytes where [start, end) was, in the line's own block.
int SpliceInPlace(LineNode* line, uint32_t start, uint32_t end, const char* bytes, uint32_t len, int lineNo,
                  int group) {
  const uint32_t removed = end - start;
  const uint32_t oldLength = line->byteLength;
  const uint64_t changesBefore = documentChanges;
  const uint64_t length = static_cast<uint64_t>(oldLength) - removed + len;
  // The bytes may come from the line's own text, which the move below shifts.
  const bool own = len != 0 && bytes >= line->text && bytes <= line->text + oldLength;
  const char* from = bytes;
  if (own) {
    char* copy = static_cast<char*>(DocAlloc(len));
    if (copy == nullptr) return 0;
    std::memcpy(copy, bytes, len);
    from = copy;
  }
  // The shorter side of the edit moves: the bytes before it, or those after it with the NUL.
  const bool moveHead = start < oldLength - end + 1;
  const uint64_t grow = len > removed ? len - removed : 0;
  if (!(moveHead ? ReserveFront(line, length, grow) : Reserve(line, length))) {
    if (own) DocFree(const_cast<char*>(from));
    return 0;
  }
  // The record copies the bytes before they are overwritten; it failing drops
  // the history and the edit still goes ahead, as for every primitive.
  if (removed != 0) RecordTextDeleted(group, lineNo, start, line->text + start, removed);
  char* text = line->text;
  // Only the bytes around the seam can read differently afterwards.
  const ParseWindow before = WindowAround(text, oldLength, start, end);
  const int64_t oldPart = CountIn(text, before.start, before.end);
  const WidthBefore width = WidthBeforeSplice(line, before);
  if (moveHead) {
    // The text's end stays where it is; its start moves by what the edit adds or takes.
    char* moved = len > removed ? text - (len - removed) : text + (removed - len);
    MoveBytes(moved, text, start);
    text = moved;
  } else {
    MoveBytes(text + start + len, text + end, oldLength - end + 1);
  }
  if (len != 0) std::memcpy(text + start, from, len);
  if (own) DocFree(const_cast<char*>(from));
  const ParseWindow window = {before.start, before.end - removed + len};
  SetText(line, text, static_cast<uint32_t>(length),
          static_cast<int>(line->charCount - oldPart + CountIn(text, window.start, window.end)));
  // With nothing put in, the characters outside the window are the old ones
  // and at its end the columns can only have moved left: only a tab inside
  // it, freed from a pair that a cut split, can make the line wider. A width
  // carried from the last edit is carried on.
  if (len != 0 || width.known || std::memchr(text + window.start, '\t', window.end - window.start) != nullptr) {
    WidenAfterSplice(line, width, window);
  }
  if (len != 0) RecordTextInserted(group, lineNo, start, start + len);
  // The bytes before the edit are the old ones: what is known of them stands.
  // (A line edited by copy is short, and no places are kept for it.)
  KeepPlacesBefore(line, changesBefore, oldLength, start);
  return 1;
}

// Splits a text with room around it without copying either part: the shorter
// part moves away from the seam, by half the room on its side, and the block's
// region becomes two, one a part, with the gap shared out between them as
// room. False, nothing changed, when that room or the region cannot be had.
bool SplitWithinBlock(LineNode* line, LineNode* tail, uint32_t atByte, int headCount, int tailCount) {
  char* text = line->text;
  const uint32_t length = line->byteLength;
  const uint32_t tailLength = length - atByte;
  uint64_t before = 0;
  uint64_t from = 0;
  if (!RoomOfText(text, &before, &from)) return false;
  const bool headMoves = atByte <= tailLength;
  // Half the room on the moving side, at most a sixteenth of the bytes that
  // move (MoveBytes splits a move that short across threads), and no more than
  // keys need before a part is given a block of its own: MoveBytes saves a
  // gap's worth of bytes for each thread.
  constexpr uint64_t kMostGap = 64 * 1024;
  const uint64_t moved = headMoves ? atByte : tailLength + 1;
  const uint64_t gap = std::min({(headMoves ? before : from - length - 1) / 2, moved / 16, kMostGap});
  if (gap == 0) return false;
  // The head's NUL ends up just below the gap, the tail's first byte just above it.
  char* headText = headMoves ? text - gap : text;
  char* tailText = headMoves ? text + atByte : text + atByte + gap;
  if (!DivideRoomyText(text, headText + atByte + 1 + (gap - 1) / 2)) return false;
  if (headMoves) {
    MoveBytes(headText, text, atByte);
  } else {
    MoveBytes(tailText, text + atByte, tailLength + 1);
  }
  headText[atByte] = '\0';
  SetText(tail, tailText, tailLength, tailCount);
  SetText(line, headText, atByte, headCount);
  return true;
}

// Splits a long line without copying the longer part: it keeps the block.
int SplitInPlace(LineNode* line, uint32_t atByte, int lineNo, int group) {
  // Taken before the new record changes the count that places and widths are kept under.
  const ColumnPlace known = KnownPlaceBefore(line, atByte);
  const LineWidth whole = RememberedWidth(line);
  const uint64_t changesBefore = documentChanges;
  const uint32_t oldLength = line->byteLength;
  LineNode* tail = AllocLine();
  if (tail == nullptr) return 0;
  const uint32_t tailLength = line->byteLength - atByte;
  const bool headKeepsBlock = atByte >= tailLength;
  // Parts too short to be edited in place are cheaper copied than given room.
  // With both long, a line without room first gets a block with it, as its
  // first key would give it: the split, and a join that undoes it, then move
  // bytes only within that block.
  const bool bothLong = (headKeepsBlock ? tailLength : atByte) >= kInPlaceBytes;
  uint64_t before = 0;
  uint64_t from = 0;
  if (bothLong && !RoomOfText(line->text, &before, &from)) {
    MoveToRoomyBlock(line, line->byteLength, SpareFor(line->byteLength));
  }
  char* text = line->text;
  const ParseWindow seam = WindowAround(text, line->byteLength, atByte, atByte);
  int headCount = 0;
  int tailCount = 0;
  CountsAfterSplit(text, line->byteLength, line->charCount, atByte, seam, known.byte, known.charIndex, &headCount,
                   &tailCount);
  char* part = nullptr;
  if (!(bothLong && SplitWithinBlock(line, tail, atByte, headCount, tailCount))) {
    part = NewTextBlock(headKeepsBlock ? tailLength : atByte);
    if (part == nullptr) {
      FreeLine(tail);
      return 0;
    }
  }
  if (part == nullptr) {
    // Split within the block above.
  } else if (headKeepsBlock) {
    std::memcpy(part, text + atByte, tailLength + 1);
    text[atByte] = '\0';
    SetText(tail, part, tailLength, tailCount);
    SetText(line, text, atByte, headCount);
  } else {
    std::memcpy(part, text, atByte);
    part[atByte] = '\0';
    // The tail keeps the block; a text that may start anywhere in it stays put.
    char* tailText = text + atByte;
    if (!TextMayShift(text)) {
      MoveBytes(text, text + atByte, tailLength + 1);
      tailText = text;
    }
    SetText(tail, tailText, tailLength, tailCount);
    SetText(line, part, atByte, headCount);
  }

  LinkAfter(line, tail);

  // As in SplitAtByte: only a tab the seam freed from a pair can widen the tail.
  if (seam.start != atByte && std::memchr(tail->text, '\t', seam.end - atByte) != nullptr) {
    WidenWidestLine(tail);
  }
  // Split between characters, the tail reads as it did: its width follows
  // from the line's, for the next edit of it or a join.
  if (seam.start == atByte) CarryWidthToTail(line, tail, whole, known);
  // The line keeps the bytes before the split, and what is known of them.
  KeepPlacesBefore(line, changesBefore, oldLength, atByte);
  RecordLineSplit(group, lineNo, atByte);
  return 1;
}

// The text of line joined with next. Two texts side by side in one block, as a
// split leaves them, close the gap between them, moving the shorter one, and
// become one (*merged). A long one is built where one of the two has room for
// the other: after the first line's text or before the next one's, copying
// only the shorter part; else in a new block, with room when it is long.
char* JoinedText(LineNode* line, LineNode* next, uint64_t length, bool* merged) {
  const uint32_t headLength = line->byteLength;
  *merged = false;
  if (SideBySide(line->text, next->text)) {
    MergeRoomyTexts(line->text, next->text);
    *merged = true;
    if (headLength <= next->byteLength) {
      char* text = next->text - headLength;
      MoveBytes(text, line->text, headLength);
      return text;
    }
    MoveBytes(line->text + headLength, next->text, next->byteLength + 1);
    return line->text;
  }
  if (length >= kInPlaceBytes) {
    uint64_t before = 0;
    uint64_t from = 0;
    const bool append = RoomOfText(line->text, &before, &from) && from >= length + 1;
    const bool prepend = RoomOfText(next->text, &before, &from) && before >= headLength;
    if (append && (!prepend || next->byteLength <= headLength)) {
      std::memcpy(line->text + headLength, next->text, next->byteLength + 1);
      return line->text;
    }
    if (prepend) {
      char* text = next->text - headLength;
      std::memcpy(text, line->text, headLength);
      return text;
    }
  }
  const uint64_t spare = length >= kInPlaceBytes ? SpareFor(length) : 0;
  char* text = spare != 0 ? NewRoomyText(spare, length + 1 + spare) : NewTextBlock(length);
  if (text == nullptr) return nullptr;
  std::memcpy(text, line->text, headLength);
  std::memcpy(text + headLength, next->text, next->byteLength + 1);
  return text;
}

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
  if (line->byteLength >= kInPlaceBytes) return SpliceInPlace(line, startByte, endByte, nullptr, 0, lineNo, group);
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
  FreeLineText(old);
  return 1;
}

int DeleteChars(LineNode* line, int startCol, int endCol, int lineNo, int group) {
  if (!UsableLine(line) || startCol < 0 || endCol > line->charCount || startCol >= endCol) return 0;
  const uint32_t startByte = PlaceOfChar(line, startCol).byte;
  const uint32_t endByte = PlaceOfChar(line, endCol).byte;
  return DeleteBytes(line, startByte, endByte, lineNo, group);
}

int InsertBytes(LineNode* line, uint32_t atByte, const char* bytes, uint32_t len, int lineNo, int group) {
  if (!UsableLine(line) || atByte > line->byteLength || bytes == nullptr || len == 0) return 0;
  if (line->byteLength >= kInPlaceBytes) return SpliceInPlace(line, atByte, atByte, bytes, len, lineNo, group);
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
  FreeLineText(old);
  return 1;
}

int InsertChars(LineNode* line, int col, const char* bytes, uint32_t len, int lineNo, int group) {
  if (!UsableLine(line) || col < 0 || col > line->charCount || bytes == nullptr || len == 0) return 0;
  return InsertBytes(line, PlaceOfChar(line, col).byte, bytes, len, lineNo, group);
}
int JoinWithNext(LineNode* line, int lineNo, int group) {
  if (!UsableLine(line) || !UsableLine(line->next)) return 0;
  LineNode* next = line->next;
  const uint32_t headLength = line->byteLength;
  const uint64_t length = static_cast<uint64_t>(headLength) + next->byteLength;
  if (length > kMaxLineBytes) return 0;
  const uint64_t changesBefore = documentChanges;
  const ColumnPlace headEnd = KnownPlaceBefore(line, headLength);
  const LineWidth tailWidth = RememberedWidth(next);
  bool merged = false;
  char* text = JoinedText(line, next, length, &merged);
  if (text == nullptr) return 0;
  // What is left of the old texts: none when the join took one of their blocks.
  char* old = text == line->text || merged ? nullptr : line->text;
  if (merged || text + headLength == next->text) next->text = nullptr;
  SetText(line, text, static_cast<uint32_t>(length),
          CountAfterJoin(text, static_cast<uint32_t>(length), headLength, line->charCount, next->charCount));

  line->next = next->next;
  if (next->next != nullptr) {
    next->next->prev = line;
  } else {
    document.lastLine = line;
  }

  RecordLinesJoined(group, lineNo, headLength);
  FreeLine(next);
  if (old != nullptr) FreeLineText(old);
  // After the record is freed, which changes the count places and widths are
  // kept under. Joined on a character start, the tail reads as it did, so a
  // width remembered for it gives the joined line's.
  KeepPlacesBefore(line, changesBefore, headLength, headLength);
  if (tailWidth.known && WindowAround(text, static_cast<uint32_t>(length), headLength, headLength).start == headLength) {
    WidenAfterJoin(line, headLength, headEnd, tailWidth);
  } else {
    WidenWidestLine(line);
  }
  return 1;
}

int SplitAtByte(LineNode* line, uint32_t atByte, int lineNo, int group) {
  if (!UsableLine(line) || atByte > line->byteLength) return 0;
  if (line->byteLength >= kInPlaceBytes) return SplitInPlace(line, atByte, lineNo, group);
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
  CountsAfterSplit(line->text, line->byteLength, line->charCount, atByte, seam, 0, 0, &headCount, &tailCount);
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

  LinkAfter(line, tail);

  // The tail starts at column 0; cut between characters it parses as the
  // whole line did, and cut inside a pair it does so from the seam's end on.
  // Only a tab before that end, freed from the pair, can make it wider than
  // the whole line was.
  if (seam.start != atByte && std::memchr(tail->text, '\t', seam.end - atByte) != nullptr) {
    WidenWidestLine(tail);
  }
  RecordLineSplit(group, lineNo, atByte);
  FreeLineText(old);
  return 1;
}

int SplitAtChar(LineNode* line, int col, int lineNo, int group) {
  if (!UsableLine(line) || col < 0 || col > line->charCount) return 0;
  const uint32_t atByte = col == line->charCount ? line->byteLength : PlaceOfChar(line, col).byte;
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
  if (line->byteLength >= kInPlaceBytes) {
    // One splice: whole characters from col until as many bytes as written
    // are gone, the bytes, then spaces for any shortfall.
    const uint32_t start = PlaceOfChar(line, col).byte;
    uint32_t end = start;
    for (int c = col; end - start < len && c < line->charCount; ++c) end += IsDoubleByteAt(line->text + end) ? 2 : 1;
    const uint32_t pad = end - start > len ? end - start - len : 0;
    if (pad == 0) return SpliceInPlace(line, start, end, bytes, len, lineNo, group);
    char* written = static_cast<char*>(DocAlloc(static_cast<size_t>(len) + pad));
    if (written == nullptr) return 0;
    std::memcpy(written, bytes, len);
    std::memset(written + len, ' ', pad);
    const int done = SpliceInPlace(line, start, end, written, len + pad, lineNo, group);
    DocFree(written);
    return done;
  }
  const uint32_t lengthBefore = line->byteLength;
  while (lengthBefore - line->byteLength < len && col < line->charCount) {
    if (!DeleteChars(line, col, col + 1, lineNo, group)) return 0;
  }
  while (static_cast<uint64_t>(len) + line->byteLength < lengthBefore) {
    if (!InsertChars(line, col, " ", 1, lineNo, group)) return 0;
  }
  return InsertChars(line, col, bytes, len, lineNo, group);
}

char* NewLineTextBlock(uint64_t length) { return NewTextBlock(length); }

int SwapLineText(LineNode* line, char* text, uint32_t length, int charCount, uint32_t start, uint32_t oldEnd,
                 uint32_t newEnd, int lineNo, int group) {
  if (!UsableLine(line) || text == nullptr || start > oldEnd || oldEnd > line->byteLength || start > newEnd ||
      newEnd > length) {
    return 0;
  }
  char* old = line->text;
  const uint64_t changesBefore = documentChanges;
  const uint32_t oldLength = line->byteLength;
  SetText(line, text, length, charCount);
  KeepPlacesBefore(line, changesBefore, oldLength, start);
  WidenWidestLine(line);
  // The same two records a deletion and an insertion at start leave.
  if (oldEnd != start) RecordTextDeleted(group, lineNo, start, old + start, oldEnd - start);
  if (newEnd != start) RecordTextInserted(group, lineNo, start, newEnd);
  FreeLineText(old);
  return 1;
}
