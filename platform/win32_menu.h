// Menus, accelerator tables and the program's resources (strings, menus,
// accelerators, icons). Menus and tables are plain data kept by the platform
// core; a backend only shows them and reports what the user picked.
#pragma once

#include "platform/win32_types.h"

// ---- Menu item flags ---------------------------------------------------------
#define MF_INSERT 0x00000000L
#define MF_CHANGE 0x00000080L
#define MF_APPEND 0x00000100L
#define MF_DELETE 0x00000200L
#define MF_REMOVE 0x00001000L

#define MF_BYCOMMAND 0x00000000L
#define MF_BYPOSITION 0x00000400L

#define MF_SEPARATOR 0x00000800L

#define MF_ENABLED 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L

#define MF_UNCHECKED 0x00000000L
#define MF_CHECKED 0x00000008L
#define MF_USECHECKBITMAPS 0x00000200L

#define MF_STRING 0x00000000L
#define MF_BITMAP 0x00000004L
#define MF_OWNERDRAW 0x00000100L

#define MF_POPUP 0x00000010L
#define MF_MENUBARBREAK 0x00000020L
#define MF_MENUBREAK 0x00000040L

#define MF_UNHILITE 0x00000000L
#define MF_HILITE 0x00000080L

#define MF_DEFAULT 0x00001000L
#define MF_SYSMENU 0x00002000L
#define MF_HELP 0x00004000L
#define MF_RIGHTJUSTIFY 0x00004000L
#define MF_MOUSESELECT 0x00008000L

// The check mark of an item set by CheckMenuRadioItem is a bullet.
#define MFT_RADIOCHECK 0x00000200L

// ---- TrackPopupMenu flags ----------------------------------------------------
#define TPM_LEFTBUTTON 0x0000L
#define TPM_RIGHTBUTTON 0x0002L
#define TPM_LEFTALIGN 0x0000L
#define TPM_CENTERALIGN 0x0004L
#define TPM_RIGHTALIGN 0x0008L
#define TPM_TOPALIGN 0x0000L
#define TPM_VCENTERALIGN 0x0010L
#define TPM_BOTTOMALIGN 0x0020L
#define TPM_NONOTIFY 0x0080L
#define TPM_RETURNCMD 0x0100L

// ---- Menus -------------------------------------------------------------------
// Handles name menus kept by the platform core. A pop-up belongs to the menu it
// was inserted into; destroying a menu destroys its pop-ups with it.
HMENU CreateMenu();
HMENU CreatePopupMenu();
HMENU LoadMenuA(HINSTANCE instance, LPCSTR name);
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);

// The menu bar of a top-level window. A class menu given as MAKEINTRESOURCEA(id)
// is loaded when the window is created.
HMENU GetMenu(HWND window);
BOOL SetMenu(HWND window, HMENU menu);
BOOL DrawMenuBar(HWND window);

HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);
// The command id of the item at position; 0 for a separator, -1 (as UINT) for a
// pop-up or a position that does not exist.
UINT GetMenuItemID(HMENU menu, int position);
// Copies the item's text (at most maxCount - 1 bytes and a NUL) and returns the
// bytes copied; with a null buffer returns the text's length. 0 when not found.
int GetMenuStringA(HMENU menu, UINT item, LPSTR text, int maxCount, UINT flags);

// item is a command id (MF_BYCOMMAND, found in pop-ups too) or a position
// (MF_BYPOSITION; -1 appends). newItem is a command id, or the HMENU of a
// pop-up when MF_POPUP is given.
BOOL InsertMenuA(HMENU menu, UINT item, UINT flags, UINT_PTR newItem, LPCSTR text);
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR newItem, LPCSTR text);
BOOL ModifyMenuA(HMENU menu, UINT item, UINT flags, UINT_PTR newItem, LPCSTR text);
// DeleteMenu destroys a pop-up item's menu; RemoveMenu keeps it for the caller.
BOOL DeleteMenu(HMENU menu, UINT item, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT item, UINT flags);

// Return the previous state, or (UINT)-1 / (DWORD)-1 when the item does not exist.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
// Item flags (MF_GRAYED, MF_CHECKED, MF_SEPARATOR, MF_POPUP ...); for a pop-up
// item the high byte of the low word holds its item count. (UINT)-1 when missing.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);

// Shows a pop-up at screen point (x, y). The owner gets WM_INITMENUPOPUP before
// it opens, WM_MENUSELECT while items are highlighted and when it closes, and
// the chosen command as a posted WM_COMMAND. Returns nonzero when shown; with
// TPM_RETURNCMD returns the chosen command instead and posts nothing.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);

// ---- Accelerator tables ------------------------------------------------------
#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

struct ACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
};
static_assert(sizeof(ACCEL) == 6, "ACCEL is 6 bytes");
typedef ACCEL* LPACCEL;

HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name);
HACCEL CreateAcceleratorTableA(LPACCEL entries, int count);
// With a null buffer: the number of entries; else copies at most count entries
// and returns how many were copied.
int CopyAcceleratorTableA(HACCEL table, LPACCEL entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// A WM_KEYDOWN or WM_SYSKEYDOWN whose key and Shift/Ctrl/Alt state match an
// entry exactly is sent to window as WM_COMMAND (high word 1, low word the
// command), whichever window the message was for. Returns nonzero then.
int TranslateAcceleratorA(HWND window, HACCEL table, LPMSG message);

// ---- Resources ---------------------------------------------------------------
// The program has one module: any instance handle but HINST_COMMCTRL names it.
// Copies the string (at most bufferMax - 1 bytes, then a NUL) and returns the
// bytes copied; a missing string leaves an empty text and returns 0.
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax);
// type IMAGE_ICON; cx, cy 0 for the icon's own size (16 x 16 for the small one).
HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags);
BOOL DestroyIcon(HICON icon);
// Resource lookups by number (names are MAKEINTRESOURCEA numbers here).
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);

#define RT_ICON MAKEINTRESOURCEA(3)
#define RT_MENU MAKEINTRESOURCEA(4)
#define RT_DIALOG MAKEINTRESOURCEA(5)
#define RT_STRING MAKEINTRESOURCEA(6)
#define RT_ACCELERATOR MAKEINTRESOURCEA(9)
#define RT_GROUP_ICON MAKEINTRESOURCEA(14)
