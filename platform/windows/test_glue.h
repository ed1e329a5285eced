// What the shared test fixtures take from the C library of Linux and the Windows
// one lacks; given to the Windows test programs only.
#pragma once

#include <direct.h>
#include <io.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/win32_system.h"

// A new folder from a pattern ending in XXXXXX, made where the pattern says.
inline char* mkdtemp(char* pattern) {
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(pattern).parent_path(), ignored);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string tried = pattern;
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (size_t at = tried.size() - 6; at < tried.size(); ++at) tried[at] = kLetters[std::rand() % 36];
    if (_mkdir(tried.c_str()) == 0) {
      tried.copy(pattern, tried.size());
      return pattern;
    }
  }
  return nullptr;
}

// A temporary file named with the system's separators, so that a test's command
// through cmd can take it (cmd reads "< \tmp\x" but not "< /tmp/x").
inline int WindowsMkstemp(char* pattern) {
  for (char* at = pattern; *at != '\0'; ++at) {
    if (*at == '/') *at = '\\';
  }
  return mkstemp(pattern);
}
#define mkstemp WindowsMkstemp

// The environment as the tests set it, for the C library and the system alike.
inline int setenv(const char* name, const char* value, int overwrite) {
  if (!overwrite && std::getenv(name) != nullptr) return 0;
  SetEnvironmentVariableA(name, value);
  return _putenv_s(name, value);
}
inline int unsetenv(const char* name) {
  SetEnvironmentVariableA(name, nullptr);
  return _putenv_s(name, "");
}
