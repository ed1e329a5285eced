#include "document/display_columns.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "document/fast_group_scan.h"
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
  // so only the tabs need looking at, and a text without one is its length.
  if (std::memchr(text, '\t', byteLength) == nullptr) return ClampedColumns(byteLength);
  const auto tab = static_cast<unsigned>(CurrentTabWidth());
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  uint64_t w = 0;
  bool trailIn = false;  // the next byte is the second of a pair begun before it
  uint32_t i = 0;
  // 64 bytes at a time: a tab that is the second byte of a pair is one column.
  for (; byteLength - i >= kGroupBytes; i += kGroupBytes) {
    const GroupMasks masks = ScanGroup(bytes + i);
    const uint64_t seconds = SecondBytes(masks.lead, trailIn);
    unsigned counted = 0;
    for (uint64_t tabs = masks.tabs & ~seconds; tabs != 0; tabs &= tabs - 1) {
      const auto at = static_cast<unsigned>(std::countr_zero(tabs));
      w += at - counted;
      w += TabColumns(w, tab);
      counted = at + 1;
    }
    w += kGroupBytes - counted;
    trailIn = ((masks.lead & ~seconds) >> (kGroupBytes - 1)) != 0;
  }
  const bool* lead = LeadBytes();
  for (; i < byteLength; ++i) {
    if (trailIn) {
      trailIn = false;
    } else if (lead[bytes[i]] && i + 1 < byteLength) {
      trailIn = true;
    } else if (bytes[i] == '\t') {
      w += TabColumns(w, tab);
      continue;
    }
    ++w;
  }
  return ClampedColumns(static_cast<int64_t>(w));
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
