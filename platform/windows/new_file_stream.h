// A stdio stream for writing over a file just created with CreateFileW.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

// The stream owns the handle from then on; when no stream can be had the handle
// is closed and the new file, named `name`, removed.
FILE* StreamOverNewFile(HANDLE file, const std::wstring& name);
