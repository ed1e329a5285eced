#include "tests/search/engine_fixture.h"
#include "tests/support/case_name.h"

namespace {

// Shift-JIS pieces: あ (82 A0), ア (83 41, trail byte 'A'), 径 (8C 61, trail
// byte 'a'), 窟 (8C 41), the full-width space (81 40).
const std::string kA = "\x82\xA0";
const std::string kKataA = "\x83\x41";
const std::string kKeiTrailA = "\x8C\x61";
const std::string kKutsuTrailA = "\x8C\x41";
const std::string kWideSpace = "\x81\x40";

struct FindCase {
  const char* name;
  std::vector<std::string> lines;
  int col, lineNo;  // caret, no selection
  std::string pattern;
  bool matchCase;
  bool forward;
  std::vector<int> expected;  // anchor, caret, line; empty: not found
};
inline void PrintTo(const FindCase& c, std::ostream* out) { PrintCaseName(c, out); }

class FindTable : public EngineTest, public testing::WithParamInterface<FindCase> {};

TEST_P(FindTable, SelectsOnlyWholeCharacters) {
  const FindCase& c = GetParam();
  Load(c.lines);
  At(c.col, c.lineNo);
  Pattern(c.pattern, c.matchCase);
  int n = c.forward ? FindForward() : FindBackward();
  if (c.expected.empty()) {
    EXPECT_EQ(n, 0);
    EXPECT_EQ(viewState.caretCol, c.col);
    EXPECT_EQ(viewState.caretLineNo, c.lineNo);
  } else {
    EXPECT_EQ(n, std::abs(c.expected[1] - c.expected[0]));
    EXPECT_EQ(Selection(), c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindTable,
    testing::Values(
        FindCase{"FoldsLetters", {"xx AbC"}, 0, 0, "abc", false, true, {3, 6, 0}},
        FindCase{"MatchCaseKeepsCase", {"ABC abc"}, 0, 0, "abc", true, true, {4, 7, 0}},
        FindCase{"NoByteInsideWideSpace", {kWideSpace}, 0, 0, "@", false, true, {}},
        FindCase{"NoLetterOnTrailByte", {kKataA}, 0, 0, "A", true, true, {}},
        FindCase{"NoFoldedLetterOnTrailByte", {kKataA}, 0, 0, "a", false, true, {}},
        FindCase{"TrailByteNotFoldedInText", {kKeiTrailA}, 0, 0, "A", false, true, {}},
        FindCase{"TrailByteNotFoldedInPattern", {kKutsuTrailA}, 0, 0, kKeiTrailA, false, true, {}},
        FindCase{"LetterAfterKana", {kKataA + "A"}, 0, 0, "a", false, true, {1, 2, 0}},
        FindCase{"LoneLeadPatternNotHalfOfKana", {kA + kA}, 0, 0, "\x82", false, true, {}},
        FindCase{"LoneLeadAtLineEnd", {"ab\x82"}, 0, 0, "\x82", false, true, {2, 3, 0}},
        FindCase{"AcrossPairBoundary", {kA + kA}, 0, 0, "\xA0\x82", false, true, {}},
        FindCase{"DoubleBytePattern", {"x" + kA + "y" + kA}, 2, 0, kA, false, true, {3, 4, 0}},
        FindCase{"AtCaretForward", {"foofoo"}, 3, 0, "foo", false, true, {3, 6, 0}},
        FindCase{"NextLine", {"xyz", "bar foo"}, 1, 0, "foo", false, true, {4, 7, 1}},
        FindCase{"LongerThanLines", {"ab", "cd"}, 0, 0, "abcd", false, true, {}},
        FindCase{"EmptyPattern", {"abc"}, 0, 0, "", false, true, {}},
        FindCase{"EndsAtCaretBackward", {"xfoo"}, 4, 0, "foo", false, false, {4, 1, 0}},
        FindCase{"StraddlingCaretNeither", {"xfoo"}, 2, 0, "foo", false, false, {}},
        FindCase{"PreviousLine", {"foo bar", "xyz"}, 2, 1, "FOO", false, false, {3, 0, 0}},
        FindCase{"NoTrailByteBackward", {kKataA}, 2, 0, "A", false, false, {}},
        FindCase{"DoubleByteBackward", {kA + "x" + kA}, 3, 0, kA, false, false, {3, 2, 0}}),
    CaseName());

TEST_F(EngineTest, StepsThroughOccurrencesWithoutWrapping) {
  Load({"aaaa"});
  Pattern("aa");
  EXPECT_EQ(FindNextCommand(nullptr), 2);
  EXPECT_EQ(Selection(), (std::vector<int>{0, 2, 0}));
  EXPECT_EQ(FindNextCommand(nullptr), 2);
  EXPECT_EQ(Selection(), (std::vector<int>{2, 4, 0}));
  // After the last one: nothing, the selection emptied, the caret kept.
  EXPECT_EQ(FindNextCommand(nullptr), 0);
  EXPECT_EQ(Selection(), (std::vector<int>{4, 4, 0}));
  EXPECT_EQ(FindPrevCommand(nullptr), 2);
  EXPECT_EQ(Selection(), (std::vector<int>{4, 2, 0}));
  EXPECT_EQ(FindPrevCommand(nullptr), 2);
  EXPECT_EQ(Selection(), (std::vector<int>{2, 0, 0}));
  EXPECT_EQ(FindPrevCommand(nullptr), 0);
}

TEST_F(EngineTest, ChangingDirectionSelectsTheSameOccurrence) {
  Load({"xx foo yy"});
  Pattern("foo");
  FindNextCommand(nullptr);
  EXPECT_EQ(Selection(), (std::vector<int>{3, 6, 0}));
  FindPrevCommand(nullptr);
  EXPECT_EQ(Selection(), (std::vector<int>{6, 3, 0}));
  FindNextCommand(nullptr);
  EXPECT_EQ(Selection(), (std::vector<int>{3, 6, 0}));
}

TEST_F(EngineTest, ReverseCharsKeepsPairsInOrder) {
  std::string text = "a" + kA + "b" + kKataA;
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  ASSERT_EQ(ReverseChars(buffer.data()), 1);
  EXPECT_EQ(std::string(buffer.data()), kKataA + "b" + kA + "a");
  EXPECT_EQ(ReverseChars(nullptr), 0);
}

TEST_F(EngineTest, ReplaceTextCountsCharacters) {
  int chars = -1;
  EXPECT_EQ(GetReplaceText(&chars), nullptr);
  EXPECT_EQ(chars, 0);
  Pattern("x", false, "a" + kA);
  EXPECT_STREQ(GetReplaceText(&chars), ("a" + kA).c_str());
  EXPECT_EQ(chars, 2);
  // A buffer filled to its end is still read as a text of 255 bytes.
  std::memset(searchState.replaceWith, 'z', sizeof searchState.replaceWith);
  EXPECT_EQ(std::strlen(GetReplaceText(&chars)), 255u);
}

TEST_F(EngineTest, SelectionSeedsThePatternWithinOneLine) {
  std::string wide;
  for (int i = 0; i < 200; ++i) wide += kA;
  TextRange range = {0, 0, 200, 0};
  ASSERT_EQ(SetFindTextFromSelection(wide.c_str(), &range), 1);
  EXPECT_EQ(std::strlen(searchState.findWhat), 254u);  // 127 characters; the 128th would not fit
  EXPECT_EQ(range.endCol, 127);
  // A selection of a long line is cut after its first characters, not
  // measured again for every character it loses.
  std::string longLine;
  while (longLine.size() < (4u << 20)) longLine += kA + "b";
  TextRange whole = {1, 0, 2 * (2 << 20), 0};
  ASSERT_EQ(SetFindTextFromSelection(longLine.c_str(), &whole), 1);
  EXPECT_EQ(std::string(searchState.findWhat), longLine.substr(2, 255));
  EXPECT_EQ(whole.endCol, 1 + 170);

  snprintf(searchState.findWhat, sizeof searchState.findWhat, "old");
  TextRange twoLines = {0, 0, 1, 1};
  EXPECT_EQ(SetFindTextFromSelection("abc", &twoLines), 0);
  TextRange empty = {-1, -1, -1, -1};
  EXPECT_EQ(SetFindTextFromSelection("abc", &empty), 0);
  EXPECT_STREQ(searchState.findWhat, "old");
  TextRange word = {1, 0, 3, 0};
  EXPECT_EQ(SetFindTextFromSelection(("a" + kA + "bc").c_str(), &word), 1);
  EXPECT_EQ(std::string(searchState.findWhat), kA + "b");
}

// Every place of a line long enough to be scanned many bytes at a time: the
// pattern is found wherever it stands whole, up to the line's last byte, and
// never where its bytes straddle two characters.
TEST_F(EngineTest, FindsAtEveryPlaceOfALongLine) {
  const std::string pattern = "\x8A\xBF\x8E\x9A";  // 漢字
  for (size_t at = 0; at <= 40; ++at) {
    SCOPED_TRACE(at);
    std::string line(44, '.');
    line.replace(at, pattern.size(), pattern);
    Load({line});
    Pattern(pattern, true);
    ASSERT_EQ(FindForward(), 2);
    EXPECT_EQ(Selection(), (std::vector<int>{static_cast<int>(at), static_cast<int>(at) + 2, 0}));

    // The same bytes behind a lone lead byte that pairs with their first.
    std::string shifted = line;
    shifted.insert(at, 1, '\x82');
    Load({shifted});
    EXPECT_EQ(FindForward(), 0);
  }
}

}  // namespace
