// The program's one module, and the single system library it asks for by name.
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

#include "platform/core/cp932_convert.h"
#include "platform/win32_kernel.h"

namespace {

// A fixed handle for the one library that is known.
const HMODULE kKernelLibrary = reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(0x7C800000));

// Loads not yet matched by a FreeLibrary. GetModuleHandleA returns the same handle without adding
// to it.
int kernelLoads = 0;
bool hasOverride = false;
std::string overridePath;

bool IsKernelLibraryName(LPCSTR name) {
  if (!name) return false;
  // The whole name is compared after folding: "KERNEL32.DLL" matches, a name with a folder in
  // front does not.
  std::string folded = Cp932FoldAsciiCase(name);
  return folded == "kernel32.dll" || folded == "kernel32";
}

bool NativeExecutablePath(std::string* path) {
  // The override wins over /proc and is taken as native text, so it goes through the same
  // conversion to CP932 as the real path.
  if (hasOverride) {
    *path = overridePath;
    return true;
  }
  char buffer[PATH_MAX + 1];
  // readlink writes no '\0', so the string is built from the returned length.
  ssize_t length = readlink("/proc/self/exe", buffer, PATH_MAX);
  if (length <= 0) return false;
  path->assign(buffer, static_cast<size_t>(length));
  return true;
}

}  // namespace

HMODULE GetModuleHandleA(LPCSTR moduleName) {
  if (!moduleName) return RUVO_PROGRAM_INSTANCE;
  if (IsKernelLibraryName(moduleName)) return kKernelLibrary;
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
  if (module && module != RUVO_PROGRAM_INSTANCE) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  std::string native;
  std::string cp932;
  if (!NativeExecutablePath(&native)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  if (!Utf8ToCp932(native, &cp932)) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  if (!buffer || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // A path of 10 bytes with size 10 needs 11: 9 bytes and a '\0' are written and 10 is returned. A
  // return equal to size therefore means the path was cut, since a full copy returns less than
  // size.
  if (cp932.size() + 1 > size) {
    std::memcpy(buffer, cp932.data(), size - 1);
    buffer[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(buffer, cp932.c_str(), cp932.size() + 1);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(cp932.size());
}

void SetModuleFileNameOverride(const char* nativePath) {
  // Null brings back the path from /proc. The text is copied, so the caller need not keep its
  // buffer.
  hasOverride = nativePath != nullptr;
  overridePath = nativePath ? nativePath : "";
}

HMODULE LoadLibraryA(LPCSTR fileName) { return LoadLibraryExA(fileName, nullptr, 0); }

HMODULE LoadLibraryExA(LPCSTR fileName, HANDLE, DWORD) {
  if (!IsKernelLibraryName(fileName)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  ++kernelLoads;
  return kKernelLibrary;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
  // An ordinal is a small number in place of a pointer and must be turned away before strcmp reads
  // through it. The error code then tells a wrong module from an unknown procedure.
  if (module != kKernelLibrary || !procName || IS_INTRESOURCE(procName)) {
    SetLastError(module == kKernelLibrary ? ERROR_PROC_NOT_FOUND : ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (std::strcmp(procName, "GetLongPathNameA") == 0) {
    // Through the generic function type, which converts to and from any other.
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&GetLongPathNameA));
  }
  SetLastError(ERROR_PROC_NOT_FOUND);
  return nullptr;
}

BOOL FreeLibrary(HMODULE module) {
  // Each load allows one free: after two loads the third FreeLibrary fails, as does freeing a
  // handle that came only from GetModuleHandleA.
  if (module != kKernelLibrary || kernelLoads == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  --kernelLoads;
  return TRUE;
}
