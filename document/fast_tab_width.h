// The tab width every column computation uses.
#pragma once

#include <cstdint>

// settings.tabCount, kept within 1 to 16 so that no computation divides by 0.
int CurrentTabWidth();

// Columns a tab starting at column w takes (1 to tab): to the next multiple of
// tab, found without a division for the usual widths 1, 2, 4, 8 and 16.
inline unsigned TabColumns(uint64_t w, unsigned tab) {
  const unsigned into = (tab & (tab - 1)) == 0 ? static_cast<unsigned>(w & (tab - 1)) : static_cast<unsigned>(w % tab);
  return tab - into;
}
