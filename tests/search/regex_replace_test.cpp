/*
 * Regex replace and replace all are checked here in two ways. A table of cases is run both by the
 * editor and by a Python program, fed through a temporary file and read back through a pipe, and
 * the resulting lines and counts are compared. The case text is UTF-8 in the source and becomes
 * Shift-JIS before either side sees it, so matching is tested on double-byte text. The later tests
 * state their results by hand, for selections, bad patterns and groups, a runaway match, a
 * read-only document and single replaces. They load a document, set the pattern, run a command,
 * then look at the text, message boxes, selection and undo log.
 */
#include <cstdio>
#include <fstream>
#include <sstream>

#include "document/undo_groups.h"
#include "tests/search/regex_fixture.h"

namespace {

std::string J(const char* utf8) { return Cp932(utf8); }

// The message starts with the number, and atoi stops at the first byte that is not a digit. Text
// without a leading number reads as 0.
int ReportedCount(const std::string& message) { return std::atoi(message.c_str()); }

// ---- Replace all beside a plain model in Python -----------------------------

struct ModelCase {
  const char* name;
  std::vector<std::string> lines;  // UTF-8
  std::string pattern;             // UTF-8
  std::string with;                // UTF-8
  bool matchCase;
};

// In Shift-JIS ソ is 83 5C and 表 is 95 5C, so their second byte equals a backslash. The two
// TrailBackslash cases fail if a pattern or a replacement is scanned byte by byte, because that
// byte would be taken for an escape.
const ModelCase kModelCases[] = {
    {"KanaClass", {"漢字ひらがなカタカナ", "あいう123えお"}, "[ぁ-ん]+", "<\\0>", true},
    {"KatakanaRange", {"カタカナとひらがな", "ヴァイオリン"}, "[ァ-ヶ]+", "(\\0)", true},
    {"KanjiAlternation", {"日本の東京と京都", "東京日本"}, "日本|東京", "\\0\\0", true},
    {"GroupsSwapped", {"10-20 x 3-4", "-5-"}, "(\\d+)-(\\d+)", "\\2-\\1", true},
    {"NamedGroups", {"2024年12月です", "1999年1月、2000年2月"}, "(?<y>\\d{4})年(?<m>\\d+)月", "\\k<y>/\\k<m>",
     true},
    {"TrailBackslashes", {"ソ表\\能ポ", "表\\ソ"}, "ソ|表|\\\\", "[\\\\\\0]", true},
    {"TrailBackslashInReplacement", {"ab", "a"}, "(a)", "ソ\\1表", true},
    {"EmptyMatches", {"abxd", "", "xx"}, "x*", "-", true},
    {"LineStarts", {"one", "", "三"}, "^", "> ", true},
    {"LineEnds", {"one", "", "三"}, "$", "。", true},
    {"FoldedLetters", {"ABC abc aBc", "アAa"}, "abc|a", "X", false},
    {"MatchCase", {"ABC abc aBc", "アAa"}, "abc|a", "X", true},
    {"Lazy", {"<a><bb>c", "<>"}, "<.+?>", "", true},
    {"UnmatchedGroupInsertsNothing", {"b ab", "bb"}, "(a)?b", "[\\1]", true},
    {"OtherEscapesStayLiteral", {"ab"}, "b", "\\k\\n\\", true},
    {"BackReference", {"aabbcd", "日日本本"}, "(.)\\1", "<\\1>", true},
    {"WordCharacters", {"漢字abc_1 かな!", "x y"}, "\\w+", "[\\0]", true},
    {"DotIsOneCharacter", {"aあ\tｱ", ""}, ".", "_", true},
};

// An empty string is written as "-". The reader splits on white space, so an empty field would
// vanish and shift the ones after it. A real "-" is sent as 2d and cannot be confused with it.
std::string Hex(const std::string& bytes) {
  if (bytes.empty()) return "-";
  std::string out;
  char two[3];
  // The byte must be unsigned: a negative char would print as ffffff82, and the three-byte buffer
  // would keep just "ff".
  for (unsigned char b : bytes) {
    std::snprintf(two, sizeof two, "%02x", b);
    out += two;
  }
  return out;
}

// Reverses Hex: "82a0" gives two bytes and "-" gives none. An odd digit at the end is dropped by
// the loop condition.
std::string Unhex(const std::string& hex) {
  std::string out;
  if (hex == "-") return out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

struct ModelResult {
  int count = -1;
  std::vector<std::string> lines;  // Shift-JIS
};

// Runs the model once over every case.
std::vector<ModelResult> RunModel() {
  // mkstemp writes the final name over the X's, so this has to be a writable array. The descriptor
  // is closed at once because the stream below opens the file again by name.
  char input[] = "/tmp/ruvo-regex-model-XXXXXX";
  int fd = mkstemp(input);
  if (fd < 0) return {};
  close(fd);
  {
    // The stream lives in its own block so that it is flushed and closed before the child process
    // reads the file.
    std::ofstream out(input, std::ios::binary);
    for (const ModelCase& c : kModelCases) {
      // A case is one header line and then its document lines. EmptyMatches becomes "1 782a 2d 3",
      // followed by 61627864, - and 7878.
      out << (c.matchCase ? 1 : 0) << ' ' << Hex(J(c.pattern.c_str())) << ' ' << Hex(J(c.with.c_str())) << ' '
          << c.lines.size() << '\n';
      for (const std::string& line : c.lines) out << Hex(J(line.c_str())) << '\n';
    }
  }
  std::string command = std::string(RUVO_PYTHON) + " " + RUVO_REGEX_MODEL + " < " + input;
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  // If the pipe can't be opened the output stays empty, no result is parsed, and the size check in
  // the test reports it.
  if (pipe != nullptr) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    pclose(pipe);
  }
  std::remove(input);
  std::istringstream in(output);
  std::vector<ModelResult> results;
  ModelResult result;
  size_t lines = 0;
  // An answer is a count and a number of lines, then that many hex words. The same result object
  // is refilled for each answer, so its lines are cleared first.
  while (in >> result.count >> lines) {
    result.lines.clear();
    std::string hex;
    for (size_t i = 0; i < lines && in >> hex; ++i) result.lines.push_back(Unhex(hex));
    results.push_back(result);
  }
  return results;
}

// Results are paired with cases by index, so the sizes must agree before the loop. Undo has to
// restore the text with a single group, and a second undo must find nothing. A case without
// matches skips the first undo but must still leave the text as it was.
TEST_F(RegexTest, ReplaceAllAgreesWithThePlainModelAndUndoesInOneStep) {
  const std::vector<ModelResult> expected = RunModel();
  ASSERT_EQ(expected.size(), std::size(kModelCases)) << "the model did not run";
  for (size_t i = 0; i < expected.size(); ++i) {
    const ModelCase& c = kModelCases[i];
    SCOPED_TRACE(c.name);
    // Message boxes of the case before must not count in the one-box check below.
    ResetUiScript();
    LoadUtf8(c.lines);
    const std::vector<std::string> before = DocumentLines();
    Pattern(J(c.pattern.c_str()), c.matchCase, J(c.with.c_str()));
    ReplaceAll(nullptr);
    std::vector<std::string> shown;
    for (const std::string& line : expected[i].lines) shown.push_back(Utf8(line));
    EXPECT_EQ(LinesUtf8(), shown);
    EXPECT_EQ(DocumentLines(), expected[i].lines);
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(ReportedCount(LastMessage()), expected[i].count);
    if (expected[i].count > 0) {
      EXPECT_EQ(modified, 1);
      EXPECT_EQ(UndoWholeGroup(), 1);
    }
    EXPECT_EQ(DocumentLines(), before);
    EXPECT_EQ(UndoWholeGroup(), 0);
    // Cleared so that a 1 seen in the next case comes from its own replacement.
    modified = 0;
  }
}

// ---- The editor's own cases ------------------------------------------------------

TEST_F(RegexTest, ReplaceAllInSelectionStaysInsideIt) {
  Load({"aaaa", "aaaa", "aaaa", "aaaa"});
  Select(2, 1, 3, 2);
  Pattern("a", true, "<\\0>");
  ReplaceAll(nullptr);
  EXPECT_EQ(DocumentLines(), (std::vector<std::string>{"aaaa", "aa<a><a>", "<a><a><a>a", "aaaa"}));
  EXPECT_EQ(ReportedCount(LastMessage()), 5);
  EXPECT_EQ(searchState.limitActive, 0);
  // The caret just after the last replacement.
  EXPECT_EQ(Selection(), (std::vector<int>{9, 9, 2}));
}

// A match must lie inside the selection; one the pattern makes across its
// end is left alone.
TEST_F(RegexTest, MatchAcrossTheSelectionsEndIsLeftAlone) {
  Load({"aaaa", "aaaa", "aa"});
  Select(0, 0, 3, 1);
  Pattern("a+", true, "b");
  ReplaceAll(nullptr);
  EXPECT_EQ(DocumentLines(), (std::vector<std::string>{"b", "aaaa", "aa"}));
  EXPECT_EQ(ReportedCount(LastMessage()), 1);
}

// The pattern has one group and no names, so all three references point nowhere. The replacement
// is refused before the first edit, which leaves nothing to undo.
TEST_F(RegexTest, BadGroupInTheReplacementReplacesNothing) {
  for (const char* with : {"\\2", "\\k<nope>", "\\k<3>"}) {
    SCOPED_TRACE(with);
    ResetUiScript();
    Load({"ab ab"});
    Pattern("(a)b", true, with);
    ReplaceAll(nullptr);
    EXPECT_EQ(DocumentLines(), (std::vector<std::string>{"ab ab"}));
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);  // no count box after it
    EXPECT_EQ(LastMessage(), J("置換後の文字列の ") + with + J(" は、正規表現にないグループを指しています。"));
    EXPECT_EQ(UndoWholeGroup(), 0);
  }
}

// A pattern that doesn't compile gives one box with the regex library's error text, and no count
// box follows.
TEST_F(RegexTest, BadPatternLeavesReplaceAllBeforeItStarts) {
  Load({"ab", "ab"});
  Select(1, 1, 2, 1);
  Pattern("(ab", true, "x");
  ReplaceAll(nullptr);
  EXPECT_EQ(DocumentLines(), (std::vector<std::string>{"ab", "ab"}));
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_NE(LastMessage().find("end pattern with unmatched parenthesis"), std::string::npos);
  EXPECT_EQ(Selection(), (std::vector<int>{1, 2, 1}));  // nothing moved
}

TEST_F(RegexTest, RunawayReplaceAllKeepsWhatItDidAndTellsIt) {
  Load({"a-b", std::string(30, 'a') + "!", "ab"});
  Pattern("^(\\w+\\s?)*$|b", true, "B");
  ReplaceAll(nullptr);
  EXPECT_EQ(DocumentLines(), (std::vector<std::string>{"a-B", std::string(30, 'a') + "!", "ab"}));
  ASSERT_EQ(ShownMessageBoxes().size(), 2u);
  EXPECT_EQ(ShownMessageBoxes()[0].text, J("検索に時間がかかりすぎるため、中止しました。"));
  EXPECT_EQ(ReportedCount(LastMessage()), 1);
  EXPECT_EQ(UndoWholeGroup(), 1);
  EXPECT_EQ(DocumentLines()[0], "a-b");
}

TEST_F(RegexTest, ReadOnlyReplacesNothing) {
  Load({"aaa"});
  readOnly = 1;
  Pattern("a", true, "b");
  EXPECT_EQ(ReplaceNextCommand(nullptr), 0);
  ReplaceAll(nullptr);
  EXPECT_EQ(DocumentLines(), (std::vector<std::string>{"aaa"}));
  EXPECT_EQ(ReportedCount(LastMessage()), 0);
}

TEST_F(RegexTest, ReplaceNextExpandsGroupsOfTheSelectedMatch) {
  Load({J("2024年 1999年")});
  Pattern(J("(\\d+)年"), true, J("\\1/"));
  // The length is in characters: 2024年 counts 5, though it takes 6 bytes.
  ASSERT_EQ(FindNextCommand(nullptr), 5);
  EXPECT_EQ(ReplaceNextCommand(nullptr), 5);
  EXPECT_EQ(DocumentLines(), (std::vector<std::string>{J("2024/ 1999年")}));
  EXPECT_EQ(Selection(), (std::vector<int>{5, 5, 0}));
  // With nothing selected, one call both finds the next match and replaces it.
  EXPECT_EQ(ReplaceNextCommand(nullptr), 5);
  EXPECT_EQ(DocumentLines(), (std::vector<std::string>{J("2024/ 1999/")}));
  EXPECT_EQ(ReplaceNextCommand(nullptr), 0);
  // Each single replace is its own undo group, so the first one stays.
  EXPECT_EQ(UndoWholeGroup(), 1);
  EXPECT_EQ(DocumentLines(), (std::vector<std::string>{J("2024/ 1999年")}));
}

// The empty match find next selected is the one replaced, and the next
// replace moves on.
TEST_F(RegexTest, ReplaceNextTakesASelectedEmptyMatch) {
  Load({"a", "b"});
  Pattern("^", true, "> ");
  ASSERT_EQ(FindNextCommand(nullptr), 1);
  EXPECT_EQ(Selection(), (std::vector<int>{0, 0, 1}));
  EXPECT_GT(ReplaceNextCommand(nullptr), 0);
  EXPECT_EQ(DocumentLines(), (std::vector<std::string>{"a", "> b"}));
  EXPECT_EQ(ReplaceNextCommand(nullptr), 0);
  // Here the empty selection is itself a match of ^, so it is replaced in place without moving on
  // to another line.
  At(0, 0);
  EXPECT_GT(ReplaceNextCommand(nullptr), 0);
  EXPECT_EQ(DocumentLines(), (std::vector<std::string>{"> a", "> b"}));
}

}  // namespace
