#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/win32_text.h"

TEST(CodePage, LeadBytesAreExactlyTheCp932Ranges) {
  for (int b = 0; b < 256; ++b) {
    bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    EXPECT_EQ(IsDBCSLeadByte(static_cast<BYTE>(b)) != 0, lead) << "byte " << b;
  }
}

TEST(CodePage, CharNextStepsPairsButNeverPastTheNul) {
  struct Case {
    const char* text;
    int step;
  } cases[] = {
      {"ab", 1},
      {"\x82\xA0x", 2},
      {"\x82", 1},      // lead byte before the NUL is one character
      {"", 0},          // at the NUL: stays
      {"\xE0\x40", 2},  // a trail byte below 0x80
      {"\xA0\x82", 1},  // half-width kana is single-byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CharNextA(c.text) - c.text, c.step) << c.text;
  }
}

TEST(CodePage, CharPrevNeverLandsOnATrailByte) {
  // 0x82 0x82 0x82 0x41: a pair whose trail byte is itself a lead value, then
  // a second pair; the walk from the start must see both.
  const char text[] = "a\x82\x82\x82\x41z";
  EXPECT_EQ(CharPrevA(text, text + 6) - text, 5);
  EXPECT_EQ(CharPrevA(text, text + 5) - text, 3);
  EXPECT_EQ(CharPrevA(text, text + 3) - text, 1);
  EXPECT_EQ(CharPrevA(text, text + 1) - text, 0);
  EXPECT_EQ(CharPrevA(text, text), text);
}

TEST(CodePage, CharUpperChangesOnlyAsciiLettersOutsidePairs) {
  // 0x83 0x61 is a pair whose trail byte is 'a'; it must stay.
  char text[] = "abc\x83\x61xyz\x82";
  char* result = CharUpperA(text);
  EXPECT_EQ(result, text);
  EXPECT_STREQ(text, "ABC\x83\x61XYZ\x82");

  char buffer[] = {'a', '\x83', 'b', 'c', '\0', 'd'};
  EXPECT_EQ(CharUpperBuffA(buffer, 6), 6u);
  EXPECT_EQ(std::string(buffer, 6), std::string("A\x83" "bC\0D", 6));
}

TEST(CodePage, CharUpperOfOneCharacterValue) {
  LPSTR upper = CharUpperA(reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>('q')));
  EXPECT_EQ(reinterpret_cast<ULONG_PTR>(upper), static_cast<ULONG_PTR>('Q'));
}
