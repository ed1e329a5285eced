/*
 * Checks the helpers that copy a span of bytes, read a line number from one, find the file name in
 * a path and shorten a name for a message. A span is given by pointers to its first and last byte,
 * both included, so an empty one has its last before its first. The functions are called directly,
 * with no window or document, and the cases press on buffer limits and on double-byte characters
 * whose second byte is 0x5C.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "files/document_load.h"
#include "files/lifecycle.h"

namespace {

TEST(CopySpan, CopiesBothEndsAtMostSizeMinusOneBytes) {
  const char text[] = "abcdef";
  struct Case {
    int first, last, size;
    const char* expected;
  };
  const Case cases[] = {
      {0, 5, 16, "abcdef"}, {1, 3, 16, "bcd"}, {2, 2, 16, "c"},
      {3, 1, 16, ""},  // last before first
      {0, 5, 4, "abc"},    {0, 5, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    char buffer[32];
    // The fill shows where writing stops: with size 4, "abc" and its NUL take bytes 0 to 3, and
    // buffer[4] must still be 'z'.
    std::memset(buffer, 'z', sizeof buffer);
    ASSERT_EQ(CopySpan(text + c.first, text + c.last, buffer, c.size), 1);
    EXPECT_STREQ(buffer, c.expected);
    EXPECT_EQ(buffer[c.size], 'z');  // nothing beyond the size given
  }
}

TEST(CopySpan, RefusesNullPointersAndSizesBelowOne) {
  const char text[] = "ab";
  char buffer[4] = "xyz";
  EXPECT_EQ(CopySpan(nullptr, text, buffer, 4), 0);
  EXPECT_EQ(CopySpan(text, nullptr, buffer, 4), 0);
  EXPECT_EQ(CopySpan(text, text + 1, nullptr, 4), 0);
  EXPECT_EQ(CopySpan(text, text + 1, buffer, 0), 0);
  EXPECT_STREQ(buffer, "xyz");
}

TEST(ParseLineNumber, TakesTheLeadingDigits) {
  struct Case {
    const char* text;
    int expected;
  };
  // Reading ends at the first byte that is no digit, so a sign gives 0, and larger values are held
  // at INT_MAX instead of wrapping.
  const Case cases[] = {
      {"20", 20},
      {"", 0},
      {"x", 0},
      {"12ab", 12},
      {"007", 7},
      {"2147483647", INT_MAX},
      {"2147483648", INT_MAX},
      {"99999999999999999999999", INT_MAX},
      {"-5", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    size_t length = std::strlen(c.text);
    // An empty span is one whose last byte lies before its first.
    const char* last = length == 0 ? c.text - 1 : c.text + length - 1;
    EXPECT_EQ(ParseLineNumber(c.text, last), c.expected);
  }
}

TEST(ParseLineNumber, ReadsAtMostFifteenBytes) {
  // Sixteen digits: the last is not read.
  const char digits[] = "1000000000000009";
  EXPECT_EQ(ParseLineNumber(digits, digits + 15), INT_MAX);
  const char padded[] = "000000000000012345";
  // The first fifteen bytes are thirteen zeros and "12"; "345" lies beyond them.
  EXPECT_EQ(ParseLineNumber(padded, padded + 17), 12);
}

TEST(FileNamePart, SplitsAtSeparatorsButNotAtTrailBytes) {
  // 表 is 0x95 0x5C: its trail byte is no separator.
  EXPECT_STREQ(FileNamePart("/home/u/memo.txt"), "memo.txt");
  EXPECT_STREQ(FileNamePart("memo.txt"), "memo.txt");
  EXPECT_STREQ(FileNamePart("/tmp/\x95\x5c.txt"), "\x95\x5c.txt");
  EXPECT_STREQ(FileNamePart("C:\\docs\\\x95\x5c"), "\x95\x5c");
  EXPECT_STREQ(FileNamePart("/tmp/"), "");
}

TEST(NameForMessage, CutsLongNamesAtACharacterBoundary) {
  char shown[8];
  NameForMessage("abc", 3, shown, sizeof shown);
  EXPECT_STREQ(shown, "abc");
  std::string longName = "ab\x95\x5c\x95\x5cxyz";
  NameForMessage(longName.c_str(), longName.size(), shown, sizeof shown);
  // Room for four bytes and "...": the second double-byte character does not fit.
  EXPECT_STREQ(shown, "ab\x95\x5c...");
}

}  // namespace
