// Helpers of the resource loaders, shared with the window core.
#pragma once

#include "platform/win32_types.h"

// Whether a resource load with this instance reads the program's own tables:
// every handle but HINST_COMMCTRL (the standard tool bar images) does.
bool IsProgramInstance(HINSTANCE instance);
// The number of a resource name: MAKEINTRESOURCEA(n), or the text "#n".
bool ResourceNumber(LPCSTR name, int* number);
// An icon of the program's resources at a size (0, 0: the image's own size);
// null when there is no such icon. LoadIconA and class icons come through here.
HICON LoadIconResource(LPCSTR name, int width, int height);
