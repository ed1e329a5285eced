// The clipboard's text on any code page. A copy puts UTF-16 text there for every
// program (the system makes the narrow forms from it) and, beside it, the
// program's exact CP932 bytes, which a paste prefers: codes that share one
// Unicode character, and bytes that are no character, come back as they went.
// Text from elsewhere is taken in UTF-16 and turned to CP932; what has no CP932
// code becomes '?', with a beep.
#include <windows.h>

#include <cstring>
#include <string>

#include "platform/windows/cp932_records.h"
#include "platform/windows/wide_text.h"

namespace {

UINT ExactFormat() {
  static const UINT format = RegisterClipboardFormatA("ruvo CP932 text");
  return format;
}

// The text of a block: up to its first NUL, never past its size.
template <typename Unit>
std::basic_string<Unit> TextOf(HANDLE block) {
  std::basic_string<Unit> text;
  SIZE_T units = GlobalSize(block) / sizeof(Unit);
  if (const auto* data = static_cast<const Unit*>(GlobalLock(block))) {
    size_t length = 0;
    while (length < units && data[length] != 0) ++length;
    text.assign(data, length);
    GlobalUnlock(block);
  }
  return text;
}

template <typename Unit>
HGLOBAL BlockWith(const std::basic_string<Unit>& text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, (text.size() + 1) * sizeof(Unit));
  if (block == nullptr) return nullptr;
  void* data = GlobalLock(block);
  if (data == nullptr) {
    GlobalFree(block);
    return nullptr;
  }
  std::memcpy(data, text.c_str(), (text.size() + 1) * sizeof(Unit));
  GlobalUnlock(block);
  return block;
}

// The last text turned for a paste; the program reads it before the clipboard
// closes and never frees it, so it goes at the next paste.
HGLOBAL turnedText = nullptr;

}  // namespace

HANDLE Cp932SetClipboardData(UINT format, HANDLE block) {
  if (format != CF_TEXT || block == nullptr) return SetClipboardData(format, block);
  HGLOBAL wide = BlockWith(Cp932ToWideLossy(TextOf<char>(block)));
  if (wide == nullptr) return nullptr;
  if (SetClipboardData(CF_UNICODETEXT, wide) == nullptr) {
    GlobalFree(wide);
    return nullptr;
  }
  return SetClipboardData(ExactFormat(), block);
}

HANDLE Cp932GetClipboardData(UINT format) {
  if (format != CF_TEXT) return GetClipboardData(format);
  if (HANDLE exact = GetClipboardData(ExactFormat())) return exact;
  HANDLE wide = GetClipboardData(CF_UNICODETEXT);
  if (wide == nullptr) return nullptr;
  size_t replaced = 0;
  std::string text = FoldedToCp932Lossy(TextOf<WCHAR>(wide), &replaced);
  if (replaced > 0) MessageBeep(MB_OK);
  if (turnedText != nullptr) GlobalFree(turnedText);
  turnedText = BlockWith(text);
  return turnedText;
}
