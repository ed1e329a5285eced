/*
 * Runs find next and find previous with the regular-expression option on, over Shift-JIS text, and
 * checks the selections they leave. A table drives most cases: lines, caret and pattern are set,
 * then the command is repeated, each call going on from the selection the last one left in the
 * global view state. The single tests cover bad and runaway patterns, the time limit, changes of
 * pattern or case, and the option switched off.
 */
#include "tests/search/regex_fixture.h"

namespace {

std::string J(const char* utf8) { return Cp932(utf8); }

struct RegexFindCase {
  const char* name;
  std::vector<std::string> lines;  // Shift-JIS bytes
  int col, lineNo;                 // caret, no selection
  std::string pattern;             // Shift-JIS bytes
  bool matchCase;
  bool forward;
  // Every selection the command makes, repeated until it finds nothing:
  // anchor, caret, line.
  std::vector<std::vector<int>> visits;
};

void PrintTo(const RegexFindCase& c, std::ostream* os) { *os << c.name; }

class RegexFindTable : public RegexTest, public testing::WithParamInterface<RegexFindCase> {};

TEST_P(RegexFindTable, VisitsEveryMatchOnWholeCharacters) {
  const RegexFindCase& c = GetParam();
  Load(c.lines);
  At(c.col, c.lineNo);
  Pattern(c.pattern, c.matchCase);
  std::vector<std::vector<int>> visits;
  // The bound ends the loop if a find stays in one place. The longest list in the table has four
  // visits, so such a run shows up as a mismatch.
  for (int i = 0; i < 12; ++i) {
    LRESULT n = c.forward ? FindNextCommand(nullptr) : FindPrevCommand(nullptr);
    if (n <= 0) break;
    visits.push_back(Selection());
    // An empty match has to return 1, because its length 0 would read as not found.
    EXPECT_EQ(n, std::max(1, std::abs(visits.back()[1] - visits.back()[0])));
  }
  EXPECT_EQ(visits, c.visits);
  EXPECT_TRUE(ShownMessageBoxes().empty());
  // No wrap-around: the last place is kept, the selection emptied.
  EXPECT_EQ(viewState.anchorCol, viewState.caretCol);
}

// Columns count characters, not bytes: in HiraganaClass the two kanji take four bytes but end at
// column 2. Going back, a match must end at or before the caret: in PreviousEndsAtTheCaret the
// second ab spans 3 to 5, past the caret at 4, so only the first is visited.
const RegexFindCase kFindCases[] = {
    {"HiraganaClass", {J("漢字ひらがなカタカナ")}, 0, 0, J("[ぁ-ん]+"), false, true, {{2, 6, 0}}},
    {"KatakanaProperty", {J("漢字ひらがなカタカナ"), J("アイ")}, 0, 0, J("\\p{Katakana}+"), false, true,
     {{6, 10, 0}, {0, 2, 1}}},
    {"KanjiRangeInShiftJisOrder", {J("漢字かな日本")}, 0, 0, J("[亜-熙]+"), false, true, {{0, 2, 0}, {4, 6, 0}}},
    // ソ (83 5C) and 表 (95 5C) end in the byte of a backslash, ポ (83 7C) in |.
    {"BackslashIsNotATrailByte", {J("ソ表\\能"), "\\"}, 0, 0, "\\\\", true, true, {{2, 3, 0}, {0, 1, 1}}},
    {"BarIsNotATrailByte", {J("ポ|ポ")}, 0, 0, "\\|", true, true, {{1, 2, 0}}},
    {"TrailBackslashCharacterRepeats", {J("表表能表")}, 0, 0, J("表+"), true, true, {{0, 2, 0}, {3, 4, 0}}},
    {"TrailBackslashInClass", {J("aソb表\\")}, 0, 0, J("[ソ表]"), true, true, {{1, 2, 0}, {3, 4, 0}}},
    // ア is 83 41, its trail byte an A.
    {"LetterIsNotATrailByte", {J("アaア")}, 0, 0, "A", false, true, {{1, 2, 0}}},
    {"FoldingOnlySingleByteLetters", {J("ABC ａｂｃ aBc")}, 0, 0, J("abc|ＡＢＣ"), false, true,
     {{0, 3, 0}, {8, 11, 0}}},
    {"MatchCaseKeepsCase", {"ABC abc"}, 0, 0, "abc", true, true, {{4, 7, 0}}},
    {"FullWidthLettersMatchThemselves", {J("ａｂｃ")}, 0, 0, J("ａ"), false, true, {{0, 1, 0}}},
    // A lone lead byte at the line's end is one character, as the document counts it.
    {"LoneLeadByteAtTheEnd", {"ab\x81"}, 0, 0, ".$", true, true, {{2, 3, 0}}},
    {"NothingBeforeALoneLeadByteEndsTheLine", {"ab\x81"}, 0, 0, "b$", true, true, {}},
    {"WholeLineWithALoneLeadByte", {"ab\x81", "c"}, 0, 0, "^.+$", true, true, {{0, 3, 0}, {0, 1, 1}}},
    {"UndefinedBytesAreCharacters", {"\x80x\xA0\xFD"}, 0, 0, ".", true, true,
     {{0, 1, 0}, {1, 2, 0}, {2, 3, 0}, {3, 4, 0}}},
    {"InvalidTrailByteStaysWithItsLead", {"\x81 a"}, 0, 0, " |a", true, true, {{1, 2, 0}}},
    {"InvalidTrailByteIsNoCharacterOfItsOwn", {"\x83<\x81 ", "<"}, 0, 0, "<|\\s", true, true, {{0, 1, 1}}},
    {"StartAnchor", {"ba", "ab", "a"}, 0, 0, "^a", true, true, {{0, 1, 1}, {0, 1, 2}}},
    {"EndAnchor", {"ab", "ba"}, 0, 0, "a$", true, true, {{1, 2, 1}}},
    {"DotStaysInsideTheLine", {"ab", "cd"}, 0, 0, "b.*", true, true, {{1, 2, 0}}},
    // An empty match at the caret is passed over, so find next moves on.
    {"EmptyMatchesMoveOn", {"ab"}, 0, 0, "x*", true, true, {{1, 1, 0}, {2, 2, 0}}},
    {"EmptyLineStarts", {"a", "b", "c"}, 0, 0, "^", true, true, {{0, 0, 1}, {0, 0, 2}}},
    {"CaretAtAMatchFindsIt", {"xxab"}, 2, 0, "ab", true, true, {{2, 4, 0}}},
    // Find previous: the last match of the line's walk ending at the caret.
    {"PreviousWalksBack", {"aaaa"}, 4, 0, "aa", true, false, {{4, 2, 0}, {2, 0, 0}}},
    {"PreviousTakesTheWalksMatch", {"aaa"}, 3, 0, "a+", true, false, {{3, 0, 0}}},
    {"PreviousEndsAtTheCaret", {"ab ab"}, 4, 0, "ab", true, false, {{2, 0, 0}}},
    {"PreviousOverLines", {"x1", "2x", "33"}, 1, 2, "\\d", true, false,
     {{1, 0, 2}, {1, 0, 1}, {2, 1, 0}}},
    {"PreviousEmptyMatches", {"a", "b"}, 1, 1, "$", true, false, {{1, 1, 0}}},
    {"PreviousFromTheMiddleToLineStarts", {"ab", "cd"}, 1, 1, "^", true, false, {{0, 0, 1}, {0, 0, 0}}},
};

// The case's name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Patterns, RegexFindTable, testing::ValuesIn(kFindCases),
                         [](const testing::TestParamInfo<RegexFindCase>& info) { return info.param.name; });

TEST_F(RegexTest, BadPatternIsToldAndNothingIsSearched) {
  // The text c[ stands literally at columns 2 to 4, so a silent fall back to the literal search
  // would be noticed.
  Load({"abc[", "abc"});
  Select(0, 0, 1, 0);
  Pattern("c[");
  EXPECT_EQ(FindNextCommand(nullptr), 0);
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  const std::string text = ShownMessageBoxes().back().text;
  EXPECT_EQ(text.rfind(J("検索する文字列が正規表現として正しくありません。\n"), 0), 0u) << Utf8(text);
  EXPECT_NE(text.find("premature end of char-class"), std::string::npos) << text;
  EXPECT_EQ(ShownMessageBoxes().back().caption, "ruvo");
  EXPECT_EQ(viewState.caretCol, 1);  // the selection emptied where it was
  EXPECT_EQ(viewState.caretLineNo, 0);
}

TEST_F(RegexTest, RunawayMatchStopsWithAMessage) {
  // The repeated group can split the 30 letters in 2^29 ways, and the ! makes each of them fail at
  // $. The second line would match, so finding nothing shows that the whole command stops, not
  // just the work on one line.
  Load({std::string(30, 'a') + "!", "aaa"});
  Pattern("^(\\w+\\s?)*$");
  EXPECT_EQ(FindNextCommand(nullptr), 0);
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes().back().text, J("検索に時間がかかりすぎるため、中止しました。"));
  EXPECT_EQ(Selection(), (std::vector<int>{0, 0, 0}));
}

TEST_F(RegexTest, LongCommandStopsAtTheTimeLimit) {
  Load({"a", "b", "c", "needle"});
  Pattern("needle");
  // A limit of 0 counts as used up at once, not as no limit. With the limit back, the same search
  // from the same caret finds needle, so a stopped command does not block the next one.
  regexTimeLimitMs = 0;
  EXPECT_EQ(FindNextCommand(nullptr), 0);
  EXPECT_EQ(LastMessage(), J("検索に時間がかかりすぎるため、中止しました。"));
  regexTimeLimitMs = 10000;
  EXPECT_EQ(FindNextCommand(nullptr), 6);
}

TEST_F(RegexTest, ChangedPatternAndCaseAreCompiledAfresh) {
  Load({"Abc abc"});
  Pattern("abc", true);
  EXPECT_EQ(FindNextCommand(nullptr), 3);
  EXPECT_EQ(Selection(), (std::vector<int>{4, 7, 0}));
  // Without going back to the start, the next search would run on from column 7 and miss the match
  // that shows the change.
  At(0, 0);
  Pattern("abc", false);
  EXPECT_EQ(FindNextCommand(nullptr), 3);
  EXPECT_EQ(Selection(), (std::vector<int>{0, 3, 0}));
  At(0, 0);
  Pattern("b.", true);
  EXPECT_EQ(FindNextCommand(nullptr), 2);
  EXPECT_EQ(Selection(), (std::vector<int>{1, 3, 0}));
}

TEST_F(RegexTest, OptionOffKeepsTheLiteralSearch) {
  settings.regexSearch = 0;
  Load({"a.c abc"});
  // Taken as an expression, a.c would also fit abc at column 4, so the 0 of the second call shows
  // that the search is literal.
  Pattern("a.c");
  EXPECT_EQ(FindNextCommand(nullptr), 3);
  EXPECT_EQ(FindNextCommand(nullptr), 0);
  // As an expression a lone [ would be refused with a message; as literal text it is just not
  // found.
  Pattern("[");
  EXPECT_EQ(FindNextCommand(nullptr), 0);
  EXPECT_TRUE(ShownMessageBoxes().empty());
}

}  // namespace
