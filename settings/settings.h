// The persisted options of the editor, read once at start and written once at exit.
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
  BYTE* toolButtons;
  int toolButtonCount;
  int showStatusBar;
  int autoIndent;
  int autoDeleteSpaces;
  int autoImOpen;
  int fullPathName;
};

// The one instance, holding the defaults until LoadSettings runs.
extern Settings settings;

int LoadSettings();
int SaveSettings();
