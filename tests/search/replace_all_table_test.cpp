// Replace all on lines of every shape, checked against a plain model of it: the
// matches found one after another from the caret, each search resuming at the
// character just after the replacement before it.
#include <unistd.h>

#include <fstream>

#include "document/undo_groups.h"
#include "files/text_file.h"
#include "tests/search/engine_fixture.h"
#include "tests/support/sjis_model.h"

namespace {

// Folds ASCII letters alone, independent of the locale: 'a' (61) becomes 'A' (41), and other bytes
// come back unchanged.
char ModelUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c; }

// Compares whole characters of the text with the pattern, so c must be the start of a character.
// Case is folded for single bytes only: the trail byte 61 of 8C 61 does not equal 'A'. An empty
// pattern would match anywhere.
bool ModelMatchesAt(const std::string& text, size_t c, const std::string& pattern, bool fold) {
  size_t i = 0;
  while (i < pattern.size()) {
    if (c + i >= text.size()) return false;
    size_t n = ModelCharSize(text, c + i);
    // Rejects a pattern that ends inside a character, and keeps pattern[i + k] in range. The
    // pattern 82 does not match the first half of 82 A0.
    if (i + n > pattern.size()) return false;
    for (size_t k = 0; k < n; ++k) {
      char a = text[c + i + k];
      char b = pattern[i + k];
      if (n == 1 && fold ? ModelUpper(a) != ModelUpper(b) : a != b) return false;
    }
    i += n;
  }
  return true;
}

struct ModelResult {
  std::vector<std::string> lines;
  int count = 0;
  int caretCol = 0;
  int caretLineNo = 0;
};

ModelResult ModelReplaceAll(std::vector<std::string> lines, int col, int lineNo, const std::string& pattern,
                            const std::string& with, bool fold) {
  ModelResult result;
  // The caret starts as given, so a run without matches reports it unmoved.
  result.caretCol = col;
  result.caretLineNo = lineNo;
  // The caret's column applies to the first line only; later lines are searched from column 0.
  for (size_t n = static_cast<size_t>(lineNo); n < lines.size(); ++n, col = 0) {
    std::string& line = lines[n];
    size_t c = ModelCharBytes(line, col);
    while (c < line.size()) {
      if (!ModelMatchesAt(line, c, pattern, fold)) {
        c += ModelCharSize(line, c);
        continue;
      }
      // The place is kept as a character column, because the replacement can change where
      // characters begin. If it ends in the lead byte 82 and a 'b' follows, the two can join into
      // one character, and a byte offset would then point into its middle.
      int k = ModelChars(line.substr(0, c));
      line.replace(c, pattern.size(), with);
      ++result.count;
      result.caretCol = k + ModelChars(with);
      result.caretLineNo = static_cast<int>(n);
      // Resuming behind the inserted text keeps the loop finite when the replacement holds the
      // pattern: "aaa" with a to aa gives three replacements.
      c = ModelCharBytes(line, result.caretCol);
    }
  }
  result.lines = std::move(lines);
  return result;
}

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

struct ReplaceCase {
  const char* name;
  std::vector<std::string> lines;
  const char* lineEnd;  // the file's line ends
  int col, lineNo;      // the caret, no selection
  std::string pattern;
  std::string with;
  bool matchCase;
};

class ReplaceAllTable : public EngineTest, public testing::WithParamInterface<ReplaceCase> {
 protected:
  // Goes through a real file so that the line ends are parsed by the program's own reader. A line
  // end is put before each line but the first, so the file does not end in one and no extra empty
  // line appears.
  void LoadFile(const ReplaceCase& c) {
    std::string bytes;
    for (size_t i = 0; i < c.lines.size(); ++i) bytes += (i ? c.lineEnd : "") + c.lines[i];
    // The process id keeps test processes running at the same time from sharing the file.
    path_ = testing::TempDir() + "replace_all_table_" + std::to_string(getpid()) + ".txt";
    // The unnamed stream is destroyed at the end of this statement, so the file is complete before
    // it is read.
    std::ofstream(path_, std::ios::binary) << bytes;
    ASSERT_EQ(ReadTextFile(path_.c_str()), 1);
    // The test expects a second undo to find nothing, so the log must be empty before the replace.
    ClearUndoLog();
    viewState = ViewState{};
    viewState.caretLine = document.firstLine;
    Select(c.col, c.lineNo, c.col, c.lineNo);
  }
  void TearDown() override {
    if (!path_.empty()) unlink(path_.c_str());
    EngineTest::TearDown();
  }
  std::string path_;
};

// Besides the text, this checks values that are stored apart from it: the character count of each
// line, the caret's line pointer and the widest line. Redo must give the model's text again, and a
// further undo the original.
TEST_P(ReplaceAllTable, MatchesThePlainModelAndUndoesInOneStep) {
  const ReplaceCase& c = GetParam();
  LoadFile(c);
  ASSERT_EQ(DocumentLines(), c.lines);
  Pattern(c.pattern, c.matchCase, c.with);
  const ModelResult want = ModelReplaceAll(c.lines, c.col, c.lineNo, c.pattern, c.with, !c.matchCase);

  EXPECT_EQ(ReplaceEvery(nullptr), want.count);
  EXPECT_EQ(DocumentLines(), want.lines);
  EXPECT_EQ(Selection(), (std::vector<int>{want.caretCol, want.caretCol, want.caretLineNo}));
  EXPECT_EQ(viewState.caretLine, LineAt(want.caretLineNo));
  for (LineNode* line = document.firstLine; line; line = line->next) {
    std::string text(line->text, line->byteLength);
    EXPECT_EQ(line->charCount, ModelChars(text)) << text;
    // The stored width may be larger than needed, as after a deletion, but must not be smaller
    // than any line.
    EXPECT_GE(document.widestLine, ModelWidth(text, settings.tabCount)) << text;
  }
  // Without a replacement there is no undo group to test.
  if (want.count == 0) return;

  ASSERT_EQ(UndoWholeGroup(), 1);
  EXPECT_EQ(DocumentLines(), c.lines);
  EXPECT_EQ(UndoWholeGroup(), 0);
  ASSERT_EQ(RedoWholeGroup(), 1);
  EXPECT_EQ(DocumentLines(), want.lines);
  ASSERT_EQ(UndoWholeGroup(), 1);
  EXPECT_EQ(DocumentLines(), c.lines);
}

const std::string kA = "\x82\xA0";       // あ
const std::string kI = "\x82\xA2";       // い
const std::string kKan = "\x8A\xBF";     // 漢
const std::string kTrailA = "\x8C\x61";  // 径: its trail byte is 'a'

// Column 451 in long_line_from_the_caret is 150 * 3 + 1, on the Q of an XQ. That occurrence is
// already cut by the caret, so the 149 after it are replaced.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ReplaceAllTable,
    testing::Values(
        ReplaceCase{"one_long_line", {Repeat("abXQcd" + kA, 400)}, "\r\n", 0, 0, "XQ", kKan, true},
        ReplaceCase{"long_line_from_the_caret", {Repeat("XQ.", 300)}, "\r\n", 451, 0, "XQ", "-", true},
        ReplaceCase{"only_double_byte", {Repeat(kA + kI, 200), Repeat(kI, 50)}, "\r\n", 0, 0, kI, kKan, true},
        ReplaceCase{"pair_across_characters_never_matches", {Repeat(kA + kA, 60)}, "\n", 0, 0, "\xA0\x82", "x",
                    true},
        ReplaceCase{"lone_lead_bytes", {"x\x82", "\x82", "\x82\x82\x82", "a\x82" "b\x82"}, "\r\n", 0, 0, "\x82",
                    "L", true},
        ReplaceCase{"replacement_ending_in_a_lead_byte", {"abab", "ab" + kA + "ab"}, "\r\n", 0, 0, "a", "z\x82",
                    true},
        ReplaceCase{"cr_only_ends", {"one XQ", "", "XQXQ", "tail"}, "\r", 0, 0, "XQ", kA + kI, true},
        ReplaceCase{"an_occurrence_on_every_line", {"XQ", "aXQ", "XQb", "XQ", "XQ"}, "\n", 0, 1, "XQ", "", true},
        ReplaceCase{"folding_skips_trail_bytes", {kTrailA + "aA" + kTrailA + "AB", "ab"}, "\r\n", 0, 0, "a", "bb",
                    false},
        ReplaceCase{"replacement_holds_the_pattern", {"aaa", "a\ta"}, "\r\n", 0, 0, "a", "aa", false},
        ReplaceCase{"deletion_of_adjacent_matches", {"----", "-a-"}, "\r\n", 0, 0, "--", "", true},
        ReplaceCase{"tabs_wider_afterwards", {"x\tyx\t", "xx"}, "\r\n", 0, 0, "x", "\t\t", true},
        ReplaceCase{"no_occurrence", {"abc", ""}, "\r\n", 1, 0, "zz", "y", true}),
    [](const testing::TestParamInfo<ReplaceCase>& info) { return std::string(info.param.name); });

}  // namespace
