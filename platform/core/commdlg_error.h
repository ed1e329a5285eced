// The reason the last common dialog failed, for CommDlgExtendedError.
#pragma once

#include "platform/win32_types.h"

void SetCommDlgError(DWORD error);
