// The long form of a short path name, asked of the system when it offers one.
#pragma once

#include "platform/win32.h"

// The length written to destination, or 0 when it cannot be had (the caller
// then uses the name as given).
DWORD LongPathName(LPCSTR source, LPSTR destination, DWORD size);
