#include "platform/fs_names.h"

#include "platform/core/cp932_convert.h"

bool Cp932PathToNative(const char* cp932Path, std::string* nativePath) {
  if (!cp932Path || !nativePath) return false;
  return Cp932ToUtf8(cp932Path, nativePath);
}

bool NativePathToCp932(const char* nativePath, std::string* cp932Path) {
  if (!nativePath || !cp932Path) return false;
  std::string converted;
  if (!Utf8ToCp932(nativePath, &converted)) return false;
  // Some characters share a CP932 code with another one (U+301C and U+FF5E both give
  // 0x8160); such a name would come back as a different file, so it has no CP932 form.
  std::string back;
  if (!Cp932ToUtf8(converted, &back) || back != nativePath) return false;
  *cp932Path = std::move(converted);
  return true;
}
