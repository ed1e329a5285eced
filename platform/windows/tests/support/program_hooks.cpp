// The settings store and the program's own name, as the tests set them. The
// store is a private key put in place of HKEY_CURRENT_USER (the program's
// settings then go below it unchanged); the module name, given as the tests give
// native names (UTF-8, as on Linux), comes through the program's import entry
// of GetModuleFileNameW, defined here (see ui_script.cpp).
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "platform/win32.h"

namespace {

HKEY storeKey = nullptr;
std::optional<std::string> moduleName;

DWORD WINAPI ModuleFileName(HMODULE module, LPWSTR buffer, DWORD size) {
  if (module != nullptr || !moduleName) {
    using ModuleFileNameFunction = DWORD(WINAPI*)(HMODULE, LPWSTR, DWORD);
    static const ModuleFileNameFunction system = reinterpret_cast<ModuleFileNameFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetModuleFileNameW")));
    return system(module, buffer, size);
  }
  if (size == 0) return 0;
  int length = MultiByteToWideChar(CP_UTF8, 0, moduleName->data(), static_cast<int>(moduleName->size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, moduleName->data(), static_cast<int>(moduleName->size()), wide.data(), length);
  // As the system does: a name that does not fit is cut and answers the whole size.
  DWORD whole = static_cast<DWORD>(wide.size());
  DWORD copied = whole < size ? whole : size - 1;
  wide.copy(buffer, copied);
  buffer[copied] = L'\0';
  if (whole >= size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  return whole;
}

}  // namespace

extern "C" {
DWORD(WINAPI* __imp_GetModuleFileNameW)(HMODULE, LPWSTR, DWORD) = &ModuleFileName;
}

void SetModuleFileNameOverride(const char* nativePath) {
  moduleName = nativePath != nullptr ? std::optional<std::string>(nativePath) : std::nullopt;
}

void SetRegistryStorePath(const char* nativePath) {
  RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
  if (storeKey != nullptr) RegCloseKey(storeKey);
  storeKey = nullptr;
  if (nativePath == nullptr) return;
  // One key per store file and process; a new file is a new, empty store.
  std::wstring name = L"Software\\ruvo tests\\" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                      std::to_wstring(std::hash<std::string>{}(nativePath));
  std::error_code ignored;
  if (!std::filesystem::exists(nativePath, ignored)) {
    RegDeleteTreeW(HKEY_CURRENT_USER, name.c_str());
    std::ofstream(nativePath, std::ios::binary) << "";
  }
  if (RegCreateKeyExW(HKEY_CURRENT_USER, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &storeKey,
                      nullptr) == ERROR_SUCCESS) {
    RegOverridePredefKey(HKEY_CURRENT_USER, storeKey);
  }
}
