// What the user is told when a save fails.
#pragma once

#include "platform/win32.h"

// String 8 for path; when the old content could not be put back after a write
// in place, also where its copy is.
void ShowSaveFailure(HWND owner, const char* path);
