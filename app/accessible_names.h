// Names from the string table that screen readers say for the main window's parts.
#pragma once

#include "platform/win32.h"

void NameForScreenReaders(HWND window, UINT stringId);
