// Files dropped on a window. A drop holds CP932 names; a backend makes one from the
// native names it received (platform/core/drop_files.h) and posts WM_DROPFILES with
// the drop as wParam.
#pragma once

#include "platform/win32_types.h"

// index 0xFFFFFFFF: the number of names. Otherwise name number index: with a null
// buffer its length without the NUL; else at most size - 1 bytes of it and a NUL,
// returning the bytes copied (a cut name is not marked: ask for the length first).
// 0 for a bad index.
UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size);
// Where the drop happened, in client coordinates; TRUE when inside the client area.
BOOL DragQueryPoint(HDROP drop, POINT* point);
void DragFinish(HDROP drop);
void DragAcceptFiles(HWND window, BOOL accept);

// Dropped names that have no CP932 form are left out of the drop (never passed on
// mangled); this tells how many were, so the program can say so.
UINT DragQueryUnrepresentableCount(HDROP drop);
