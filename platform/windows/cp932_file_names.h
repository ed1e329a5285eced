// The system's narrow calls that carry file names (and the texts that hold
// them: environment values, tool command lines, the registry's strings) read
// and write them in the user's code page. The program's names are CP932 on any
// code page, so in the Windows build these calls are turned to the forms below,
// which cross as UTF-16 through the wide calls. A name the system gives that has
// no CP932 form fails with ERROR_NO_UNICODE_TRANSLATION; it is never handed on
// with "?" in it.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <string>
#include <string_view>

// A name the system gives, in CP932: its own form when it has one, else the short
// (8.3) form of the file or folder it names, which the system keeps for every
// program that cannot write the long one; false when neither exists.
bool SystemNameToCp932(std::wstring_view wide, std::string* cp932);

// The program's folder in the user's local application data (%LOCALAPPDATA%\ruvo)
// in CP932; empty when that has no CP932 form, not even a short one, so that
// no file of the program's is named there in a mangled form.
std::string LocalProgramFolder();

DWORD Cp932GetModuleFileName(HMODULE module, LPSTR buffer, DWORD size);
DWORD Cp932GetFullPathName(LPCSTR name, DWORD size, LPSTR buffer, LPSTR* filePart);
DWORD Cp932GetLongPathName(LPCSTR name, LPSTR buffer, DWORD size);
DWORD Cp932GetFileAttributes(LPCSTR name);
BOOL Cp932GetFileAttributesEx(LPCSTR name, GET_FILEEX_INFO_LEVELS level, LPVOID information);
short Cp932GetFileTitle(LPCSTR name, LPSTR buffer, WORD size);
#define GetModuleFileNameA(module, buffer, size) Cp932GetModuleFileName(module, buffer, size)
#define GetFullPathNameA(name, size, buffer, filePart) Cp932GetFullPathName(name, size, buffer, filePart)
#define GetLongPathNameA(name, buffer, size) Cp932GetLongPathName(name, buffer, size)
#define GetFileAttributesA(name) Cp932GetFileAttributes(name)
#define GetFileAttributesExA(name, level, information) Cp932GetFileAttributesEx(name, level, information)
#define GetFileTitleA(name, buffer, size) Cp932GetFileTitle(name, buffer, size)

DWORD Cp932GetEnvironmentVariable(LPCSTR name, LPSTR buffer, DWORD size);
BOOL Cp932SetEnvironmentVariable(LPCSTR name, LPCSTR value);
DWORD Cp932ExpandEnvironmentStrings(LPCSTR source, LPSTR buffer, DWORD size);
#define GetEnvironmentVariableA(name, buffer, size) Cp932GetEnvironmentVariable(name, buffer, size)
#define SetEnvironmentVariableA(name, value) Cp932SetEnvironmentVariable(name, value)
#define ExpandEnvironmentStringsA(source, buffer, size) Cp932ExpandEnvironmentStrings(source, buffer, size)

BOOL Cp932CreateProcess(LPCSTR application, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                        LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD flags,
                        LPVOID environment, LPCSTR folder, LPSTARTUPINFOA startup,
                        LPPROCESS_INFORMATION process);
#define CreateProcessA(application, commandLine, processAttributes, threadAttributes, inheritHandles, flags, \
                       environment, folder, startup, process)                                               \
  Cp932CreateProcess(application, commandLine, processAttributes, threadAttributes, inheritHandles, flags,  \
                     environment, folder, startup, process)

// The tools file is CP932 text: the program reads it itself (the system would
// read it in the user's code page), with the same reader as on every system.
DWORD Cp932GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                                   LPCSTR fileName);
UINT Cp932GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);
#define GetPrivateProfileStringA(section, key, defaultValue, buffer, size, fileName) \
  Cp932GetPrivateProfileString(section, key, defaultValue, buffer, size, fileName)
#define GetPrivateProfileIntA(section, key, defaultValue, fileName) \
  Cp932GetPrivateProfileInt(section, key, defaultValue, fileName)

// String values (the recent files) are stored as UTF-16 and read back as CP932;
// other kinds of value pass as they are.
LSTATUS Cp932RegQueryValueEx(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
LSTATUS Cp932RegSetValueEx(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
#define RegQueryValueExA(key, name, reserved, type, data, size) \
  Cp932RegQueryValueEx(key, name, reserved, type, data, size)
#define RegSetValueExA(key, name, reserved, type, data, size) Cp932RegSetValueEx(key, name, reserved, type, data, size)
