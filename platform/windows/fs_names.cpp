// File names are CP932 inside the program. The file calls that take narrow names
// read them in the system's code page, so a name is turned into that form, and
// fails when it has none there (never opened under a mangled name).
#include <string>

#include "platform/fs_names.h"
#include "platform/win32.h"
#include "platform/windows/wide_text.h"

namespace {

bool WideToSystemCodePage(const std::wstring& wide, std::string* out) {
  out->clear();
  if (wide.empty()) return true;
  int size = static_cast<int>(wide.size());
  BOOL lossy = FALSE;
  int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0, nullptr, &lossy);
  if (length <= 0 || lossy) return false;
  out->resize(static_cast<size_t>(length));
  lossy = FALSE;
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, out->data(), length, nullptr, &lossy);
  return !lossy;
}

}  // namespace

bool Cp932PathToNative(const char* cp932Path, std::string* nativePath) {
  std::wstring wide;
  return Cp932ToWide(cp932Path, &wide) && WideToSystemCodePage(wide, nativePath);
}

bool NativePathToCp932(const char* nativePath, std::string* cp932Path) {
  std::string text(nativePath);
  std::wstring wide;
  if (!text.empty()) {
    int length = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                                     nullptr, 0);
    if (length <= 0) return false;
    wide.resize(static_cast<size_t>(length));
    MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
  }
  return WideToCp932(wide, cp932Path);
}
