/*
 * Converts between CP932 and UTF-16 by calling the system twice, first without a buffer to learn
 * the length and then to fill a string of that size.
 */
#include "platform/windows/wide_text.h"

#include <windows.h>

namespace {

constexpr UINT kCp932 = 932;

}  // namespace

bool Cp932ToWide(std::string_view cp932, std::wstring* wide) {
  wide->clear();
  // The system's call fails on a size of 0, so an empty text is answered here as a success.
  if (cp932.empty()) return true;
  int size = static_cast<int>(cp932.size());
  // With this flag, bytes that form no CP932 character make the call return 0 instead of a
  // substitute character.
  int length = MultiByteToWideChar(kCp932, MB_ERR_INVALID_CHARS, cp932.data(), size, nullptr, 0);
  if (length <= 0) return false;
  wide->resize(static_cast<size_t>(length));
  return MultiByteToWideChar(kCp932, MB_ERR_INVALID_CHARS, cp932.data(), size, wide->data(), length) == length;
}

bool WideToCp932(std::wstring_view wide, std::string* cp932) {
  cp932->clear();
  if (wide.empty()) return true;
  int size = static_cast<int>(wide.size());
  BOOL lossy = FALSE;
  // Best fit would quietly swap in a similar character; without it, lossy is set for one that has
  // no CP932 form.
  int length = WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0, nullptr, &lossy);
  if (length <= 0 || lossy) return false;
  cp932->resize(static_cast<size_t>(length));
  lossy = FALSE;
  int written = WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, wide.data(), size, cp932->data(), length, nullptr,
                                    &lossy);
  return written == length && !lossy;
}

std::wstring Cp932ToWideLossy(std::string_view cp932) {
  std::wstring wide;
  if (cp932.empty()) return wide;
  int size = static_cast<int>(cp932.size());
  int length = MultiByteToWideChar(kCp932, 0, cp932.data(), size, nullptr, 0);
  if (length <= 0) return wide;
  wide.resize(static_cast<size_t>(length));
  MultiByteToWideChar(kCp932, 0, cp932.data(), size, wide.data(), length);
  return wide;
}
