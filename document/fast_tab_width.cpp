#include "document/fast_tab_width.h"

#include <cassert>

#include "shared/options.h"

int CurrentTabWidth() {
  int tab = settings.tabCount;
  // The loaders clamp the setting; never divide by a width outside it.
  assert(tab >= 1 && tab <= 16);
  if (tab < 1) return 1;
  if (tab > 16) return 16;
  return tab;
}
