#include "document/splice_width.h"

#include <cstring>

#include "document/display_columns.h"
#include "document/fast_tab_width.h"
#include "document/sjis_text.h"

namespace {

struct Remembered {
  const LineNode* line = nullptr;
  uint64_t changes = 0;  // documentChanges when the width was right
  int tab = 0;
  uint64_t width = 0;
  // No tab from here to the line's end: the search for the next tab after an
  // edit stops there, so that a key on a long line without tabs reads no more
  // than the edit's bytes.
  uint32_t tabFree = 0;
};
Remembered remembered;

// Widths past this are clamped by TextWidth and not carried.
constexpr uint64_t kCarriedWidth = INT32_MAX / 2;

// A tab byte at p is a tab, not the second byte of a pair, when the lead bytes
// just before it (down to floor, a character start) are even in number.
bool RealTab(const unsigned char* bytes, uint32_t p, uint32_t floor) {
  const bool* lead = LeadBytes();
  uint32_t run = 0;
  while (p - run > floor && lead[bytes[p - run - 1]]) ++run;
  return run % 2 == 0;
}

// The last tab before end, or -1. A byte after a non-lead byte starts a
// character, so the run of lead bytes before a tab byte tells what it is.
int64_t LastTabBefore(const char* text, uint32_t end) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  while (end > 0) {
    const void* hit = memrchr(text, '\t', end);
    if (hit == nullptr) return -1;
    const auto p = static_cast<uint32_t>(static_cast<const char*>(hit) - text);
    if (RealTab(bytes, p, 0)) return p;
    end = p;
  }
  return -1;
}

// The first tab at or after from (a character start) before end, or -1.
int64_t FirstTabFrom(const char* text, uint32_t from, uint32_t end) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  uint32_t at = from;
  while (at < end) {
    const void* hit = std::memchr(text + at, '\t', end - at);
    if (hit == nullptr) return -1;
    const auto p = static_cast<uint32_t>(static_cast<const char*>(hit) - text);
    if (RealTab(bytes, p, from)) return p;
    at = p + 1;
  }
  return -1;
}

// The column after [from, to) (from a character start) walked from column w.
uint64_t WalkColumns(const char* text, uint32_t from, uint32_t to, uint64_t w, unsigned tab) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  uint32_t known = from;
  for (;;) {
    const void* hit = known < to ? std::memchr(text + known, '\t', to - known) : nullptr;
    if (hit == nullptr) return w + (to - known);
    const auto p = static_cast<uint32_t>(static_cast<const char*>(hit) - text);
    w += p - known;
    w += RealTab(bytes, p, known) ? TabColumns(w, tab) : 1;
    known = p + 1;
  }
}

// The width of a line of width `width` once the columns of a stretch of it
// moved from `then` to `now` where it starts: every column moves alike up to
// the stretch's first tab, `k` bytes in (negative: none), after which both
// readings stand on multiples of the tab width a fixed distance apart.
uint64_t MovedWidth(uint64_t width, uint64_t then, uint64_t now, int64_t k, unsigned tab) {
  if (k < 0) return width - then + now;
  const uint64_t tabThen = then + static_cast<uint64_t>(k);
  const uint64_t tabNow = now + static_cast<uint64_t>(k);
  return width - (tabThen + TabColumns(tabThen, tab)) + (tabNow + TabColumns(tabNow, tab));
}

void Remember(const LineNode* line, int tab, uint64_t width, uint32_t tabFree) {
  if (width > kCarriedWidth) {
    remembered = {};
    return;
  }
  remembered = {line, documentChanges, tab, width, tabFree};
}

void Widen(uint64_t width) {
  const int w = width > INT32_MAX ? INT32_MAX : static_cast<int>(width);
  if (w >= document.widestLine) document.widestLine = w;
}

}  // namespace

WidthBefore WidthBeforeSplice(const LineNode* line, ParseWindow oldWindow) {
  const int tab = CurrentTabWidth();
  if (remembered.line != line || remembered.changes != documentChanges || remembered.tab != tab) {
    return {false, 0, 0, 0, 0, 0};
  }
  const auto t = static_cast<unsigned>(tab);
  // Between the last tab and the window every byte is a column, and a tab
  // ends on a multiple of the tab width.
  const int64_t lastTab = LastTabBefore(line->text, oldWindow.start);
  const uint64_t phase = (oldWindow.start - static_cast<uint64_t>(lastTab + 1)) % t;
  return {true, remembered.width, phase, WalkColumns(line->text, oldWindow.start, oldWindow.end, phase, t),
          oldWindow.end, remembered.tabFree};
}

void WidenAfterSplice(const LineNode* line, const WidthBefore& before, ParseWindow newWindow) {
  const int tab = CurrentTabWidth();
  const auto t = static_cast<unsigned>(tab);
  if (!before.known) {
    // No byte takes more than a tab's width: a line too short to pass
    // widestLine could at most equal it, which changes nothing.
    const uint64_t bound = static_cast<uint64_t>(line->byteLength) * t;
    if (document.widestLine >= 0 && bound <= static_cast<uint64_t>(document.widestLine)) return;
    const uint64_t width = static_cast<uint64_t>(TextWidth(line->text, line->byteLength));
    Remember(line, tab, width, static_cast<uint32_t>(LastTabBefore(line->text, line->byteLength) + 1));
    Widen(width);
    return;
  }
  // The bytes after the window are the old ones, moved with its end.
  uint32_t tabFree = line->byteLength;
  if (before.tabFree <= before.oldEnd) {
    tabFree = newWindow.end;
  } else if (before.tabFree - before.oldEnd <= line->byteLength - newWindow.end) {
    tabFree = newWindow.end + (before.tabFree - before.oldEnd);
  }
  // After the window the bytes and their reading are the old ones. Every
  // column there moves by the window's change until the first tab, which
  // lands both on multiples of the tab width a fixed distance apart.
  const uint64_t endNow = WalkColumns(line->text, newWindow.start, newWindow.end, before.phase, t);
  const uint64_t moved = endNow > before.endThen ? endNow - before.endThen : before.endThen - endNow;
  // A move by whole tab stops leaves every tab where it ends.
  int64_t k = -1;
  if (moved % t != 0) {
    const int64_t nextTab = FirstTabFrom(line->text, newWindow.end, tabFree);
    if (nextTab < 0) tabFree = newWindow.end;
    if (nextTab >= 0) k = nextTab - newWindow.end;
  }
  const uint64_t width = MovedWidth(before.width, before.endThen, endNow, k, t);
  Remember(line, tab, width, tabFree);
  Widen(width);
}

LineWidth RememberedWidth(const LineNode* line) {
  if (remembered.line != line || remembered.changes != documentChanges || remembered.tab != CurrentTabWidth()) {
    return {false, 0, 0};
  }
  return {true, remembered.width, remembered.tabFree};
}

void CarryWidthToTail(const LineNode* head, const LineNode* tail, const LineWidth& whole, ColumnPlace before) {
  if (!whole.known || before.byte > head->byteLength) return;
  const int tab = CurrentTabWidth();
  const auto t = static_cast<unsigned>(tab);
  const uint32_t at = head->byteLength;
  const uint64_t atColumn = WalkColumns(head->text, before.byte, at, static_cast<uint64_t>(before.column), t);
  const uint32_t tabFree = whole.tabFree > at ? whole.tabFree - at : 0;
  // The tail's columns are the whole line's less atColumn.
  const int64_t firstTab = FirstTabFrom(tail->text, 0, tabFree);
  Remember(tail, tab, MovedWidth(whole.width, atColumn, 0, firstTab, t), firstTab >= 0 ? tabFree : 0);
}

void WidenAfterJoin(const LineNode* line, uint32_t headLength, ColumnPlace before, const LineWidth& tail) {
  if (!tail.known || before.byte > headLength) {
    WidenWidestLine(line);
    return;
  }
  const int tab = CurrentTabWidth();
  const auto t = static_cast<unsigned>(tab);
  const uint64_t headWidth = WalkColumns(line->text, before.byte, headLength, static_cast<uint64_t>(before.column), t);
  const uint32_t tabFree = headLength + tail.tabFree;
  // The tail's columns, each headWidth further on.
  const int64_t firstTab = FirstTabFrom(line->text, headLength, tabFree);
  const uint64_t width = MovedWidth(tail.width, 0, headWidth, firstTab >= 0 ? firstTab - headLength : -1, t);
  Remember(line, tab, width, firstTab >= 0 ? tabFree : headLength);
  Widen(width);
}
