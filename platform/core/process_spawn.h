// Process handles handed out by CreateProcessA.
#pragma once

#include "platform/win32_types.h"

// Releases a process or thread handle; false when it is not one.
bool CloseProcessHandle(HANDLE handle);
