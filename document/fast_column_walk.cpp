#include "document/fast_column_walk.h"

#include <cstring>

#include "document/fast_tab_width.h"
#include "document/sjis_text.h"
#include "document/sjis_walk.h"

namespace {

// Whether byte `at` is the second byte of a pair. `known` <= at is a character
// start: the lead bytes just before `at` pair up from the first of them.
bool IsTrail(const unsigned char* bytes, uint32_t known, uint32_t at, const bool* lead) {
  uint32_t run = 0;
  while (at - run > known && lead[bytes[at - run - 1]]) ++run;
  return run % 2 == 1;
}

// The next tab at or after `from` that starts a character, or n. `known` <=
// from is a character start.
uint32_t NextTab(const char* text, uint32_t n, uint32_t known, uint32_t from, const bool* lead) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  while (from < n) {
    const void* found = std::memchr(text + from, '\t', n - from);
    if (found == nullptr) return n;
    const auto at = static_cast<uint32_t>(static_cast<const char*>(found) - text);
    if (!IsTrail(bytes, known, at, lead)) return at;
    from = at + 1;  // the tab is the second byte of a pair: one more column
  }
  return n;
}

int CharsBetween(const char* text, uint32_t from, uint32_t to) {
  return static_cast<int>(CountCharStarts(text + from, to - from));
}

}  // namespace

ColumnPlace WalkToChar(const char* text, uint32_t n, ColumnPlace from, int charIndex, int tab) {
  if (charIndex <= from.charIndex) return from;
  const auto wanted = static_cast<size_t>(charIndex - from.charIndex);
  uint32_t end = from.byte + static_cast<uint32_t>(ByteOfChar(text + from.byte, n - from.byte, wanted));
  int index = charIndex;
  if (end >= n) {
    end = n;
    const int count = from.charIndex + CharsBetween(text, from.byte, n);
    if (count < index) index = count;
  }
  const bool* lead = LeadBytes();
  uint64_t w = static_cast<uint64_t>(from.column);
  uint32_t known = from.byte;
  for (uint32_t at = NextTab(text, end, known, known, lead); at < end; at = NextTab(text, end, known, known, lead)) {
    w += at - known;
    w += TabColumns(w, static_cast<unsigned>(tab));
    known = at + 1;
  }
  w += end - known;
  return {index, end, static_cast<int64_t>(w)};
}

ColumnPlace WalkToColumn(const char* text, uint32_t n, ColumnPlace from, int64_t column, int tab) {
  if (column <= from.column) return from;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  const bool* lead = LeadBytes();
  int index = from.charIndex;
  uint32_t known = from.byte;
  int64_t w = from.column;
  for (;;) {
    const uint32_t at = NextTab(text, n, known, known, lead);
    if (column < w + (at - known)) {
      // Inside the stretch: the byte under the column, or the pair it ends.
      uint32_t target = known + static_cast<uint32_t>(column - w);
      if (IsTrail(bytes, known, target, lead)) --target;
      return {index + CharsBetween(text, known, target), target, w + (target - known)};
    }
    index += CharsBetween(text, known, at);
    w += at - known;
    if (at == n) return {index, n, w};
    const int64_t next = w + TabColumns(static_cast<uint64_t>(w), static_cast<unsigned>(tab));
    if (column < next) return {index, at, w};
    index += 1;
    w = next;
    known = at + 1;
  }
}
