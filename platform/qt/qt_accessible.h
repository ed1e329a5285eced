// The program's windows in the desktop's accessibility tree: the text view as a
// text a screen reader reads, the tool bar's buttons and the status bar's parts.
#pragma once

#include "platform/win32_types.h"

// Makes the core's windows known to Qt's accessibility; once, at the start.
void InstallAccessibility();
// The window's picture or caret changed: a screen reader hears of caret moves,
// selection and text changes (gathered and sent once the program is idle).
void AccessibleWindowChanged(HWND window);
