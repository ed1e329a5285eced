/*
 * Closes process handles; any other handle fails with ERROR_INVALID_HANDLE.
 */
#include "platform/core/process_spawn.h"
#include "platform/win32_kernel.h"

BOOL CloseHandle(HANDLE handle) {
  if (CloseProcessHandle(handle)) return TRUE;
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}
