#include "document/line_places.h"

#include <cstring>

#include "document/fast_tab_width.h"
#include "document/sjis_text.h"
#include "document/sjis_walk.h"

namespace {

// Short lines are walked from their start: nothing to gain, nothing to go stale.
constexpr uint32_t kRememberedLineBytes = 4096;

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

// The known place nearest before the target, by character or by column.
ColumnPlace StartFor(const LineEntry& e, bool byChar, int64_t target) {
  ColumnPlace best = kLineStart;
  for (int s = 0; s < SLOT_COUNT; ++s) {
    if (!e.known[s]) continue;
    const ColumnPlace& p = e.place[s];
    const int64_t at = byChar ? p.charIndex : p.column;
    const int64_t bestAt = byChar ? best.charIndex : best.column;
    if (at <= target && at > bestAt) best = p;
  }
  return best;
}

bool Walkable(const LineNode* line) { return line != nullptr && line->text != nullptr; }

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
  const ColumnPlace from = StartFor(e, byChar, target);
  const uint32_t usable = UsableTo(e, line, ReachOf(from, byChar, static_cast<int64_t>(target)));
  ColumnPlace place = walk(line->text, usable, from, target, tab);
  e.place[slot] = place;
  e.known[slot] = true;
  return place;
}

// The known place nearest before byte, or the line's start.
ColumnPlace StartAtByte(const LineEntry& e, uint32_t byte) {
  ColumnPlace best = kLineStart;
  for (int s = 0; s < SLOT_COUNT; ++s) {
    if (e.known[s] && e.place[s].byte <= byte && e.place[s].byte > best.byte) best = e.place[s];
  }
  return best;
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
  const uint32_t to = byte < usable ? byte : usable;
  const size_t ahead = to > from.byte ? CountCharStarts(line->text + from.byte, to - from.byte) : 0;
  return PlaceOfChar(line, from.charIndex + static_cast<int>(ahead));
}

unsigned short CharCodeAt(const LineNode* line, int charIndex) {
  if (!Walkable(line) || charIndex < 0 || charIndex >= line->charCount) return 0;
  const char* p = line->text + PlaceOfChar(line, charIndex).byte;
  unsigned short code = static_cast<unsigned char>(p[0]);
  if (IsDoubleByteAt(p)) code |= static_cast<unsigned short>(static_cast<unsigned char>(p[1]) << 8);
  return code;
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
    for (int s = 0; s < SLOT_COUNT; ++s) {
      const ColumnPlace& p = e.place[s];
      if (p.byte > at || (p.byte == at && leadBefore)) e.known[s] = false;
    }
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
