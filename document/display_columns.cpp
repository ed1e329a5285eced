#include "document/display_columns.h"

#include <cstdint>
#include <cstring>

#include "document/fast_tab_width.h"
#include "document/sjis_text.h"

namespace {

int ClampedColumns(int64_t w) { return w > INT32_MAX ? INT32_MAX : static_cast<int>(w); }

// Columns after the character at p, which starts at column w; advances p.
int64_t Advance(const char*& p, int64_t w, int tab, const bool* lead) {
  const auto b = static_cast<unsigned char>(*p);
  if (lead[b] && p[1] != '\0') {
    p += 2;
    return w + 2;
  }
  ++p;
  if (b == '\t') return w + tab - (w % tab);
  return w + 1;
}

}  // namespace

int DisplayWidth(const char* text, int n) {
  if (text == nullptr || n <= 0) return 0;
  // The first n characters end on a character start, so they measure as a
  // whole text of their bytes.
  return TextWidth(text, CharsToBytes(text, n));
}

int TextWidth(const char* text, uint32_t byteLength) {
  if (text == nullptr) return 0;
  // Every byte but a tab is one column (a pair is two bytes and two columns),
  // so only the tabs need looking at: from one tab to the next.
  const void* tabAt = std::memchr(text, '\t', byteLength);
  if (tabAt == nullptr) return ClampedColumns(byteLength);
  const auto tab = static_cast<unsigned>(CurrentTabWidth());
  const bool* lead = LeadBytes();
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  uint32_t known = 0;  // a character starts here
  uint64_t w = 0;      // at this column
  while (tabAt != nullptr) {
    const auto at = static_cast<uint32_t>(static_cast<const char*>(tabAt) - text);
    // The lead bytes just before the tab pair up from the first of them; an
    // odd one out takes the tab as its second byte.
    uint32_t run = 0;
    while (at - run > known && lead[bytes[at - run - 1]]) ++run;
    w += at - known;
    w += run % 2 == 0 ? TabColumns(w, tab) : 1;
    known = at + 1;
    tabAt = std::memchr(text + known, '\t', byteLength - known);
  }
  return ClampedColumns(static_cast<int64_t>(w + (byteLength - known)));
}

int CharAtDisplayColumn(const char* text, int column) {
  if (text == nullptr) return 0;
  const int tab = CurrentTabWidth();
  const bool* lead = LeadBytes();
  int64_t w = 0;
  int i = 0;
  const char* p = text;
  while (w < column && *p != '\0') {
    w = Advance(p, w, tab, lead);
    ++i;
  }
  if (w > column) return i - 1 > 0 ? i - 1 : 0;
  return i;
}
