// The primitives count and measure a changed line only around the change:
// their charCount and widestLine against a whole-line count and width.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "doc_fixture.h"
#include "shared/options.h"

namespace {

using Lines = std::vector<std::string>;

// widestLine after a line of newWidth columns was widened from `before`.
int Widened(int before, int newWidth) { return newWidth >= before ? newWidth : before; }

// Every text of up to maxLength bytes over the alphabet.
std::vector<std::string> AllTexts(const std::string& alphabet, size_t maxLength) {
  // The list is also the queue: each text shorter than the limit is extended by every letter, and
  // the results are extended in their turn. Three letters and a limit of 5 give 1+3+9+27+81+243 =
  // 364 texts. They come in order of length, so the empty text is at index 0.
  std::vector<std::string> texts{""};
  for (size_t from = 0; from < texts.size(); ++from) {
    if (texts[from].size() == maxLength) continue;
    for (char c : alphabet) texts.push_back(texts[from] + c);
  }
  return texts;
}

// A letter, a tab and a lead byte: every way a parse can run.
const std::string kAlphabet = std::string("a\t\x81", 3);

// Loads one line with widestLine `extra` columns past its width (another line
// may be wider), then checks the edited line against the model.
class Sweep {
 public:
  explicit Sweep(int tab) : tab_(tab) {}

  void Load(const Lines& lines, int extra) {
    // The tab width is set before the load, so that nothing measured while loading uses the
    // previous sweep's width.
    settings.tabCount = tab_;
    LoadLines(lines);
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, ModelWidth(line, tab_));
    // The model's maximum replaces whatever the load measured. An edit is then judged from a known
    // start, even if loading measured wrongly.
    document.widestLine = widest + extra;
  }

  // The line's text, its count, and widestLine after widening by `widenedBy`.
  void Expect(const std::string& text, int before, const std::string& widenedBy, const std::string& what) {
    // The length is passed, so bytes beyond a NUL would be compared too. widestLine may grow but
    // is not expected to shrink: a narrower result leaves it at `before`.
    LineNode* line = document.firstLine;
    ASSERT_EQ(std::string(line->text, line->byteLength), text) << what;
    ASSERT_EQ(line->charCount, ModelChars(text)) << what;
    ASSERT_EQ(document.widestLine, Widened(before, ModelWidth(widenedBy, tab_))) << what;
  }

 private:
  int tab_;
};

std::string Shown(const std::string& text) {
  std::string shown;
  // Unsigned, because a negative char would print as FFFFFF81 instead of 81. A tab shows as \x09.
  for (unsigned char c : text) {
    char hex[8];
    std::snprintf(hex, sizeof hex, c >= 0x20 && c < 0x7F ? "%c" : "\\x%02X", c);
    shown += hex;
  }
  return shown;
}

}  // namespace

class LocalRecount : public DocumentTest {};

// InsertChars counts its position in characters and InsertBytes in bytes. Position 1 in a line
// holding one pair is therefore after the pair for the first and inside it for the second, which
// is how the raw cases split pairs.
TEST_F(LocalRecount, EditsAtLeadBytesAndTabsCountAndMeasureAsTheWholeLine) {
  struct Case {
    const char* name;
    Lines before;
    // A function, because the line it edits exists only once the case has been loaded.
    std::function<int()> edit;
    std::string after;  // the first line
    // The widest line of the document after the edit, with tabs every 4 columns. It can exceed the
    // edited line's width: deleting the last byte of a 3-column line leaves 2 columns, yet 3 is
    // expected.
    int widest;
  } cases[] = {
      {"a lone lead byte at the end pairs with typed text", {"a\x81"},
       [] { return InsertChars(NthLine(0), 2, "b", 1, 0, 1); }, "a\x81" "b", 3},
      {"inserted bytes ending in a lead byte pair with the old text", {"ab"},
       [] { return InsertChars(NthLine(0), 1, "x\x82", 2, 0, 1); }, "ax\x82" "b", 4},
      {"inserted bytes beginning with a trail-range byte stay single", {"\x82\xA0"},
       [] { return InsertChars(NthLine(0), 1, "\xA0\x82", 2, 0, 1); }, "\x82\xA0\xA0\x82", 4},
      {"a raw insert splits a pair and shifts a run of lead bytes", {"\x82\x82\x82\x82" "b"},
       [] { return InsertBytes(NthLine(0), 1, "a", 1, 0, 1); }, "\x82" "a\x82\x82\x82" "b", 6},
      {"a raw insert splits a pair before a tab", {"\x82\t"},
       [] { return InsertBytes(NthLine(0), 1, "a", 1, 0, 1); }, "\x82" "a\t", 4},
      {"a lead byte typed before a tab takes it as its pair", {"a\tb", "12345678"},
       [] { return InsertChars(NthLine(0), 1, "\x81", 1, 0, 1); }, "a\x81\tb", 8},
      {"typing into a line of tabs measures every tab", {"\t\t"},
       [] { return InsertChars(NthLine(0), 2, "a", 1, 0, 1); }, "\t\ta", 9},
      {"deleting a lead byte frees the tab it held", {"\x81\tb"},
       [] { return DeleteBytes(NthLine(0), 0, 1, 0, 1); }, "\tb", 5},
      {"deleting leaves a lone lead byte at the end", {"a\x82\xA0"},
       [] { return DeleteBytes(NthLine(0), 2, 3, 0, 1); }, "a\x82", 3},
      {"deleting one of a run of lead bytes re-pairs the rest", {"\x88\x88\x88\x88\x88"},
       [] { return DeleteBytes(NthLine(0), 0, 1, 0, 1); }, "\x88\x88\x88\x88", 5},
      {"joining puts a lone lead byte before the next line's first byte", {"a\x82", "\xA0" "b"},
       [] { return JoinWithNext(NthLine(0), 0, 1); }, "a\x82\xA0" "b", 4},
      {"joining measures the tabs of the next line at their new columns", {"abcde", "\tx"},
       [] { return JoinWithNext(NthLine(0), 0, 1); }, "abcde\tx", 9},
      {"splitting a pair frees the tab after it on the new line", {"\x82\t"},
       [] { return SplitAtByte(NthLine(0), 1, 0, 1); }, "\x82", 4},
      {"overwriting a pair by one byte refills with a space", {"\x82\xA0" "b\t"},
       [] { return OverwriteChars(NthLine(0), 0, "x", 1, 0, 1); }, "x b\t", 4},
  };
  for (const Case& c : cases) {
    LoadLines(c.before);
    ASSERT_EQ(c.edit(), 1) << c.name;
    EXPECT_EQ(DocLines()[0], c.after) << c.name;
    ExpectConsistent();
    EXPECT_EQ(document.widestLine, c.widest) << c.name;
  }
}

// Every insertion of up to three bytes anywhere, raw offsets inside pairs
// included, into every short line, under a tab width that is a power of two
// and one that is not, with widestLine at the line's width and above it.
TEST_F(LocalRecount, EveryShortInsertionMatchesTheWholeLine) {
  const auto texts = AllTexts(kAlphabet, 5);
  // 40 texts, of which the loop below skips the empty one at index 0.
  const auto inserts = AllTexts(kAlphabet, 3);
  for (int tab : {3, 4}) {
    Sweep sweep(tab);
    for (const std::string& text : texts) {
      // The end of the text is included, so appending is covered too.
      for (uint32_t at = 0; at <= text.size(); ++at) {
        for (size_t k = 1; k < inserts.size(); ++k) {
          const std::string& bytes = inserts[k];
          const std::string after = text.substr(0, at) + bytes + text.substr(at);
          const int extra = static_cast<int>(k % 3);
          sweep.Load({text}, extra);
          // Read after the load, which sets widestLine anew for each insertion.
          const int before = document.widestLine;
          ASSERT_EQ(InsertBytes(document.firstLine, at, bytes.data(), static_cast<uint32_t>(bytes.size()), 0, 1), 1);
          // With tabs every 4 columns, "a" put inside a lead byte and tab pair turns 2 columns
          // into 4: the lead byte takes the "a" and the tab becomes a tab again.
          sweep.Expect(after, before, after, Shown(text) + " + " + Shown(bytes) + " at " + std::to_string(at));
        }
      }
    }
  }
}

TEST_F(LocalRecount, EveryShortDeletionMatchesTheWholeLine) {
  for (int tab : {3, 4}) {
    Sweep sweep(tab);
    for (const std::string& text : AllTexts(kAlphabet, 6)) {
      for (uint32_t start = 0; start < text.size(); ++start) {
        // The end is exclusive and starts one past the start, so no deletion is empty and the last
        // one reaches the line's end.
        for (uint32_t end = start + 1; end <= text.size(); ++end) {
          const std::string after = text.substr(0, start) + text.substr(end);
          sweep.Load({text}, static_cast<int>(end % 2));
          const int before = document.widestLine;
          ASSERT_EQ(DeleteBytes(document.firstLine, start, end, 0, 1), 1);
          // A deletion can widen a line. Taking the lead byte from a lead byte and tab pair, at
          // tab width 4, starts with widestLine at 2 + 1 = 3 and must end at 4, the freed tab's
          // width.
          sweep.Expect(after, before, after,
                       Shown(text) + " less " + std::to_string(start) + ".." + std::to_string(end));
        }
      }
    }
  }
}

TEST_F(LocalRecount, EveryShortJoinAndSplitMatchesTheWholeLines) {
  const auto texts = AllTexts(kAlphabet, 4);
  for (int tab : {3, 4}) {
    Sweep sweep(tab);
    for (const std::string& head : texts) {
      for (const std::string& tail : texts) {
        // With nothing added, widestLine is the wider of the two lines. A lone lead byte joined to
        // a tab shrinks to 2 columns, but the 4 of the old second line must stay.
        sweep.Load({head, tail}, 0);
        const int before = document.widestLine;
        ASSERT_EQ(JoinWithNext(document.firstLine, 0, 1), 1);
        sweep.Expect(head + tail, before, head + tail, Shown(head) + " joined with " + Shown(tail));
      }
    }
    for (const std::string& text : AllTexts(kAlphabet, 6)) {
      // Offsets 0 and the full length are included, so either part can be empty.
      for (uint32_t at = 0; at <= text.size(); ++at) {
        const std::string head = text.substr(0, at);
        const std::string tail = text.substr(at);
        const std::string what = Shown(text) + " split at " + std::to_string(at);
        sweep.Load({text}, 0);
        const int before = document.widestLine;
        ASSERT_EQ(SplitAtByte(document.firstLine, at, 0, 1), 1);
        // Only the tail can raise widestLine, since the head is a prefix of the old line and no
        // wider than it. Splitting a lead byte from its tab leaves a tail of 4 columns where the
        // whole line had 2.
        sweep.Expect(head, before, tail, what);
        // Expect looks at the first line only, so the new line's bytes and count are compared
        // here.
        LineNode* second = document.firstLine->next;
        ASSERT_EQ(std::string(second->text, second->byteLength), tail) << what;
        ASSERT_EQ(second->charCount, ModelChars(tail)) << what;
      }
    }
  }
}

TEST_F(LocalRecount, WholeLineWidthMatchesTheCharacterWalkForEveryTabWidth) {
  const auto texts = AllTexts(kAlphabet + "\x40", 7);
  for (int tab = 1; tab <= 16; ++tab) {
    // TextWidth is given no tab width, so the setting must change with each round. No document is
    // loaded: the function is measured on the plain strings, 21845 of them for four letters and up
    // to seven bytes.
    settings.tabCount = tab;
    for (const std::string& text : texts) {
      ASSERT_EQ(TextWidth(text.c_str(), static_cast<uint32_t>(text.size())), ModelWidth(text, tab))
          << Shown(text) << " tab " << tab;
    }
  }
}
