// The view's font by its CP932 face name, on whatever code page the system has:
// the face reaches the system as it is meant, and comes back byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/win32.h"
#include "platform/windows/cp932_records.h"

namespace {

const char kGothic[] = "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ ゴシック

LOGFONTA GothicFont() {
  LOGFONTA font{};
  font.lfHeight = -12;
  font.lfWeight = FW_BOLD;
  font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  std::strcpy(font.lfFaceName, kGothic);
  return font;
}

}  // namespace

TEST(ViewFont, TheFaceNameReachesTheSystemInUtf16AndComesBackInCp932) {
  LOGFONTA font = GothicFont();
  HFONT made = CreateFontIndirectA(&font);
  ASSERT_NE(made, nullptr);
  LOGFONTW asSystem{};
  ASSERT_NE(GetObjectW(made, sizeof asSystem, &asSystem), 0);
  EXPECT_EQ(std::wstring(asSystem.lfFaceName), L"\uff2d\uff33 \u30b4\u30b7\u30c3\u30af");
  EXPECT_EQ(asSystem.lfCharSet, SHIFTJIS_CHARSET);

  LOGFONTA back{};
  ASSERT_EQ(GetObjectA(made, sizeof back, &back), static_cast<int>(sizeof back));
  EXPECT_STREQ(back.lfFaceName, kGothic);
  EXPECT_EQ(back.lfHeight, -12);
  EXPECT_EQ(back.lfWeight, FW_BOLD);
  DeleteObject(made);
}

TEST(ViewFont, AFaceWithNoCp932FormIsLeftEmpty) {
  LOGFONTW wide{};
  wide.lfHeight = -16;
  std::wcscpy(wide.lfFaceName, L"Caf\u00e9 Mono");
  LOGFONTA narrow;
  std::memset(&narrow, 'x', sizeof narrow);
  EXPECT_FALSE(MakeNarrowLogFont(wide, &narrow));
  EXPECT_STREQ(narrow.lfFaceName, "");
  EXPECT_EQ(narrow.lfHeight, -16);
}
