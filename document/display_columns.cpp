#include "document/display_columns.h"

#include <cassert>
#include <cstdint>
#include <cstring>

#include "document/sjis_text.h"
#include "settings/settings.h"

namespace {

int TabWidth() {
  int tab = settings.tabCount;
  // The loaders clamp the setting; never divide by a width outside it.
  assert(tab >= 1 && tab <= 16);
  if (tab < 1) return 1;
  if (tab > 16) return 16;
  return tab;
}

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
  const int tab = TabWidth();
  const bool* lead = LeadBytes();
  int64_t w = 0;
  const char* p = text;
  for (int i = 0; i < n && *p != '\0'; ++i) w = Advance(p, w, tab, lead);
  // Only a line of hundreds of millions of tabs gets here.
  return w > INT32_MAX ? INT32_MAX : static_cast<int>(w);
}

int TextWidth(const char* text, uint32_t byteLength) {
  if (text == nullptr) return 0;
  // Without tabs every byte is one column: a pair is two bytes and two columns.
  if (std::memchr(text, '\t', byteLength) == nullptr) {
    return byteLength > INT32_MAX ? INT32_MAX : static_cast<int>(byteLength);
  }
  return DisplayWidth(text, INT32_MAX);
}

int CharAtDisplayColumn(const char* text, int column) {
  if (text == nullptr) return 0;
  const int tab = TabWidth();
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
