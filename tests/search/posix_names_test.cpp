// The regular-expression library also exports regcomp and regexec; in our
// processes those names must stay the C library's, or code using them (the
// test framework, or the sanitizers that wrap one of the two) mixes both.
// This program links the whole system, the library with it.
#include <gtest/gtest.h>
#include <regex.h>

namespace {

TEST(PosixNames, StayTheCLibrarys) {
  regex_t bad;
  int code = regcomp(&bad, "(", REG_EXTENDED);
  ASSERT_EQ(code, REG_EPAREN);
  char message[128] = "";
  regerror(code, &bad, message, sizeof message);
  EXPECT_STREQ(message, "Unmatched ( or \\(");
  regex_t good;
  ASSERT_EQ(regcomp(&good, "a+b", REG_EXTENDED), 0);
  regmatch_t match;
  ASSERT_EQ(regexec(&good, "xaab", 1, &match, 0), 0);
  EXPECT_EQ(match.rm_so, 1);
  EXPECT_EQ(match.rm_eo, 4);
  regfree(&good);
}

}  // namespace
