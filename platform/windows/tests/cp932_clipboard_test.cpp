// The clipboard's text on the real system clipboard: what the program copies is
// there in UTF-16 for other programs and comes back byte for byte; text from
// elsewhere arrives in CP932.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/win32.h"

namespace {

HGLOBAL BlockOf(const void* data, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  std::memcpy(GlobalLock(block), data, size);
  GlobalUnlock(block);
  return block;
}

void Put(UINT format, const void* data, size_t size) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL block = BlockOf(data, size);
  EXPECT_NE(SetClipboardData(format, block), nullptr);
  CloseClipboard();
}

// What a paste reads: the text up to its NUL.
template <typename Unit>
std::basic_string<Unit> Take(UINT format) {
  std::basic_string<Unit> text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE block = GetClipboardData(format)) {
    text = static_cast<const Unit*>(GlobalLock(block));
    GlobalUnlock(block);
  }
  CloseClipboard();
  return text;
}

}  // namespace

TEST(Clipboard, ACopyIsUtf16ForOthersAndComesBackByteForByte) {
  // 日本, CR LF, and 0xED40, which shares its character with 0xFA5C.
  const char copied[] = "\x93\xfa\x96\x7b\r\n\xed\x40";
  Put(CF_TEXT, copied, sizeof copied);
  EXPECT_EQ(Take<WCHAR>(CF_UNICODETEXT), L"\u65e5\u672c\r\n\u7e8a");
  EXPECT_EQ(Take<char>(CF_TEXT), copied);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
}

TEST(Clipboard, TextFromElsewhereArrivesInCp932AndWhatHasNoCodeBecomesAQuestionMark) {
  const WCHAR text[] = L"\u8a9e\uff71x\u301c\u00e9\r\n";
  Put(CF_UNICODETEXT, text, sizeof text);
  EXPECT_EQ(Take<char>(CF_TEXT), "\x8c\xea\xb1x\x81\x60?\r\n");
  // A second paste of the same text is the same.
  EXPECT_EQ(Take<char>(CF_TEXT), "\x8c\xea\xb1x\x81\x60?\r\n");
}

TEST(Clipboard, AnEmptiedClipboardHasNoText) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  CloseClipboard();
}
