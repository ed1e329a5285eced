// Which files are taken for Shift-JIS and which for another encoding, from a
// table of files as people have them.
#include "files/encoding_guess.h"

#include <string>

#include "tests/app/program_fixture.h"

namespace {

struct Sample {
  const char* what;
  std::string bytes;
  TextEncodingGuess expected;
};

std::string Utf16(const std::u16string& text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t c : text) {
    char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

TextEncodingGuess Guess(const std::string& bytes, bool cut = false) {
  return GuessTextEncoding(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), cut);
}

TEST(EncodingGuess, RealLookingFiles) {
  const std::string prose = "吾輩は猫である。名前はまだ無い。\r\nどこで生れたかとんと見当がつかぬ。\r\n";
  const Sample samples[] = {
      // Shift-JIS, as the editor writes it.
      {"Japanese prose", Cp932(prose), ENCODING_SHIFT_JIS},
      {"plain ASCII", "README\r\n\r\nBuild with make.\r\n", ENCODING_SHIFT_JIS},
      {"empty", "", ENCODING_SHIFT_JIS},
      {"circled numbers and kanji", Cp932("①準備\r\n②実行 ③確認\r\n"), ENCODING_SHIFT_JIS},
      {"half-width kana memo", Cp932("ﾒﾓ: ｶﾀｶﾅ ﾃｽﾄ\r\n"), ENCODING_SHIFT_JIS},
      // Shift-JIS whose bytes are also valid UTF-8.
      {"half-width words valid as UTF-8", Cp932("ﾏｲﾅｽ ﾊｲﾃｸ\r\n"), ENCODING_SHIFT_JIS},
      {"half-width word reading as Cyrillic", Cp932("ﾐｽ 3\r\n"), ENCODING_SHIFT_JIS},
      {"kanji and a full stop, reading as a rare ideograph", Cp932("苺。"), ENCODING_SHIFT_JIS},
      {"kanji and a full stop, reading as a common ideograph", Cp932("蛛。"), ENCODING_SHIFT_JIS},
      {"kanji and a comma among ASCII", Cp932("TODO: 逞、ok\r\n"), ENCODING_SHIFT_JIS},
      // UTF-8 without a byte order mark.
      {"Japanese prose in UTF-8", prose, ENCODING_UTF8},
      {"one hiragana", "\xE3\x81\x82", ENCODING_UTF8},
      {"kanji only", "日本", ENCODING_UTF8},
      {"French", "Un café, s'il vous plaît.\n", ENCODING_UTF8},
      {"German", "Größe\n", ENCODING_UTF8},
      {"an arrow among ASCII", "a → b\n", ENCODING_UTF8},
      {"emoji", "done \xF0\x9F\x98\x80\n", ENCODING_UTF8},
      {"full-width letters", "ＡＢＣ\n", ENCODING_UTF8},
      // Byte order marks.
      {"UTF-8 with a mark", "\xEF\xBB\xBFhello\r\n", ENCODING_UTF8},
      {"UTF-16LE", Utf16(u"こんにちは\r\n", false), ENCODING_UTF16LE},
      {"UTF-16BE", Utf16(u"abc\r\n", true), ENCODING_UTF16BE},
  };
  for (const Sample& sample : samples) {
    EXPECT_EQ(Guess(sample.bytes), sample.expected) << sample.what;
  }
}

TEST(EncodingGuess, ACharacterCutByTheEndOfTheSampleIsNotHeldAgainstIt) {
  std::string utf8 = "日本語のテキスト";
  std::string sjis = Cp932("ﾏｲﾅｽ ﾊｲﾃｸ");
  // Cut inside the last UTF-8 character: still UTF-8 when the file goes on.
  EXPECT_EQ(Guess(utf8.substr(0, utf8.size() - 1), true), ENCODING_UTF8);
  // A Shift-JIS lead byte at the cut is not a broken character either.
  EXPECT_EQ(Guess(sjis + "\x82", true), ENCODING_SHIFT_JIS);
}

TEST(EncodingGuess, NamesForTheMessage) {
  EXPECT_EQ(EncodingName(ENCODING_SHIFT_JIS), nullptr);
  EXPECT_STREQ(EncodingName(ENCODING_UTF8), "UTF-8");
  EXPECT_STREQ(EncodingName(ENCODING_UTF16LE), "UTF-16LE");
  EXPECT_STREQ(EncodingName(ENCODING_UTF16BE), "UTF-16BE");
}

}  // namespace
