// Every Windows the build runs on has the long-name call, so it is called
// directly, in its CP932 form (platform/windows/cp932_file_names.h).
#include "files/long_path.h"

DWORD LongPathName(LPCSTR source, LPSTR destination, DWORD size) {
  return GetLongPathNameA(source, destination, size);
}
