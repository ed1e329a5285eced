// CP932 text to and from UTF-16 at the system's wide calls. Strict: a text with no
// exact form on the other side fails instead of being passed on with "?" in it.
#pragma once

#include <string>
#include <string_view>

bool Cp932ToWide(std::string_view cp932, std::wstring* wide);
bool WideToCp932(std::wstring_view wide, std::string* cp932);
// For texts shown to the user: what cannot be converted becomes U+FFFD / '?'.
std::wstring Cp932ToWideLossy(std::string_view cp932);
