// The two C library calls of Linux the document uses that the Windows C library
// has under other names or not at all; given to every source of the Windows build.
#pragma once

#include <malloc.h>

#include <cstddef>

inline size_t malloc_usable_size(void* block) { return _msize(block); }

// The last c in the first length bytes of text, or null.
inline const void* memrchr(const void* text, int c, size_t length) {
  const unsigned char* bytes = static_cast<const unsigned char*>(text);
  while (length > 0) {
    --length;
    if (bytes[length] == static_cast<unsigned char>(c)) return bytes + length;
  }
  return nullptr;
}
inline void* memrchr(void* text, int c, size_t length) {
  return const_cast<void*>(memrchr(static_cast<const void*>(text), c, length));
}
