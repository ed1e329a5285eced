// What the program's platform headers declare beyond the system's own, in the
// Windows build: the message-parameter helpers and the CP932 forms of the calls
// that carry file names.
#pragma once

#include <windows.h>
#include <shellapi.h>

#ifndef GET_X_LPARAM
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
#endif

// The dropped names in CP932 whatever the system's code page: names that have no
// CP932 form are left out (never passed on mangled) and counted.
UINT Cp932DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size);
UINT DragQueryUnrepresentableCount(HDROP drop);
#define DragQueryFileA(drop, index, buffer, size) Cp932DragQueryFile(drop, index, buffer, size)

// The settings live in the system's registry; no store of ours to report on.
const char* TakeRegistryStoreReport();
