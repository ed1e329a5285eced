// File names are CP932 inside the program, and the Windows build keeps them so
// at the file-system calls too: every call that takes a name converts it to
// UTF-16 and calls the wide form, so the system's code page never sees it. A
// native name is therefore the CP932 name itself, once it is known to have an
// exact UTF-16 form.
#include <string>

#include "platform/fs_names.h"
#include "platform/windows/wide_text.h"

namespace {

bool CheckedCopy(const char* name, std::string* out) {
  std::wstring wide;
  if (name == nullptr || !Cp932ToWide(name, &wide)) return false;
  out->assign(name);
  return true;
}

}  // namespace

bool Cp932PathToNative(const char* cp932Path, std::string* nativePath) { return CheckedCopy(cp932Path, nativePath); }

bool NativePathToCp932(const char* nativePath, std::string* cp932Path) { return CheckedCopy(nativePath, cp932Path); }
