// FIFOs, devices and sockets are never opened as the document: reading one
// could block the editor for good or never end.
#pragma once

#include "platform/win32.h"

// 1 after telling the user, when path is such a file; nothing is changed.
int RefuseSpecialFile(HWND owner, const char* path, UINT icon);
