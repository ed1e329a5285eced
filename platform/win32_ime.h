// The input method. The backend runs the composition and delivers it to the focus
// window as WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION (GCS_RESULTSTR when a
// string was committed) and WM_IME_ENDCOMPOSITION; the committed string is CP932.
#pragma once

#include "platform/win32_types.h"
#include "platform/win32_gdi.h"

// WM_IME_COMPOSITION lParam flags, also the index of ImmGetCompositionStringA.
#define GCS_COMPREADSTR 0x0001
#define GCS_COMPREADATTR 0x0002
#define GCS_COMPREADCLAUSE 0x0004
#define GCS_COMPSTR 0x0008
#define GCS_COMPATTR 0x0010
#define GCS_COMPCLAUSE 0x0020
#define GCS_CURSORPOS 0x0080
#define GCS_DELTASTART 0x0100
#define GCS_RESULTREADSTR 0x0200
#define GCS_RESULTREADCLAUSE 0x0400
#define GCS_RESULTSTR 0x0800
#define GCS_RESULTCLAUSE 0x1000

// Composition window styles.
#define CFS_DEFAULT 0x0000
#define CFS_RECT 0x0001
#define CFS_POINT 0x0002
#define CFS_FORCE_POSITION 0x0020

#define IMM_ERROR_NODATA (-1)
#define IMM_ERROR_GENERAL (-2)

struct COMPOSITIONFORM {
  DWORD dwStyle;
  POINT ptCurrentPos;
  RECT rcArea;
};
typedef COMPOSITIONFORM* LPCOMPOSITIONFORM;

// The window's input context; null for a window that does not exist.
HIMC ImmGetContext(HWND window);
BOOL ImmReleaseContext(HWND window, HIMC context);
BOOL ImmGetOpenStatus(HIMC context);
BOOL ImmSetOpenStatus(HIMC context, BOOL open);
// CFS_POINT places the composition at a client point of the context's window.
BOOL ImmSetCompositionWindow(HIMC context, LPCOMPOSITIONFORM form);
BOOL ImmSetCompositionFontA(HIMC context, LPLOGFONTA font);
// GCS_RESULTSTR: the committed string's bytes; GCS_COMPSTR: the string being
// composed. With a null buffer or size 0 returns the byte length; else copies at
// most size bytes (no NUL) and returns the bytes copied. IMM_ERROR_GENERAL for a
// bad context or index.
LONG ImmGetCompositionStringA(HIMC context, DWORD index, LPVOID buffer, DWORD size);
