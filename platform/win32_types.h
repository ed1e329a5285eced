// Basic types of the Windows-shaped platform layer. Every other platform header
// builds on these. Sizes follow the 32-bit Windows interface where the program
// stores or exchanges them (LONG and DWORD are 32 bits, LOGFONTA is 60 bytes);
// handles and message parameters are pointer sized.
#pragma once

#include <cstddef>
#include <cstdint>

#define WINAPI
#define CALLBACK
#define APIENTRY

// Gives Windows-style names to fixed-width integers, pointers, handles and small records, and
// packs or unpacks values held in one integer. Each handle declared by the macro points to its own
// dummy struct, so the compiler rejects passing one kind for another. The MAKE macros join two
// 16-bit halves for message parameters, and LOWORD, HIWORD and the GET macros split them again.
typedef int BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef unsigned int UINT;
typedef int INT;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef char CHAR;
typedef unsigned char UCHAR;
typedef void VOID;
typedef int64_t LONGLONG;

typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t DWORD_PTR;
typedef size_t SIZE_T;

typedef CHAR* LPSTR;
typedef const CHAR* LPCSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;
typedef LONG* PLONG;
typedef BOOL* LPBOOL;
typedef WORD ATOM;
typedef DWORD COLORREF;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Handles are opaque: their values are names the platform hands out, not addresses.
#define RUVO_DECLARE_HANDLE(name) \
  struct name##__ {               \
    int unused;                   \
  };                              \
  typedef struct name##__* name

// Being void*, this accepts any typed handle implicitly, but going back to a typed handle needs a
// cast.
typedef void* HANDLE;
RUVO_DECLARE_HANDLE(HWND);
RUVO_DECLARE_HANDLE(HINSTANCE);
RUVO_DECLARE_HANDLE(HMENU);
RUVO_DECLARE_HANDLE(HACCEL);
RUVO_DECLARE_HANDLE(HDC);
RUVO_DECLARE_HANDLE(HGDIOBJ);
RUVO_DECLARE_HANDLE(HFONT);
RUVO_DECLARE_HANDLE(HPEN);
RUVO_DECLARE_HANDLE(HBRUSH);
RUVO_DECLARE_HANDLE(HBITMAP);
RUVO_DECLARE_HANDLE(HICON);
RUVO_DECLARE_HANDLE(HKEY);
RUVO_DECLARE_HANDLE(HDROP);
RUVO_DECLARE_HANDLE(HIMC);
RUVO_DECLARE_HANDLE(HRSRC);
RUVO_DECLARE_HANDLE(HPROPSHEETPAGE);
typedef HINSTANCE HMODULE;
typedef HICON HCURSOR;
typedef HANDLE HGLOBAL;
typedef HKEY* PHKEY;

// The parameter list is a placeholder: cast to the function's real signature before calling.
typedef INT_PTR (*FARPROC)();

struct POINT {
  LONG x;
  LONG y;
};
typedef POINT* LPPOINT;

struct SIZE {
  LONG cx;
  LONG cy;
};

// By Windows convention right and bottom lie just outside the area, so the width is right - left.
struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};
typedef MSG* LPMSG;

typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef INT_PTR (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void (*TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

#define MAKEWORD(a, b) ((WORD)(((BYTE)((DWORD_PTR)(a) & 0xff)) | ((WORD)((BYTE)((DWORD_PTR)(b) & 0xff))) << 8))
// The high half is widened to DWORD before the shift; MAKELONG(0x5678, 0x1234) gives 0x12345678.
#define MAKELONG(a, b) ((LONG)(((WORD)((DWORD_PTR)(a) & 0xffff)) | ((DWORD)((WORD)((DWORD_PTR)(b) & 0xffff))) << 16))
#define LOWORD(l) ((WORD)((DWORD_PTR)(l) & 0xffff))
#define HIWORD(l) ((WORD)(((DWORD_PTR)(l) >> 16) & 0xffff))
#define LOBYTE(w) ((BYTE)((DWORD_PTR)(w) & 0xff))
#define HIBYTE(w) ((BYTE)(((DWORD_PTR)(w) >> 8) & 0xff))
// The DWORD cast stops sign extension where pointers are 64 bits: a high half of 0x8000 gives
// 0x80000000, not 0xFFFFFFFF80000000.
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))
// Going through short keeps negative coordinates: 0xFFF6 becomes -10, not 65526.
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
// True for values below 0x10000, null included; such a pointer carries an id and must not be
// dereferenced.
#define IS_INTRESOURCE(p) ((((ULONG_PTR)(p)) >> 16) == 0)

// Red sits in the lowest byte: RGB(0x11, 0x22, 0x33) is 0x00332211.
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))

#define MAX_PATH 260
