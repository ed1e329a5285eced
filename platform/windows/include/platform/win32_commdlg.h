// Maps onto the system headers in the Windows build.
#pragma once
#include "platform/win32_system.h"
