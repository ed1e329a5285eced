#include <gtest/gtest.h>

#include <cstring>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "doc_fixture.h"
#include "platform/win32_text.h"

// 0x82 0xA0 is a hiragana pair, 0x81 0x40 the full-width space.
TEST(SjisText, IsDoubleByteAt) {
  EXPECT_EQ(IsDoubleByteAt("\x82\xA0"), 1);
  EXPECT_EQ(IsDoubleByteAt("\x82"), 0);
  EXPECT_EQ(IsDoubleByteAt("a"), 0);
  EXPECT_EQ(IsDoubleByteAt(nullptr), 0);
}

TEST(SjisText, CountChars) {
  struct Case {
    const char* text;
    uint32_t limit;
    int chars;
  } cases[] = {
      {"AB\x82\xA0", 3, 3},  // the pair starting below the limit counts
      {"AB\x82\xA0", 4, 3},
      {"AB\x82\xA0", 99, 3},
      {"AB\x82", 3, 3},  // trailing lead byte is one character
      {"abc", 0, 0},
      {"", 5, 0},
      {nullptr, 5, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(CountChars(c.text, c.limit), c.chars) << c.limit;
}

TEST(SjisText, CharsToBytes) {
  const char* text = "a\x82\xA0" "b";
  EXPECT_EQ(CharsToBytes(text, 0), 0u);
  EXPECT_EQ(CharsToBytes(text, 1), 1u);
  EXPECT_EQ(CharsToBytes(text, 2), 3u);
  EXPECT_EQ(CharsToBytes(text, 3), 4u);
  EXPECT_EQ(CharsToBytes(text, 50), 4u);
  EXPECT_EQ(CharsToBytes(text, -1), 0u);
  EXPECT_EQ(CharsToBytes(nullptr, 2), 0u);
}

TEST(SjisText, CharSpanToBytes) {
  const char* text = "\x82\xA0x";
  struct Case {
    int start;
    int end;
    uint32_t offset;
    uint32_t span;
  } cases[] = {{1, 2, 2, 1}, {0, 5, 3, 0}, {0, 1, 0, 2}, {0, 2, 0, 3}};
  for (const auto& c : cases) {
    uint32_t span = 99;
    EXPECT_EQ(CharSpanToBytes(text, c.start, c.end, &span), c.offset);
    EXPECT_EQ(span, c.span) << c.start << "-" << c.end;
  }
  uint32_t untouched = 77;
  EXPECT_EQ(CharSpanToBytes(text, 2, 1, &untouched), 0u);
  EXPECT_EQ(CharSpanToBytes(text, -1, 1, &untouched), 0u);
  EXPECT_EQ(CharSpanToBytes(nullptr, 0, 1, &untouched), 0u);
  EXPECT_EQ(untouched, 77u);
}

TEST_F(DocumentTest, CharCodeAt) {
  LoadLines({"a\x82\xA0z"});
  LineNode* line = document.firstLine;
  EXPECT_EQ(CharCodeAt(line, 0), 'a');
  EXPECT_EQ(CharCodeAt(line, 1), 0xA082);
  EXPECT_EQ(CharCodeAt(line, 2), 'z');
  EXPECT_EQ(CharCodeAt(line, 3), 0);  // end of line
  EXPECT_EQ(CharCodeAt(line, 4), 0);
  EXPECT_EQ(CharCodeAt(line, -1), 0);
  EXPECT_EQ(CharCodeAt(nullptr, 0), 0);
}

TEST(SjisText, LeadingBlanks) {
  struct Case {
    const char* text;
    int chars;
    uint32_t bytes;
  } cases[] = {
      {"\t\x81\x40x", 2, 3},
      {" \t\x81\x40", 3, 4},  // all blank
      {"x ", 0, 0},
      {"", 0, 0},
      {"\x81", 0, 0},  // a lone lead byte is not a full-width space
  };
  for (const auto& c : cases) {
    uint32_t bytes = 99;
    EXPECT_EQ(LeadingBlanks(c.text, &bytes), c.chars) << c.text;
    EXPECT_EQ(bytes, c.bytes) << c.text;
  }
  uint32_t untouched = 5;
  EXPECT_EQ(LeadingBlanks(nullptr, &untouched), 0);
  EXPECT_EQ(untouched, 5u);
}

TEST(SjisText, TrailingBlanks) {
  struct Case {
    const char* text;
    int chars;
  } cases[] = {
      {"a b  ", 2},
      {"ab", 0},
      {"", 0},
      {"\t \x81\x40", 3},
      {"x\x81\x40\x82\xA0", 0},
      {"\x82\x20", 0},           // a lead byte takes the space as its second byte
      {"\x82\x82\x20", 1},       // two lead bytes pair up: the space is alone
      {"\x82\x81\x40", 0},       // 0x81 0x40 is the pair's second and a letter
      {"\x81\x81\x81\x40 ", 2}, // a run of three: the last two are the wide space
      {"a\x82\t", 0},
      {" \x82", 0},               // a lone lead byte at the end
      {nullptr, 0},
  };
  for (const auto& c : cases) {
    const auto length = c.text == nullptr ? 0u : static_cast<uint32_t>(std::strlen(c.text));
    EXPECT_EQ(TrailingBlanks(c.text, length), c.chars) << (c.text == nullptr ? "null" : c.text);
    EXPECT_EQ(TrailingBlanks(c.text), c.chars) << (c.text == nullptr ? "null" : c.text);
  }
}

// Long texts are walked in blocks; they must agree with a byte-by-byte walk
// at every length and offset, whatever mix of lead bytes they hold.
TEST(SjisText, LongTextsAgreeWithAByteWalk) {
  std::mt19937 rng(7);
  const unsigned char alphabet[] = {'a', '\t', 0x81, 0x82, 0x9F, 0xA0, 0xE0, 0xFC, 0xFD, 0x40, 0x7F};
  for (int round = 0; round < 200; ++round) {
    std::string text;
    for (int n = static_cast<int>(rng() % 90); n > 0; --n) text += static_cast<char>(alphabet[rng() % 11]);
    std::vector<size_t> starts;  // byte offset of each character
    for (size_t i = 0; i < text.size();) {
      starts.push_back(i);
      i += (IsDBCSLeadByte(static_cast<BYTE>(text[i])) && i + 1 < text.size()) ? 2 : 1;
    }
    ASSERT_EQ(CountChars(text.c_str(), static_cast<uint32_t>(text.size())), static_cast<int>(starts.size()));
    for (size_t limit = 0; limit <= text.size(); ++limit) {
      int expected = static_cast<int>(std::lower_bound(starts.begin(), starts.end(), limit) - starts.begin());
      ASSERT_EQ(CountChars(text.c_str(), static_cast<uint32_t>(limit)), expected) << "limit " << limit;
    }
    for (size_t c = 0; c <= starts.size() + 1; ++c) {
      uint32_t expected = static_cast<uint32_t>(c < starts.size() ? starts[c] : text.size());
      ASSERT_EQ(CharsToBytes(text.c_str(), static_cast<int>(c)), expected) << "char " << c;
    }
    // Trailing blanks, found from the end, are those the walk from the start ends on.
    int blanks = 0;
    for (size_t c = 0; c < starts.size(); ++c) {
      const size_t end = c + 1 < starts.size() ? starts[c + 1] : text.size();
      const std::string character = text.substr(starts[c], end - starts[c]);
      blanks = character == "\t" || character == "\x81\x40" ? blanks + 1 : 0;
    }
    ASSERT_EQ(TrailingBlanks(text.c_str(), static_cast<uint32_t>(text.size())), blanks) << "round " << round;
  }
}
