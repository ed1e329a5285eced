// File names are CP932 inside the program; the file system speaks UTF-8. These
// convert at the file-system calls. A name that has no exact form on the other
// side fails rather than being opened under a mangled name.
#pragma once

#include <string>

bool Cp932PathToNative(const char* cp932Path, std::string* nativePath);
bool NativePathToCp932(const char* nativePath, std::string* cp932Path);
