// The desktop's arguments as the program's CP932 command line.
#include <gtest/gtest.h>

#include "platform/qt/qt_backend.h"

namespace {

struct Case {
  std::vector<std::string> arguments;
  std::string line;
  std::vector<std::string> leftOut;
};

TEST(DesktopCommandLine, ArgumentsAreQuotedWhereNeededAndNamesWithoutCp932FormAreLeftOut) {
  const Case cases[] = {
      {{}, "", {}},
      {{"/home/u/a.txt"}, "/home/u/a.txt", {}},
      {{"/R", "/J12", "/home/u/my notes.txt"}, "/R /J12 \"/home/u/my notes.txt\"", {}},
      {{"\xe6\x97\xa5\xe6\x9c\xac.txt"}, "\x93\xfa\x96\x7b.txt", {}},  // 日本.txt
      {{""}, "\"\"", {}},
      {{"\xc3\xa9t\xc3\xa9.txt", "/R"}, "/R", {"\xc3\xa9t\xc3\xa9.txt"}},  // été.txt has no CP932 form
      {{"\xff\xfe.txt"}, "", {"\xff\xfe.txt"}},                            // not even UTF-8
  };
  for (const Case& c : cases) {
    std::vector<std::string> leftOut;
    EXPECT_EQ(CommandLineFromArguments(c.arguments, &leftOut), c.line);
    EXPECT_EQ(leftOut, c.leftOut);
  }
}

}  // namespace
