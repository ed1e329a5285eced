/*
 * Drives the Win32 clipboard calls against an in-memory system clipboard that the tests read and
 * fill directly. Data set while the clipboard is open reaches the system side on close, as text or
 * as bytes under a format name; pasting goes the other way and yields a global memory block. The
 * system side is shared by the whole process, so the fixture resets it before each test. The last
 * test exercises the memory blocks alone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/headless/sys_backend.h"
#include "platform/win32_clipboard.h"

namespace {

// The extra zeroed byte ends the text with a NUL. The block is the caller's until SetClipboardData
// accepts it.
HGLOBAL TextBlock(const std::string& text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, text.size() + 1);
  char* data = static_cast<char*>(GlobalLock(block));
  std::memcpy(data, text.data(), text.size());
  GlobalUnlock(block);
  return block;
}

// Returns the whole block, so a found text comes back with its closing NUL. "(closed)" tells a
// failed open from a clipboard without text, which gives "". The block stays the clipboard's and
// is only unlocked.
std::string ReadText() {
  std::string text;
  if (!OpenClipboard(nullptr)) return "(closed)";
  if (HANDLE block = GetClipboardData(CF_TEXT)) {
    text.assign(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
    GlobalUnlock(block);
  }
  CloseClipboard();
  return text;
}

class Clipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessSystemClipboard() = SystemClipboardData{};
    SetHeadlessClipboardOpenFails(false);
  }
  // Runs even when an ASSERT ends the test early, so the failure setting does not leak into the
  // next one.
  void TearDown() override { SetHeadlessClipboardOpenFails(false); }
};

TEST_F(Clipboard, CopyPublishesTextAndTheExactBytesOnClose) {
  const std::string text = "a\r\n\x87\x40\xED\x40";  // NEC and NEC-selected IBM codes
  HGLOBAL block = TextBlock(text);
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  ASSERT_EQ(SetClipboardData(CF_TEXT, block), block);
  // GlobalFree returns null on success and the handle on failure, so getting the block back means
  // the free was refused.
  EXPECT_EQ(GlobalFree(block), block);  // the clipboard owns it now
  EXPECT_FALSE(HeadlessSystemClipboard().hasText);  // nothing published while open
  ASSERT_TRUE(CloseClipboard());

  const SystemClipboardData& system = HeadlessSystemClipboard();
  EXPECT_TRUE(system.hasText);
  // The block holds one byte more than text, but the closing NUL is not published.
  EXPECT_EQ(system.text, text);
  ASSERT_EQ(system.namedFormats.size(), 1u);
  EXPECT_EQ(system.namedFormats[0].first, RUVO_CP932_CLIPBOARD_FORMAT);
  EXPECT_EQ(system.namedFormats[0].second, text);
  EXPECT_EQ(ReadText(), text + std::string(1, '\0'));
}

TEST_F(Clipboard, PasteTakesTheExactBytesOverTheConvertedText) {
  SystemClipboardData& system = HeadlessSystemClipboard();
  system.hasText = true;
  system.text = "\xFA\x5C";  // what a conversion from Unicode gives
  system.namedFormats = {{"ruvo cp932 TEXT", "\xED\x40"}};
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(ReadText(), std::string("\xED\x40\0", 3));
  // Without the named bytes the converted text is used, so the earlier paste must not have been
  // remembered.
  system.namedFormats.clear();
  EXPECT_EQ(ReadText(), std::string("\xFA\x5C\0", 3));
}

TEST_F(Clipboard, TextEndsAtItsFirstNul) {
  SystemClipboardData& system = HeadlessSystemClipboard();
  system.hasText = true;
  system.text = std::string("ab\0cd", 5);
  // Five bytes are offered, but the block holds three: "ab" and one NUL.
  EXPECT_EQ(ReadText(), std::string("ab\0", 3));
}

TEST_F(Clipboard, OpenFailsWhenHeldOrAlreadyOpen) {
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  SetHeadlessClipboardOpenFails(true);
  EXPECT_FALSE(OpenClipboard(nullptr));
  SetHeadlessClipboardOpenFails(false);
  ASSERT_TRUE(OpenClipboard(nullptr));
  // A second open fails even for the same caller and adds nothing to undo: one close is enough,
  // and the next one fails.
  EXPECT_FALSE(OpenClipboard(nullptr));
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  EXPECT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard());

  // Not open: the block stays the caller's.
  HGLOBAL block = TextBlock("x");
  EXPECT_EQ(SetClipboardData(CF_TEXT, block), nullptr);
  EXPECT_EQ(GlobalFree(block), nullptr);
  EXPECT_FALSE(EmptyClipboard());
}

TEST_F(Clipboard, ReplacedBlockIsFreedByTheClipboard) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL first = TextBlock("one");
  HGLOBAL second = TextBlock("two");
  SetClipboardData(CF_TEXT, first);
  SetClipboardData(CF_TEXT, second);
  // A freed handle has size 0, so the first block went when the second replaced it, before the
  // close.
  EXPECT_EQ(GlobalSize(first), 0u);  // gone
  CloseClipboard();
  EXPECT_EQ(HeadlessSystemClipboard().text, "two");
}

TEST_F(Clipboard, RegisteredFormatsTravelByName) {
  UINT format = RegisterClipboardFormatA("ruvo test bytes");
  HGLOBAL block = GlobalAlloc(GHND, 3);
  // The leading NUL shows that a registered format is carried by block size and not cut like text.
  std::memcpy(GlobalLock(block), "\0\1\2", 3);
  GlobalUnlock(block);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(format, block);
  CloseClipboard();
  ASSERT_EQ(HeadlessSystemClipboard().namedFormats.size(), 1u);
  EXPECT_EQ(HeadlessSystemClipboard().namedFormats[0].second, std::string("\0\1\2", 3));
  EXPECT_FALSE(HeadlessSystemClipboard().hasText);
  EXPECT_TRUE(IsClipboardFormatAvailable(format));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
}

TEST_F(Clipboard, RegisteredFormatsAreSharedByName) {
  UINT format = RegisterClipboardFormatA("Some Format");
  EXPECT_GE(format, 0xC000u);
  // Names match without regard to case, and an empty name gets no format.
  EXPECT_EQ(RegisterClipboardFormatA("some format"), format);
  EXPECT_NE(RegisterClipboardFormatA("other"), format);
  EXPECT_EQ(RegisterClipboardFormatA(""), 0u);
}

TEST(GlobalMemory, BlocksAreZeroedSizedAndLocked) {
  HGLOBAL block = GlobalAlloc(GHND, 5);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalSize(block), 5u);
  unsigned char* data = static_cast<unsigned char*>(GlobalLock(block));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data[4], 0);
  EXPECT_EQ(GlobalReAlloc(block, 10, GMEM_MOVEABLE), nullptr);  // locked: it must not move
  // FALSE is no failure here: it says that the lock count has reached zero, so the block may be
  // resized.
  EXPECT_FALSE(GlobalUnlock(block));
  EXPECT_EQ(GlobalReAlloc(block, 10, GMEM_MOVEABLE), block);
  EXPECT_EQ(GlobalSize(block), 10u);
  EXPECT_EQ(GlobalFree(block), nullptr);
  EXPECT_EQ(GlobalLock(block), nullptr);
  // 2 to the power 40 bytes must give null.
  EXPECT_EQ(GlobalAlloc(GHND, SIZE_T(1) << 40), nullptr);
}

}  // namespace
