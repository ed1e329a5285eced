/*
 * Holds a single code that each SetCommDlgError call overwrites.
 */
#include "platform/core/commdlg_error.h"

#include "platform/win32_commdlg.h"

namespace {
DWORD lastError = 0;
}  // namespace

void SetCommDlgError(DWORD error) { lastError = error; }

DWORD CommDlgExtendedError() { return lastError; }
