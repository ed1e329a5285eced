// Reading a profile file whole; each system has its own form (profile_read.cpp
// here for POSIX, platform/windows/ for Windows).
#pragma once

#include <string>

#include "platform/win32_kernel.h"

enum class ProfileOpen { kRead, kMissing, kRefused };

// The whole file into text, bounded by PROFILE_FILE_LIMIT and without blocking;
// kRefused for a file that is not a regular file or is too large.
ProfileOpen ReadProfileText(LPCSTR fileName, std::string* text);
