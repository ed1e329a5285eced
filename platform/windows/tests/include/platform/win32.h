// The system's headers, with the hooks the Linux build's tests reach through
// its own platform headers, in their Windows test forms (support/).
#pragma once

#include "platform/win32_system.h"

// The settings store of the program: a key of its own in place of
// HKEY_CURRENT_USER for as long as the path is set; the key's values last as
// long as a file of that path does (null: the real HKEY_CURRENT_USER).
void SetRegistryStorePath(const char* nativePath);
// What GetModuleFileName answers for the program, given in UTF-8 as the tests
// give native names (null: the real name).
void SetModuleFileNameOverride(const char* nativePath);
