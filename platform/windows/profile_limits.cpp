// The system reads the tools file itself; the program only refuses a file that
// is not a plain file (a device name, a folder) or is too large to be one.
#include "platform/windows/system_extras.h"

BOOL IsProfileFileRefused(LPCSTR fileName) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (fileName == nullptr || !GetFileAttributesExA(fileName, GetFileExInfoStandard, &data)) return FALSE;
  if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) return TRUE;
  return data.nFileSizeHigh != 0 || data.nFileSizeLow > PROFILE_FILE_LIMIT ? TRUE : FALSE;
}
