#include "platform/core/cp932_convert.h"

#include <gtest/gtest.h>

#include "platform/fs_names.h"

namespace {

struct ValidCase {
  const char* what;
  std::string cp932;
  std::string utf8;
};

TEST(Cp932Convert, ValidTextBothWays) {
  const ValidCase cases[] = {
      {"ascii", "abc\\~", "abc\\~"},
      {"kanji with trail 0x5C", "\x95\x5C", "表"},
      {"hiragana", "\x82\xA0\x82\xA2", "あい"},
      {"half-width katakana", "\xB1", "ｱ"},
      {"NEC row 13 circled one", "\x87\x40", "①"},
      {"IBM extension kanji", "\xFA\x5C", "纊"},
      {"full-width tilde", "\x81\x60", "～"},
      {"user-defined area", "\xF0\x40", "\xEE\x80\x80"},
  };
  for (const ValidCase& c : cases) {
    std::string utf8;
    ASSERT_TRUE(Cp932ToUtf8(c.cp932, &utf8)) << c.what;
    EXPECT_EQ(utf8, c.utf8) << c.what;
    std::string back;
    ASSERT_TRUE(Utf8ToCp932(utf8, &back)) << c.what;
    EXPECT_EQ(back, c.cp932) << c.what;
  }
}

TEST(Cp932Convert, NecSelectedIbmCodesShareTheIbmCharacter) {
  // 0xED40 and 0xFA5C are the same character; going back gives one of the two codes.
  std::string utf8;
  ASSERT_TRUE(Cp932ToUtf8("\xED\x40", &utf8));
  EXPECT_EQ(utf8, "纊");
  std::string back;
  ASSERT_TRUE(Utf8ToCp932(utf8, &back));
  EXPECT_EQ(back, "\xFA\x5C");
}

TEST(Cp932Convert, InvalidBytesFailAndSayWhere) {
  struct Case {
    std::string cp932;
    size_t badOffset;
  } cases[] = {
      {"ab\x80", 2},          // not a character
      {"a\xA0z", 1},          // not a character
      {"\x82\xA0\x81", 2},    // a lead byte cut off at the end
      {"x\x81\x0A", 1},       // a lead byte before a line end
      {"\xFD\xFE\xFF", 0},    // never used
  };
  for (const Case& c : cases) {
    std::string out = "unchanged";
    size_t offset = 99;
    EXPECT_FALSE(Cp932ToUtf8(c.cp932, &out, &offset));
    EXPECT_EQ(offset, c.badOffset);
    EXPECT_EQ(out, "unchanged");
  }
}

TEST(Cp932Convert, LossyMarksEachBadByteAndKeepsTheRest) {
  std::vector<Cp932Span> bad;
  std::string utf8 = Cp932ToUtf8Lossy("a\x81\x0A\x82\xA0\xFF", &bad);
  EXPECT_EQ(utf8, "a\xEF\xBF\xBD\nあ\xEF\xBF\xBD");
  ASSERT_EQ(bad.size(), 2u);
  EXPECT_EQ(bad[0].offset, 1u);
  EXPECT_EQ(bad[1].offset, 5u);
}

TEST(Cp932Convert, CharactersOtherProgramsWriteTakeTheirCp932Code) {
  const std::pair<const char*, const char*> cases[] = {
      {"〜", "\x81\x60"},  // WAVE DASH
      {"−", "\x81\x7C"},   // MINUS SIGN
      {"‖", "\x81\x61"},   // DOUBLE VERTICAL LINE
      {"¢", "\x81\x91"},
      {"£", "\x81\x92"},
      {"¬", "\x81\xCA"},
      {"—", "\x81\x5C"},   // EM DASH
  };
  for (const auto& [utf8, cp932] : cases) {
    std::string out;
    ASSERT_TRUE(Utf8ToCp932(utf8, &out)) << utf8;
    EXPECT_EQ(out, cp932) << utf8;
  }
}

TEST(Cp932Convert, UnrepresentableOrBrokenUtf8) {
  std::string out;
  size_t offset = 99;
  EXPECT_FALSE(Utf8ToCp932("ab😀", &out, &offset));
  EXPECT_EQ(offset, 2u);
  EXPECT_FALSE(Utf8ToCp932("a\xC3", &out, &offset));
  EXPECT_EQ(offset, 1u);
  size_t replaced = 0;
  EXPECT_EQ(Utf8ToCp932Lossy("a😀b\xFFあ", &replaced), "a?b?\x82\xA0");
  EXPECT_EQ(replaced, 2u);
}

TEST(Cp932Convert, FoldingLeavesTrailBytesAlone) {
  // 0x83 0x41 is ア and 0x83 0x61 is ヂ: folding must keep them apart.
  EXPECT_EQ(Cp932FoldAsciiCase("AbC\x83\x41Z"), "abc\x83\x41z");
  EXPECT_NE(Cp932FoldAsciiCase("\x83\x41"), Cp932FoldAsciiCase("\x83\x61"));
}

TEST(FsNames, PathsConvertExactlyOrFail) {
  std::string native;
  ASSERT_TRUE(Cp932PathToNative("/tmp/\x95\x5C.txt", &native));
  EXPECT_EQ(native, "/tmp/表.txt");
  EXPECT_FALSE(Cp932PathToNative("/tmp/\x80", &native));

  std::string cp932;
  ASSERT_TRUE(NativePathToCp932("/tmp/表.txt", &cp932));
  EXPECT_EQ(cp932, "/tmp/\x95\x5C.txt");
  EXPECT_FALSE(NativePathToCp932("/tmp/😀", &cp932));
  // Would come back as U+FF5E, another file: no CP932 name for it.
  EXPECT_FALSE(NativePathToCp932("/tmp/〜", &cp932));
  EXPECT_FALSE(NativePathToCp932("/tmp/\xFF", &cp932));
}

}  // namespace
