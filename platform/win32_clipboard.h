// Global memory blocks and the clipboard. The program's clipboard calls work on a
// store in the core; the backend carries its text to and from the system clipboard
// when the clipboard is opened and closed.
#pragma once

#include "platform/win32_kernel.h"
#include "platform/win32_types.h"

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

// Blocks are always zero filled. Null (ERROR_NOT_ENOUGH_MEMORY) when out of memory.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// Null for a block of size 0 or an unknown handle.
LPVOID GlobalLock(HGLOBAL block);
// TRUE while the block stays locked, FALSE when this was the last lock.
BOOL GlobalUnlock(HGLOBAL block);
SIZE_T GlobalSize(HGLOBAL block);
HGLOBAL GlobalReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags);
// Null on success; the handle itself when it is unknown or owned by the clipboard.
HGLOBAL GlobalFree(HGLOBAL block);

#define CF_TEXT 1
#define CF_OEMTEXT 7
#define CF_UNICODETEXT 13

// The editor's exact CP932 bytes, put beside the text on the system clipboard so a
// copy between editors keeps every byte (codes that share one Unicode character).
#define RUVO_CP932_CLIPBOARD_FORMAT "ruvo CP932 text"

// Fails when the clipboard is already open or the system clipboard cannot be had.
BOOL OpenClipboard(HWND owner);
// Publishes to the system clipboard when the content was changed while open.
BOOL CloseClipboard();
BOOL EmptyClipboard();
// The clipboard owns the block from then on (also when it replaces an older one).
// Null, and the block stays the caller's, when the clipboard is not open.
HANDLE SetClipboardData(UINT format, HANDLE block);
// The clipboard's own block, valid until the clipboard is closed. For CF_TEXT: the
// CP932 text and its NUL.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
// The same name (any case of ASCII letters) gives the same number, from 0xC000 on.
UINT RegisterClipboardFormatA(LPCSTR formatName);
