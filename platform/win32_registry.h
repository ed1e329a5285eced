// The per-user registry: HKEY_CURRENT_USER only, kept in one file of this user
// ($XDG_CONFIG_HOME/ruvo/registry, default ~/.config/ruvo/registry). Key paths and
// value names are CP932 and compare without regard to the case of ASCII letters.
// Every change is written at once, under a lock, by replacing the whole file, so
// several running editors never break it and keep each other's values.
#pragma once

#include "platform/win32_kernel.h"
#include "platform/win32_types.h"

typedef LONG LSTATUS;
typedef DWORD REGSAM;

#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)0x80000001u)

#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_EXECUTE 0x20019
#define KEY_ALL_ACCESS 0xF003F

#define REG_OPTION_NON_VOLATILE 0x00000000
#define REG_OPTION_VOLATILE 0x00000001

#define REG_CREATED_NEW_KEY 0x00000001
#define REG_OPENED_EXISTING_KEY 0x00000002

#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4

// Creates the key and any missing parents. Volatile keys are kept like the others.
LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options,
                        REGSAM access, const SECURITY_ATTRIBUTES* securityAttributes,
                        PHKEY result, LPDWORD disposition);
// ERROR_FILE_NOT_FOUND when the key does not exist.
LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
// type may be null. data null: *size receives the stored size. data too small:
// ERROR_MORE_DATA, nothing copied, *size the stored size. Needs KEY_QUERY_VALUE.
LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD size);
// Needs KEY_SET_VALUE (ERROR_ACCESS_DENIED otherwise).
LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                       DWORD size);
LSTATUS RegDeleteValueA(HKEY key, LPCSTR valueName);
// Deletes a key that has no subkeys (ERROR_ACCESS_DENIED when it has).
LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey);
// The values in the order they were first written. nameSize in characters with the
// NUL on input, without it on output; ERROR_NO_MORE_ITEMS past the last.
LSTATUS RegEnumValueA(HKEY key, DWORD index, LPSTR valueName, LPDWORD nameSize, LPDWORD reserved,
                      LPDWORD type, LPBYTE data, LPDWORD dataSize);
LSTATUS RegCloseKey(HKEY key);

// Where the store lives (native path); null returns to the per-user default. For tests.
void SetRegistryStorePath(const char* nativePath);
// When the store was found damaged, truncated, of another format or unreadable, it was
// read as empty and kept aside; this returns, once, a CP932 message saying what was
// found and where the file was kept, for the program to show. Null otherwise.
const char* TakeRegistryStoreReport();
