// Expected texts are written here in UTF-8 and converted with the C library's CP932
// tables, independently of the build step that converted the resource script.
#pragma once

#include <iconv.h>

#include <stdexcept>
#include <string>

inline std::string Cp932(const std::string& utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    throw std::runtime_error("no CP932 conversion");
  }
  std::string out(utf8.size() * 2 + 1, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* to = out.data();
  size_t outLeft = out.size();
  size_t done = iconv(cd, &in, &inLeft, &to, &outLeft);
  iconv_close(cd);
  if (done == static_cast<size_t>(-1)) {
    throw std::runtime_error("text has no CP932 form: " + utf8);
  }
  out.resize(out.size() - outLeft);
  return out;
}
