// The Windows test programs' form of the C library's conversion calls, for the
// test helpers that write expected texts in UTF-8: whole texts between UTF-8 and
// CP932 through the system's own tables, refusing what has no form in the target.
#pragma once

#include "platform/win32.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

using iconv_t = void*;

namespace windows_iconv {

inline UINT CodePageOf(const char* name) {
  if (std::strcmp(name, "UTF-8") == 0) return CP_UTF8;
  if (std::strcmp(name, "CP932") == 0) return 932;
  return 0;
}

// The conversion's two code pages, packed into the handle.
inline iconv_t Handle(UINT to, UINT from) {
  return reinterpret_cast<iconv_t>((static_cast<uintptr_t>(to) << 32) | from);
}

}  // namespace windows_iconv

inline iconv_t iconv_open(const char* to, const char* from) {
  UINT toPage = windows_iconv::CodePageOf(to);
  UINT fromPage = windows_iconv::CodePageOf(from);
  if (toPage == 0 || fromPage == 0) {
    errno = EINVAL;
    return reinterpret_cast<iconv_t>(-1);
  }
  return windows_iconv::Handle(toPage, fromPage);
}

inline int iconv_close(iconv_t) { return 0; }

// Converts all of the input or nothing: -1 with EILSEQ when a byte sequence is
// not valid or a character has no form in the target, E2BIG when it does not fit.
inline size_t iconv(iconv_t cd, char** in, size_t* inLeft, char** out, size_t* outLeft) {
  if (in == nullptr || *in == nullptr || *inLeft == 0) return 0;
  UINT to = static_cast<UINT>(reinterpret_cast<uintptr_t>(cd) >> 32);
  UINT from = static_cast<UINT>(reinterpret_cast<uintptr_t>(cd) & 0xFFFFFFFFu);
  int inLength = static_cast<int>(*inLeft);
  int wideLength = MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, *in, inLength, nullptr, 0);
  if (wideLength == 0) {
    errno = EILSEQ;
    return static_cast<size_t>(-1);
  }
  std::wstring wide(static_cast<size_t>(wideLength), L'\0');
  MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, *in, inLength, wide.data(), wideLength);
  BOOL lossy = FALSE;
  BOOL* lossyCheck = to == CP_UTF8 ? nullptr : &lossy;
  DWORD flags = to == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  int outLength = WideCharToMultiByte(to, flags, wide.data(), wideLength, nullptr, 0, nullptr, lossyCheck);
  if (outLength == 0 || lossy) {
    errno = EILSEQ;
    return static_cast<size_t>(-1);
  }
  if (static_cast<size_t>(outLength) > *outLeft) {
    errno = E2BIG;
    return static_cast<size_t>(-1);
  }
  WideCharToMultiByte(to, flags, wide.data(), wideLength, *out, outLength, nullptr, nullptr);
  *in += *inLeft;
  *inLeft = 0;
  *out += outLength;
  *outLeft -= static_cast<size_t>(outLength);
  return 0;
}
