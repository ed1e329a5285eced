// Small helpers of the kernel calls: copying a result into a caller's buffer with the
// system's length rules.
#pragma once

#include <cstring>
#include <string>

#include "platform/win32_types.h"

// Copies text and its NUL when they fit into size bytes and returns the length;
// otherwise leaves the buffer alone and returns the size needed with the NUL.
inline DWORD CopyOrNeeded(const std::string& text, LPSTR buffer, DWORD size) {
  if (!buffer || text.size() + 1 > size) return static_cast<DWORD>(text.size() + 1);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}
