/*
 * Checks how a line of Shift-JIS text is split into words by character class. The table kCases
 * drives WordAt through WordAtTest: each case builds a OneLine, asks for the word around a column,
 * and compares the class and both bounds. Separate tests cover the arguments WordAt refuses and
 * call DoubleByteClass and SingleByteClass directly at the edges of their ranges. The tests share
 * only constant tables, so they may run in any order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "view/word_class.h"
#include "document/sjis_text.h"
#include "tests/support/case_name.h"

namespace {

// The node borrows the buffer of bytes, so the object must stay in place and its string unchanged
// while the node is in use. The text pointer and byte length are set before CountChars reads them.
struct OneLine {
  std::string bytes;
  LineNode node{};
  explicit OneLine(std::string text) : bytes(std::move(text)) {
    node.text = bytes.data();
    node.byteLength = static_cast<uint32_t>(bytes.size());
    node.charCount = CountChars(node.text, node.byteLength);
  }
};

// Columns count characters, not bytes, and end is exclusive. In "ascii beside wide" six
// double-byte characters fill 12 bytes, yet ABC runs from 6 to 9.
struct WordCase {
  const char* name;
  const char* text;
  int col;
  int start;
  int end;
  int wordClass;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WordCase; otherwise a failure would print the raw bytes of the struct.
inline void PrintTo(const WordCase& c, std::ostream* out) { PrintCaseName(c, out); }

// Kanji 漢字 = 8A BF 8E 9A, hiragana かな = 82 A9 82 C8, katakana カタカナー =
// 83 4A 83 5E 83 4A 83 69 81 5B, full-width ＡＢＣ１２３ = 82 60 82 61 82 62 82 50
// 82 51 82 52, full-width space 81 40, 「」 = 81 75 81 76.
const WordCase kCases[] = {
    {"kanji run", "\x8a\xbf\x8e\x9a\x82\xa9\x82\xc8", 1, 0, 2, WORD_KANJI},
    {"hiragana after kanji", "\x8a\xbf\x8e\x9a\x82\xa9\x82\xc8", 2, 2, 4, WORD_HIRAGANA},
    {"hiragana end", "\x8a\xbf\x8e\x9a\x82\xa9\x82\xc8", 3, 2, 4, WORD_HIRAGANA},
    {"ascii word with underscore", "foo_bar1", 5, 0, 8, WORD_ALNUM},
    {"hyphen alone", "foo-bar", 3, 3, 4, WORD_OTHER},
    {"word after hyphen", "foo-bar", 6, 4, 7, WORD_ALNUM},
    {"katakana with long mark", "\x83\x4a\x83\x5e\x83\x4a\x83\x69\x81\x5b", 4, 0, 5, WORD_KATAKANA},
    {"half-width kana", "\xb6\xc0\xb6\xc5", 2, 0, 4, WORD_HALF_KANA},
    {"half-width full stop", "\xa1\xb6", 0, 0, 1, WORD_OTHER},
    {"wide alnum", "\x82\x60\x82\x61\x82\x62\x82\x50\x82\x51\x82\x52" "ABC", 5, 0, 6, WORD_WIDE_ALNUM},
    {"ascii beside wide", "\x82\x60\x82\x61\x82\x62\x82\x50\x82\x51\x82\x52" "ABC", 6, 6, 9, WORD_ALNUM},
    {"three wide spaces", "\x81\x40\x81\x40\x81\x40x", 1, 0, 3, WORD_OTHER},
    {"wide space then ascii space", "\x81\x40 ", 1, 1, 2, WORD_OTHER},
    {"three spaces", "a   b", 2, 1, 4, WORD_OTHER},
    {"space then tab", " \tx", 0, 0, 1, WORD_OTHER},
    {"brackets are two words", "\x81\x75\x81\x76", 1, 1, 2, WORD_OTHER},
    {"kanji of the second level", "\xea\xa4\xed\x40\xfa\x5c", 2, 0, 3, WORD_KANJI},
    {"wide low line", "\x82\x60\x81\x51", 0, 0, 2, WORD_WIDE_ALNUM},
    {"lone lead byte at the end", "ab\x82", 2, 2, 3, WORD_OTHER},
    {"at the end of the line", "abc", 3, 3, 3, WORD_OTHER},
    {"past the end of the line", "abc", 9, 3, 3, WORD_OTHER},
};

class WordAtTest : public testing::TestWithParam<WordCase> {};

TEST_P(WordAtTest, FindsTheWordAroundTheColumn) {
  const WordCase& c = GetParam();
  OneLine line(c.text);
  // No case expects -7, so an output that WordAt leaves unwritten fails the comparison.
  int start = -7;
  int end = -7;
  EXPECT_EQ(WordAt(&line.node, c.col, &start, &end), c.wordClass);
  EXPECT_EQ(start, c.start);
  EXPECT_EQ(end, c.end);
}

INSTANTIATE_TEST_SUITE_P(Classes, WordAtTest, testing::ValuesIn(kCases),
                         CaseName());

TEST(WordAt, RefusesBadArgumentsWithoutWriting) {
  OneLine line("abc");
  // All the calls share these two values, so the checks at the end catch a write by any of them.
  int start = 42;
  int end = 42;
  EXPECT_EQ(WordAt(&line.node, -1, &start, &end), -1);
  EXPECT_EQ(WordAt(nullptr, 0, &start, &end), -1);
  EXPECT_EQ(WordAt(&line.node, 0, nullptr, &end), -1);
  EXPECT_EQ(WordAt(&line.node, 0, &start, nullptr), -1);
  // A column at the end of "abc" gives the empty range 3 to 3, but a node that was given no text
  // is refused.
  LineNode empty{};
  EXPECT_EQ(WordAt(&empty, 0, &start, &end), -1);
  EXPECT_EQ(start, 42);
  EXPECT_EQ(end, 42);
}

// The lead byte is the high half of the code: the pair 82 9F is 0x829F.
struct ClassBound {
  unsigned code;
  int wordClass;
};

// Both ends of every double-byte range and the codes just outside them.
const ClassBound kBounds[] = {
    {0x829E, WORD_OTHER},     {0x829F, WORD_HIRAGANA},   {0x82F1, WORD_HIRAGANA},
    {0x82F2, WORD_OTHER},     {0x833F, WORD_OTHER},      {0x8340, WORD_KATAKANA},
    {0x8396, WORD_KATAKANA},  {0x8397, WORD_OTHER},      {0x815B, WORD_KATAKANA},
    {0x889E, WORD_OTHER},     {0x889F, WORD_KANJI},      {0xEAA4, WORD_KANJI},
    {0xEAA5, WORD_OTHER},     {0xED40, WORD_KANJI},      {0xEEEC, WORD_KANJI},
    {0xEEED, WORD_OTHER},     {0xFA5C, WORD_KANJI},      {0xFC4B, WORD_KANJI},
    {0xFC4C, WORD_OTHER},     {0x824E, WORD_OTHER},      {0x824F, WORD_WIDE_ALNUM},
    {0x829A, WORD_WIDE_ALNUM}, {0x8151, WORD_WIDE_ALNUM}, {0x8140, WORD_OTHER},
};

TEST(WordClass, DoubleByteRangesIncludeBothEnds) {
  // Hex output lets a failing code be looked up in the table as written.
  for (const ClassBound& b : kBounds) EXPECT_EQ(DoubleByteClass(b.code), b.wordClass) << std::hex << b.code;
}

TEST(WordClass, SingleBytes) {
  EXPECT_EQ(SingleByteClass('0'), WORD_ALNUM);
  EXPECT_EQ(SingleByteClass('z'), WORD_ALNUM);
  EXPECT_EQ(SingleByteClass('_'), WORD_ALNUM);
  EXPECT_EQ(SingleByteClass('@'), WORD_OTHER);
  EXPECT_EQ(SingleByteClass(0xA5), WORD_OTHER);
  EXPECT_EQ(SingleByteClass(0xA6), WORD_HALF_KANA);
  EXPECT_EQ(SingleByteClass(0xDF), WORD_HALF_KANA);
  EXPECT_EQ(SingleByteClass(0xE0), WORD_OTHER);
}

}  // namespace
