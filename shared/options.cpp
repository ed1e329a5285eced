/*
 * Holds the editor's one settings record, which starts as a copy of the defaults and can be
 * returned to them.
 */
#include "shared/options.h"

#include <cstdlib>

namespace {

constexpr Settings kDefaults = {
    .logFont = {},
    .tabCount = 4,
    .showTab = 1,
    .showDbsp = 1,
    .showCrlf = 1,
    .showEof = 1,
    .markColor = 0x00C0C0C0,
    .toolStrings = 0,
    .largeIcons = 0,
    .showToolBar = 1,
    .toolButtons = nullptr,
    .toolButtonCount = 0,
    .showStatusBar = 1,
    .autoIndent = 0,
    .autoDeleteSpaces = 0,
    .autoImOpen = 0,
    .fullPathName = 0,
    .wrapLines = 0,
    .regexSearch = 0,
};

}  // namespace

Settings settings = kDefaults;

void ResetSettings() {
  // Freed first, because the copy overwrites the pointer with null.
  std::free(settings.toolButtons);
  settings = kDefaults;
}
