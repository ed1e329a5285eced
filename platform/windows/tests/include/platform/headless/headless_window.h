// The Windows test programs' form of what the headless backend was told to show:
// the cursors the program set (recorded by support/ui_script.cpp).
#pragma once

#include "platform/win32.h"

#include <vector>

// Every cursor the program set since the last check, in order.
std::vector<HCURSOR> TakeCursorChanges();
