/*
 * Checks string, icon and generic resource lookups, with Program() supplying the running
 * executable's module. The string tests fill the buffer before calling LoadStringA, so the bytes
 * found afterwards show where it wrote and where it stopped. The icon test follows one handle from
 * loading through IconFromHandle to destruction, and the last test asks whether a type and id pair
 * can be found.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/backend_ui.h"
#include "platform/win32.h"
#include "resources/resource.h"

namespace {

HINSTANCE Program() { return GetModuleHandleA(nullptr); }

TEST(LoadString, CopiesWithinTheLimitAndKeepsTheRestOfTheBuffer) {
  // String 24 is "なし": four bytes.
  char buffer[32];
  std::memset(buffer, 0, sizeof buffer);
  EXPECT_EQ(LoadStringA(Program(), 24, buffer, sizeof buffer), 4);
  EXPECT_STREQ(buffer, "\x82\xc8\x82\xb5");
  EXPECT_EQ(buffer[5], '\0');  // nothing written past the text's NUL
  std::memset(buffer, 'x', sizeof buffer);
  LoadStringA(Program(), 24, buffer, sizeof buffer);
  // The text and its NUL take bytes 0 to 4, so byte 5 is the first that must keep the filler.
  EXPECT_EQ(buffer[5], 'x');
}

TEST(LoadString, TruncatesOnACharacterBoundary) {
  char buffer[8];
  // The limit counts the NUL. Limit 4 leaves three bytes for text, which would split the second
  // two-byte character, so 2 are copied; limit 5 fits all four.
  const struct {
    int limit;
    int copied;
  } cases[] = {{1, 0}, {2, 0}, {3, 2}, {4, 2}, {5, 4}};
  for (const auto& c : cases) {
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(LoadStringA(Program(), 24, buffer, c.limit), c.copied) << "limit " << c.limit;
    EXPECT_EQ(buffer[c.copied], '\0') << "limit " << c.limit;
  }
}

TEST(LoadString, MissingStringGivesAnEmptyText) {
  char buffer[16] = "old";
  EXPECT_EQ(LoadStringA(Program(), 50000, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(LoadStringA(Program(), 24, nullptr, 10), 0);
  // The standard tool bar images' module has none of the program's strings.
  EXPECT_EQ(LoadStringA(reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(-1)), 24, buffer, sizeof buffer), 0);
}

TEST(LoadString, LongMessageFitsItsBuffer) {
  char buffer[324];
  int length = LoadStringA(Program(), 11, buffer, sizeof buffer);
  EXPECT_GT(length, 0);
  EXPECT_EQ(static_cast<size_t>(length), std::strlen(buffer));
}

TEST(LoadImage, SmallIconComesFromTheIconTable) {
  HICON icon = static_cast<HICON>(LoadImageA(Program(), MAKEINTRESOURCEA(IDI_RUVO_SMALL), IMAGE_ICON, 16, 16,
                                             LR_DEFAULTCOLOR));
  ASSERT_NE(icon, nullptr);
  const IconImage* image = IconFromHandle(icon);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->resourceId, IDI_RUVO_SMALL);
  EXPECT_EQ(image->width, 16);
  EXPECT_GT(image->size, 8u);
  EXPECT_EQ(std::memcmp(image->png, "\x89PNG", 4), 0);
  EXPECT_TRUE(DestroyIcon(icon));
  // A destroyed handle must stop resolving to its image.
  EXPECT_EQ(IconFromHandle(icon), nullptr);
  EXPECT_EQ(LoadImageA(Program(), MAKEINTRESOURCEA(555), IMAGE_ICON, 0, 0, 0), nullptr);
  EXPECT_EQ(LoadImageA(Program(), MAKEINTRESOURCEA(IDI_RUVO), IMAGE_BITMAP, 0, 0, 0), nullptr);
}

TEST(FindResource, FindsWhatTheTablesHold) {
  EXPECT_NE(FindResourceA(Program(), MAKEINTRESOURCEA(IDD_JUMP), RT_DIALOG), nullptr);
  // "#101" is the string spelling of the integer id 101.
  EXPECT_NE(FindResourceA(Program(), "#101", RT_MENU), nullptr);
  // The dialog's id is not found as a menu, because type and id have to match together.
  EXPECT_EQ(FindResourceA(Program(), MAKEINTRESOURCEA(IDD_JUMP), RT_MENU), nullptr);
}

}  // namespace
