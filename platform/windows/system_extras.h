// What the program's platform headers declare beyond the system's own, in the
// Windows build: the message-parameter helpers and the CP932 forms of the calls
// that carry texts.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <imm.h>
#include <prsht.h>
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

// Texts between the program (CP932) and the system (UTF-16), on any code page.
BOOL Cp932GetMessage(LPMSG message, HWND window, UINT filterMin, UINT filterMax);
int Cp932LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);
BOOL Cp932SetWindowText(HWND window, LPCSTR text);
int Cp932MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
LRESULT Cp932SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LONG Cp932ImmGetCompositionString(HIMC context, DWORD index, LPVOID buffer, DWORD size);
#define GetMessageA(message, window, filterMin, filterMax) Cp932GetMessage(message, window, filterMin, filterMax)
#define LoadStringA(instance, id, buffer, size) Cp932LoadString(instance, id, buffer, size)
#define SetWindowTextA(window, text) Cp932SetWindowText(window, text)
#define MessageBoxA(owner, text, caption, type) Cp932MessageBox(owner, text, caption, type)
#define SendMessageA(window, message, wParam, lParam) Cp932SendMessage(window, message, wParam, lParam)
#define ImmGetCompositionStringA(context, index, buffer, size) \
  Cp932ImmGetCompositionString(context, index, buffer, size)
BOOL Cp932InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR text);
BOOL Cp932ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR text);
BOOL Cp932AppendMenu(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text);
int Cp932GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);
#define InsertMenuA(menu, position, flags, id, text) Cp932InsertMenu(menu, position, flags, id, text)
#define ModifyMenuA(menu, position, flags, id, text) Cp932ModifyMenu(menu, position, flags, id, text)
#define AppendMenuA(menu, flags, id, text) Cp932AppendMenu(menu, flags, id, text)
#define GetMenuStringA(menu, item, buffer, size, flags) Cp932GetMenuString(menu, item, buffer, size, flags)

// The message loop's calls: a character for one of the system's Unicode windows
// (a find dialog's box) is passed on in UTF-16, the rest as before. Accelerators
// are all virtual keys, never characters.
BOOL Cp932IsDialogMessage(HWND dialog, LPMSG message);
LRESULT Cp932DispatchMessage(const MSG* message);
#define IsDialogMessageA(dialog, message) Cp932IsDialogMessage(dialog, message)
#define DispatchMessageA(message) Cp932DispatchMessage(message)

// The system's dialogs and controls in their wide forms, with the program's
// narrow records kept in step: the open and save dialogs, the find and replace
// dialogs (whose reports carry the program's record), the property sheet, the
// program's modal dialogs, and the tool bar (whose tool tips and button names are
// asked in UTF-16).
BOOL Cp932GetOpenFileName(LPOPENFILENAMEA record);
BOOL Cp932GetSaveFileName(LPOPENFILENAMEA record);
HWND Cp932FindText(LPFINDREPLACEA record);
HWND Cp932ReplaceText(LPFINDREPLACEA record);
INT_PTR Cp932PropertySheet(LPCPROPSHEETHEADERA header);
HWND Cp932CreateToolbarEx(HWND owner, DWORD style, UINT id, int bitmaps, HINSTANCE bitmapInstance,
                          UINT_PTR bitmapId, LPCTBBUTTON buttons, int buttonCount, int buttonWidth,
                          int buttonHeight, int bitmapWidth, int bitmapHeight, UINT buttonSize);
#define GetOpenFileNameA(record) Cp932GetOpenFileName(record)
#define GetSaveFileNameA(record) Cp932GetSaveFileName(record)
#define FindTextA(record) Cp932FindText(record)
#define ReplaceTextA(record) Cp932ReplaceText(record)
#define PropertySheetA(header) Cp932PropertySheet(header)
INT_PTR Cp932DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure, LPARAM parameter);
#define DialogBoxParamA(instance, templateName, owner, procedure, parameter) \
  Cp932DialogBoxParam(instance, templateName, owner, procedure, parameter)
#define CreateToolbarEx(owner, style, id, bitmaps, bitmapInstance, bitmapId, buttons, buttonCount, buttonWidth, \
                        buttonHeight, bitmapWidth, bitmapHeight, buttonSize)                                   \
  Cp932CreateToolbarEx(owner, style, id, bitmaps, bitmapInstance, bitmapId, buttons, buttonCount, buttonWidth,  \
                       buttonHeight, bitmapWidth, bitmapHeight, buttonSize)

// Fonts by their wide descriptions, face names in CP932 on the program's side; the
// view's font always takes the Shift-JIS character set.
HFONT Cp932CreateFontIndirect(const LOGFONTA* logFont);
int Cp932GetObject(HANDLE object, int size, LPVOID buffer);
BOOL Cp932ChooseFont(LPCHOOSEFONTA record);
#define CreateFontIndirectA(logFont) Cp932CreateFontIndirect(logFont)
// By name only: some of the system's interfaces have a method of this name.
#define GetObjectA Cp932GetObject
#define ChooseFontA(record) Cp932ChooseFont(record)

// The clipboard's CF_TEXT as CP932 on any code page: a copy also puts UTF-16 text
// there, a paste takes the program's exact bytes or else the UTF-16 text.
HANDLE Cp932SetClipboardData(UINT format, HANDLE block);
HANDLE Cp932GetClipboardData(UINT format);
#define SetClipboardData(format, block) Cp932SetClipboardData(format, block)
#define GetClipboardData(format) Cp932GetClipboardData(format)

// The tools file is read only when it is a plain file of at most this many bytes;
// TRUE when fileName names a file that is refused for that.
#define PROFILE_FILE_LIMIT (1 << 20)
BOOL IsProfileFileRefused(LPCSTR fileName);

// What the program hands a desktop entry beside WinMain; the Windows build starts
// at WinMain itself and does not read it.
struct ProgramEntry {
  int (*winMain)(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
  int iconIds[2];
  UINT nameNotCp932;
  // Called with the raw arguments before the toolkit starts; may be null.
  void (*beforeToolkit)(int argc, char** argv);
};
extern const ProgramEntry programEntry;
