// The options record of the editor: every folder reads it, settings/ loads it
// at start and saves it at exit.
#pragma once

#include "platform/win32.h"

struct Settings {
  LOGFONTA logFont;
  int tabCount;
  int showTab;
  int showDbsp;
  int showCrlf;
  int showEof;
  COLORREF markColor;
  int toolStrings;
  int largeIcons;
  int showToolBar;
  // Null, or a malloc block of toolButtonCount + 1 bytes: the index of each
  // button position (at most 13), then 0xFF. Whoever consumes it frees it.
  BYTE* toolButtons;
  int toolButtonCount;
  int showStatusBar;
  int autoIndent;
  int autoDeleteSpaces;
  int autoImOpen;
  int fullPathName;
  // Long lines are shown as several rows broken at the window's edge.
  int wrapLines;
  // Find and replace take the pattern as a regular expression.
  int regexSearch;
};

// The one instance, holding the defaults until LoadSettings runs.
extern Settings settings;

// Frees toolButtons and puts every default back (a new run inside one process).
void ResetSettings();
