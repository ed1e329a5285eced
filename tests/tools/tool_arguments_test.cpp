// A tool's arguments from its template and the command line that carries them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/process_command_line.h"
#include "tools/run_tool.h"

namespace {

using Args = std::vector<std::string>;

struct TemplateCase {
  const char* exeName;
  const char* path;
  Args args;
};

TEST(ToolArguments, TheFileNameLandsInsideItsArgumentWhole) {
  // Spaces, quotes, a backslash before a quote and shell characters, each of which would split or
  // change the argument if the name were parsed again after being put in.
  const char* odd = "/d/a b \"c\" \\\"$(x) ;&|*.txt";
  // Quotes in the template group words and vanish, while quotes in the file name stay. The name is
  // not split either: "--file=&F" with "/d/a b" stays one argument.
  const TemplateCase cases[] = {
      {"edit &F", "/d/a.txt", {"edit", "/d/a.txt"}},
      {"edit &F", odd, {"edit", odd}},
      {"edit \"&F\"", odd, {"edit", odd}},
      {"\"/opt/my tools/edit\" -x \"&F\" tail", "/d/a b", {"/opt/my tools/edit", "-x", "/d/a b", "tail"}},
      {"edit --file=&F", "/d/a b", {"edit", "--file=/d/a b"}},
      {"sh -c echo &F &F", "/d/p", {"sh", "-c", "echo", "/d/p", "&F"}},  // only the first marker
      {"edit &f", "/d/p", {"edit", "&f"}},  // the marker is case-sensitive
      {"edit -n", "/d/p", {"edit", "-n"}},  // no marker: the name is not passed
      {"edit &F", "/d/\x83\x5C\"", {"edit", "/d/\x83\x5C\""}},  // ソ ends in 0x5C, no backslash
  };
  for (const TemplateCase& c : cases) {
    Args args;
    ASSERT_TRUE(BuildToolArguments(c.exeName, c.path, &args)) << c.exeName;
    EXPECT_EQ(args, c.args) << c.exeName;
    std::string line;
    // Takes the arguments through the joined line and back, since a correct list is of no use if
    // joining spoils it.
    ASSERT_TRUE(JoinWindowsCommandLine(args, &line)) << c.exeName;
    EXPECT_EQ(SplitWindowsCommandLine(line.c_str()), c.args) << line;
  }
}

TEST(ToolArguments, AMarkerWithoutANameOrNoProgramStartsNothing) {
  // An empty name fails only where a marker needs it, so plain "edit" still succeeds. A blank or
  // null template has no program to start.
  Args args;
  EXPECT_FALSE(BuildToolArguments("edit &F", "", &args));
  EXPECT_FALSE(BuildToolArguments("   ", "/d/p", &args));
  EXPECT_FALSE(BuildToolArguments(nullptr, "/d/p", &args));
  EXPECT_TRUE(BuildToolArguments("edit", "", &args));
}

TEST(ToolArguments, JoinedLinesSplitBackExactly) {
  // The hard cases of quoting: empty arguments, backslashes at the end or before a quote, and
  // double-byte characters whose second byte is 0x5C, which must not count as a backslash.
  const Args cases[] = {
      {"prog", ""},
      {"prog", "a\\b", "c\\\\", "d\\\"e", "\\", "\t"},
      {"/opt/with space/prog", "\"", "\"\""},
      {"prog", "\x83\x5C", "\x83\x5C\\", "x\x83\x5C\"y"},
  };
  for (const Args& args : cases) {
    std::string line;
    ASSERT_TRUE(JoinWindowsCommandLine(args, &line));
    EXPECT_EQ(SplitWindowsCommandLine(line.c_str()), args) << line;
  }
  std::string line;
  EXPECT_FALSE(JoinWindowsCommandLine({"pro\"g", "x"}, &line));  // no program name can hold a quote
}

}  // namespace
