/*
 * Looks up GetLongPathNameA at run time and calls it, giving 0 when the library or the function is
 * not found.
 */
#include "files/long_path.h"

namespace {

typedef DWORD (*LongPathProc)(LPCSTR, LPSTR, DWORD);

// Frees the library on every way out.
struct LibraryHold {
  HMODULE module;
  ~LibraryHold() {
    if (module != nullptr) FreeLibrary(module);
  }
};

}  // namespace

DWORD LongPathName(LPCSTR source, LPSTR destination, DWORD size) {
  LibraryHold library{LoadLibraryExA("Kernel32.dll", nullptr, 0)};
  if (library.module == nullptr) return 0;
  FARPROC found = GetProcAddress(library.module, "GetLongPathNameA");
  if (found == nullptr) return 0;
  // The call finishes before library is destroyed, so its code stays loaded while it runs.
  return reinterpret_cast<LongPathProc>(reinterpret_cast<void*>(found))(source, destination, size);
}
