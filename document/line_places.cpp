#include "document/line_places.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "document/fast_tab_width.h"
#include "document/sjis_text.h"
#include "document/sjis_walk.h"

namespace {

// Short lines are walked from their start: nothing to gain, nothing to go stale.
constexpr uint32_t kRememberedLineBytes = 4096;

// A long line's first walk leaves a mark every this many bytes, so that a
// question before every place known (a jump back, the painter's left edge
// after the caret came back) walks from the mark before it, not the start.
constexpr uint32_t kMarkBytes = 64 * 1024;

// Questions by character (the caret) and by column (the painter's left edge)
// each keep their own place, so neither pushes the other's away.
enum PlaceSlot { BY_CHAR = 0, BY_COLUMN = 1, SLOT_COUNT = 2 };

struct LineEntry {
  const LineNode* line = nullptr;
  uint64_t changes = 0;
  int tab = 0;
  // Bytes from the start known to hold no NUL, where the text functions stop;
  // the first NUL (or the line's end) when `exact`. Found as far as a walk
  // needs, so that a new entry does not read the whole line.
  uint32_t clean = 0;
  bool exact = false;
  bool known[SLOT_COUNT] = {};
  ColumnPlace place[SLOT_COUNT] = {};
  // marks[i] is the place of the first character at or after byte
  // (i + 1) * kMarkBytes; the marks run unbroken from the line's start.
  std::vector<ColumnPlace> marks;
  unsigned lastUse = 0;
};

constexpr int kEntries = 4;
LineEntry entries[kEntries];
unsigned useClock = 0;

bool Matches(const LineEntry& e, const LineNode* line, uint64_t changes, int tab) {
  return e.line == line && e.changes == changes && e.tab == tab;
}

void Key(LineEntry& e, const LineNode* line, int tab) {
  e.line = line;
  e.changes = documentChanges;
  e.tab = tab;
}

// The bytes a walk may use to reach `reach`: NUL-free from the start, and
// reach or more of them unless a NUL comes first.
uint32_t UsableTo(LineEntry& e, const LineNode* line, uint64_t reach) {
  if (e.exact) return e.clean;
  const uint32_t end = reach < line->byteLength ? static_cast<uint32_t>(reach) : line->byteLength;
  if (end > e.clean) {
    const auto more = static_cast<uint32_t>(strnlen(line->text + e.clean, end - e.clean));
    e.clean += more;
    e.exact = e.clean < end || e.clean == line->byteLength;
  }
  return e.clean;
}

// How far into the line a walk from `from` to the target can read: a
// character takes at most two bytes and a column at most one, and a pair's
// second byte may follow.
uint64_t ReachOf(const ColumnPlace& from, bool byChar, int64_t target) {
  const auto ahead = static_cast<uint64_t>(target - (byChar ? from.charIndex : from.column));
  return from.byte + (byChar ? 2 * ahead : ahead) + 2;
}

// The line's entry, made afresh (the least recently used one) when it has none.
LineEntry& EntryFor(const LineNode* line, int tab) {
  LineEntry* oldest = &entries[0];
  for (LineEntry& e : entries) {
    if (Matches(e, line, documentChanges, tab)) {
      e.lastUse = ++useClock;
      return e;
    }
    if (e.lastUse < oldest->lastUse) oldest = &e;
  }
  *oldest = LineEntry{};
  Key(*oldest, line, tab);
  oldest->lastUse = ++useClock;
  return *oldest;
}

int64_t AtOf(const ColumnPlace& p, bool byChar) { return byChar ? p.charIndex : p.column; }

// The known place nearest at or before target, in the order `key` gives
// places: by character, by column or by byte.
template <typename Key>
ColumnPlace NearestBefore(const LineEntry& e, int64_t target, Key key) {
  ColumnPlace best = kLineStart;
  const auto mark = std::upper_bound(e.marks.begin(), e.marks.end(), target,
                                     [&key](int64_t t, const ColumnPlace& p) { return t < key(p); });
  if (mark != e.marks.begin()) best = *std::prev(mark);
  for (int s = 0; s < SLOT_COUNT; ++s) {
    if (e.known[s] && key(e.place[s]) <= target && key(e.place[s]) > key(best)) best = e.place[s];
  }
  return best;
}

ColumnPlace StartFor(const LineEntry& e, bool byChar, int64_t target) {
  return NearestBefore(e, target, [byChar](const ColumnPlace& p) { return AtOf(p, byChar); });
}

ColumnPlace StartAtByte(const LineEntry& e, uint32_t byte) {
  return NearestBefore(e, byte, [](const ColumnPlace& p) { return static_cast<int64_t>(p.byte); });
}

// The index of the first character at or after byte (a NUL-free one, as are
// those before it), counted from the place `from` before it.
int CharIndexAtByte(const char* text, const ColumnPlace& from, uint32_t byte) {
  if (byte <= from.byte) return from.charIndex;
  return from.charIndex + static_cast<int>(CountCharStarts(text + from.byte, byte - from.byte));
}

bool Walkable(const LineNode* line) { return line != nullptr && line->text != nullptr; }

// Where a walk from `from` to the target starts once it has left a mark at
// each boundary it is sure to pass beyond the last mark: a character takes at
// least a byte, and a byte at most a tab's columns.
ColumnPlace MarkOnTheWay(LineEntry& e, const LineNode* line, ColumnPlace from, bool byChar, int64_t target,
                         int tab) {
  for (;;) {
    const uint64_t boundary = (static_cast<uint64_t>(e.marks.size()) + 1) * kMarkBytes;
    if (from.byte > boundary) return from;
    const auto ahead = static_cast<uint64_t>(target - AtOf(from, byChar));
    if (from.byte + (byChar ? ahead : ahead / static_cast<uint64_t>(tab)) <= boundary) return from;
    const uint32_t usable = UsableTo(e, line, boundary + 2);
    if (usable <= boundary) return from;
    const ColumnPlace mark =
        WalkToChar(line->text, usable, from, CharIndexAtByte(line->text, from, static_cast<uint32_t>(boundary)), tab);
    try {
      e.marks.push_back(mark);
    } catch (const std::bad_alloc&) {
      return mark;
    }
    from = mark;
  }
}

// Walks line to target (a character index or a column) with walk, starting from
// the nearest remembered place on a long line and remembering where it ended.
template <typename Target, typename Walk>
ColumnPlace RememberedWalk(const LineNode* line, Target target, PlaceSlot slot, Walk walk) {
  if (!Walkable(line) || target <= 0) return kLineStart;
  const int tab = CurrentTabWidth();
  if (line->byteLength < kRememberedLineBytes) {
    const auto usable = static_cast<uint32_t>(strnlen(line->text, line->byteLength));
    return walk(line->text, usable, kLineStart, target, tab);
  }
  LineEntry& e = EntryFor(line, tab);
  const bool byChar = slot == BY_CHAR;
  const ColumnPlace from =
      MarkOnTheWay(e, line, StartFor(e, byChar, target), byChar, static_cast<int64_t>(target), tab);
  const uint32_t usable = UsableTo(e, line, ReachOf(from, byChar, static_cast<int64_t>(target)));
  ColumnPlace place = walk(line->text, usable, from, target, tab);
  e.place[slot] = place;
  e.known[slot] = true;
  return place;
}

}  // namespace

ColumnPlace PlaceOfChar(const LineNode* line, int charIndex) {
  return RememberedWalk(line, charIndex, BY_CHAR, WalkToChar);
}

ColumnPlace KnownPlaceBefore(const LineNode* line, uint32_t byte) {
  if (!Walkable(line) || line->byteLength < kRememberedLineBytes) return kLineStart;
  const int tab = CurrentTabWidth();
  for (const LineEntry& e : entries) {
    if (Matches(e, line, documentChanges, tab)) return StartAtByte(e, byte);
  }
  return kLineStart;
}

ColumnPlace PlaceOfByte(const LineNode* line, uint32_t byte) {
  if (!Walkable(line) || byte == 0) return kLineStart;
  ColumnPlace from = kLineStart;
  uint32_t usable = 0;
  if (line->byteLength < kRememberedLineBytes) {
    usable = static_cast<uint32_t>(strnlen(line->text, line->byteLength));
  } else {
    LineEntry& e = EntryFor(line, CurrentTabWidth());
    from = StartAtByte(e, byte);
    usable = UsableTo(e, line, static_cast<uint64_t>(byte) + 2);
  }
  return PlaceOfChar(line, CharIndexAtByte(line->text, from, byte < usable ? byte : usable));
}

unsigned short CharCodeAt(const LineNode* line, int charIndex) {
  if (!Walkable(line) || charIndex < 0 || charIndex >= line->charCount) return 0;
  return CharCodeAtByte(line, PlaceOfChar(line, charIndex).byte);
}

unsigned short CharCodeAtByte(const LineNode* line, uint32_t byte) {
  if (!Walkable(line) || byte >= line->byteLength) return 0;
  const char* p = line->text + byte;
  unsigned short code = static_cast<unsigned char>(p[0]);
  if (IsDoubleByteAt(p)) code |= static_cast<unsigned short>(static_cast<unsigned char>(p[1]) << 8);
  return code;
}

int LineDisplayWidth(const LineNode* line, int charIndex) {
  const int64_t column = PlaceOfChar(line, charIndex).column;
  return column > INT32_MAX ? INT32_MAX : static_cast<int>(column);
}

ColumnPlace PlaceAtColumn(const LineNode* line, int64_t column) {
  return RememberedWalk(line, column, BY_COLUMN, WalkToColumn);
}

void ForgetLinePlaces() {
  for (LineEntry& e : entries) e = LineEntry{};
}

void KeepPlacesBefore(const LineNode* line, uint64_t changesBefore, uint32_t oldLength, uint32_t at) {
  if (!Walkable(line) || at > oldLength || at > line->byteLength) return;
  const int tab = CurrentTabWidth();
  for (LineEntry& e : entries) {
    if (!Matches(e, line, changesBefore, tab)) continue;
    // A lone lead byte just before `at` may have become a pair with what came.
    const bool leadBefore = at > 0 && LeadBytes()[static_cast<unsigned char>(line->text[at - 1])];
    const auto stale = [at, leadBefore](const ColumnPlace& p) { return p.byte > at || (p.byte == at && leadBefore); };
    for (int s = 0; s < SLOT_COUNT; ++s) {
      if (stale(e.place[s])) e.known[s] = false;
    }
    e.marks.erase(std::find_if(e.marks.begin(), e.marks.end(), stale), e.marks.end());
    // The bytes before `at` are the old ones: a NUL found among them stands,
    // and what was known clean of them still is.
    if (!(e.exact && e.clean < at)) {
      if (e.clean > at) e.clean = at;
      e.exact = false;
    }
    Key(e, line, tab);
    return;
  }
}
