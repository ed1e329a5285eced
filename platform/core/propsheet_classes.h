// The window classes of the property sheet's controls.
#pragma once

#include "platform/win32_types.h"

// Registers "SysTabControl32" and "msctls_updown32" once per window core.
// PropertySheetA does it itself; InitCommonControlsEx should too, for dialogs
// that hold an up-down control outside a sheet.
void RegisterSheetControlClasses();

LRESULT TabControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT UpDownProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A button-like edge: light above and left, dark below and right (the other
// way round when sunken).
void DrawRaisedEdge(HDC dc, const RECT& rect, bool sunken);
