// Kernel services: last error, environment, profile (INI) files, module and path
// names, the one library the program looks up by name, handles and processes.
// Every text crossing these calls is CP932; the native side (environment, file
// system, arguments of started programs) is UTF-8 and converted at the call.
#pragma once

#include "platform/win32_types.h"

// Error codes reported through GetLastError and returned by the registry calls.
#define ERROR_SUCCESS 0L
#define ERROR_INVALID_FUNCTION 1L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_BAD_FORMAT 11L
#define ERROR_INVALID_DATA 13L
#define ERROR_OUTOFMEMORY 14L
#define ERROR_GEN_FAILURE 31L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_INVALID_NAME 123L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L
#define ERROR_BAD_EXE_FORMAT 193L
#define ERROR_ENVVAR_NOT_FOUND 203L
#define ERROR_FILENAME_EXCED_RANGE 206L
#define ERROR_MORE_DATA 234L
#define ERROR_NO_MORE_ITEMS 259L
#define ERROR_DIRECTORY 267L
#define ERROR_KEY_DELETED 1018L
#define ERROR_NO_UNICODE_TRANSLATION 1113L
#define ERROR_CLIPBOARD_NOT_OPEN 1418L

DWORD GetLastError();
void SetLastError(DWORD error);

// ---- Handles -------------------------------------------------------------------
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)

// Closes a process or thread handle handed out by CreateProcessA.
BOOL CloseHandle(HANDLE handle);

// ---- Environment ---------------------------------------------------------------
// The process environment itself, so started programs inherit every change. A name
// is looked up exactly first, then without regard to the case of ASCII letters
// (files written for other systems say %temp% or %Path%).
// Returns the value's length when it fits (with its NUL) into size bytes, else the
// size needed including the NUL; 0 when the variable is missing (ERROR_ENVVAR_NOT_FOUND)
// or its value has no CP932 form (ERROR_NO_UNICODE_TRANSLATION).
DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size);
// A null value removes the variable.
BOOL SetEnvironmentVariableA(LPCSTR name, LPCSTR value);
// Replaces every %NAME% of a defined variable by its value; unknown names and a
// lone % stay as written. Returns the size of the result including its NUL. When
// that exceeds size the buffer receives the empty text (never a truncated result).
DWORD ExpandEnvironmentStringsA(LPCSTR source, LPSTR destination, DWORD size);

// ---- Profile (INI) files ---------------------------------------------------------
// Section and key names compare without regard to the case of ASCII letters (trail
// bytes are never folded); names and values lose leading and trailing blanks; a value
// in matching double or single quotes loses them; a line starting with ';' is a
// comment. When a section or a key occurs twice, the first one counts.
// A missing file, section or key gives the default (trailing blanks removed).
// Copies at most size - 1 bytes and a NUL, returns the bytes copied without the NUL.
// A null key lists the section's keys, a null section lists the sections: each name
// followed by a NUL and one more NUL at the end; when that does not fit the list is
// cut and ends with two NULs, and size - 2 is returned.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                               DWORD size, LPCSTR fileName);
// Leading decimal digits with an optional sign ("-1" gives (UINT)-1); a value with no
// digits gives 0; a missing or empty value gives the default.
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);
// Only a regular file of at most PROFILE_FILE_LIMIT bytes is read; anything else
// (a FIFO, a device, a larger file) reads like a missing file, never blocking.
// TRUE when fileName names such a refused file, so the program can say so.
#define PROFILE_FILE_LIMIT (1 << 20)
BOOL IsProfileFileRefused(LPCSTR fileName);

// ---- Module and library ---------------------------------------------------------
// The program has exactly one module handle: this fixed value, returned by
// GetModuleHandleA(NULL) and taken by every resource load.
#define RUVO_PROGRAM_INSTANCE ((HINSTANCE)(ULONG_PTR)0x00400000)

HMODULE GetModuleHandleA(LPCSTR moduleName);
// The running executable's full path (module null or RUVO_PROGRAM_INSTANCE). A path
// that does not fit is cut to size - 1 bytes and a NUL, the result is then size and
// the error ERROR_INSUFFICIENT_BUFFER, so a caller can tell.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);
// Tests point the module file name at another path (native, UTF-8); null undoes it.
void SetModuleFileNameOverride(const char* nativePath);

// Only "Kernel32.dll" (any letter case, with or without ".dll") is known; its export
// "GetLongPathNameA" is found by GetProcAddress. Cast the result through void (*)()
// to the function's type, which keeps -Wcast-function-type quiet.
HMODULE LoadLibraryA(LPCSTR fileName);
HMODULE LoadLibraryExA(LPCSTR fileName, HANDLE reserved, DWORD flags);
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
BOOL FreeLibrary(HMODULE module);

// ---- Paths and files ------------------------------------------------------------
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)
#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_NORMAL 0x00000080

// An absolute path from the current folder with "." and ".." resolved and the
// separator '/'. The trailing blanks and periods of the last component are removed
// only when the name as given does not exist. *filePart (when given) points at the
// last component inside buffer, or is null when the path ends with '/'.
// Returns the length without the NUL, or the size needed with the NUL when buffer is
// too small (buffer untouched); 0 on failure.
DWORD GetFullPathNameA(LPCSTR fileName, DWORD size, LPSTR buffer, LPSTR* filePart);
// The name itself when it exists (this file system has no short names); the length,
// or the size needed with the NUL; 0 when it does not exist.
DWORD GetLongPathNameA(LPCSTR shortPath, LPSTR longPath, DWORD size);
DWORD GetFileAttributesA(LPCSTR fileName);
// Length without the NUL, or the size needed with the NUL; 0 on failure.
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer);

// ---- Processes ------------------------------------------------------------------
struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
};
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

#define STARTF_USESHOWWINDOW 0x00000001

struct STARTUPINFOA {
  DWORD cb;
  LPSTR lpReserved;
  LPSTR lpDesktop;
  LPSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  LPBYTE lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
};
typedef STARTUPINFOA* LPSTARTUPINFOA;

struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};
typedef PROCESS_INFORMATION* LPPROCESS_INFORMATION;

// Starts a program directly, never through a shell. The command line is split by the
// Windows quoting rules (see SplitWindowsCommandLine); the program is applicationName
// when given, else the first argument, searched on PATH unless it holds a '/'.
// currentDirectory null: the editor's own. The environment is inherited (or the given
// CP932 block "A=1\0B=2\0\0"); no handle is inherited; the show state is not passed
// on (this system has no way to tell a started program). Nothing is waited for:
// finished programs are reaped in the background. FALSE with GetLastError set and
// nothing started when the program cannot be found or started.
BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine,
                    LPSECURITY_ATTRIBUTES processAttributes, LPSECURITY_ATTRIBUTES threadAttributes,
                    BOOL inheritHandles, DWORD creationFlags, LPVOID environment,
                    LPCSTR currentDirectory, LPSTARTUPINFOA startupInfo,
                    LPPROCESS_INFORMATION processInformation);
