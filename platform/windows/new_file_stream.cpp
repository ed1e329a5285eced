/*
 * Turns the handle into a descriptor and that into a binary stream, undoing the steps taken if
 * either fails.
 */
#include "platform/windows/new_file_stream.h"

#include <fcntl.h>
#include <io.h>

FILE* StreamOverNewFile(HANDLE file, const std::wstring& name) {
  int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
  FILE* stream = descriptor < 0 ? nullptr : _fdopen(descriptor, "wb");
  if (stream != nullptr) return stream;
  // The descriptor owns the handle by now, so _close closes both.
  if (descriptor >= 0) {
    _close(descriptor);
  } else {
    CloseHandle(file);
  }
  DeleteFileW(name.c_str());
  return nullptr;
}
