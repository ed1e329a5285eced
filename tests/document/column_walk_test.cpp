#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "doc_fixture.h"
#include "document/fast_column_walk.h"
#include "shared/options.h"

namespace {

// Places as the plain column functions give them.
ColumnPlace ModelPlaceOfChar(const std::string& text, int index) {
  return {index, CharsToBytes(text.c_str(), index), DisplayWidth(text.c_str(), index)};
}

int ModelCharCount(const std::string& text) {
  return CountChars(text.c_str(), static_cast<uint32_t>(text.size()));
}

void ExpectPlace(const ColumnPlace& got, const ColumnPlace& want, const std::string& what) {
  EXPECT_EQ(got.charIndex, want.charIndex) << what;
  EXPECT_EQ(got.byte, want.byte) << what;
  EXPECT_EQ(got.column, want.column) << what;
}

// Mixed text with many lead bytes, tabs after lead bytes and runs of lead
// bytes, the kind a pair boundary is easy to misplace in.
std::string TrickyText(unsigned seed) {
  static const char* const pieces[] = {"a", "\t", "\x82\xA0", "\x88\x9F", "\x81\t", "\x81\x40", "\x9F\x9F\x9F", "  "};
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> pick(0, 7);
  std::string text;
  while (text.size() < 60) text += pieces[pick(rng)];
  return text;
}

class ColumnWalk : public DocumentTest {};

// From every character start of each text, to every later character and
// column, with several tab widths: the same places as the plain functions.
TEST_F(ColumnWalk, AgreesWithThePlainFunctionsFromEveryStart) {
  const std::string texts[] = {
      "", "abc", "a\tb\t\tc", "\x82\xA0\x82\xA2x\t\x8A\xBF", "\x81\t\tz",  // a tab as a pair's second byte
      "\x88\x9F\x88\x9F\x88\x9F", "ab\x82",  // a lone lead byte at the end: one character, one column
      TrickyText(1), TrickyText(2), TrickyText(3),
  };
  for (int tab : {1, 3, 4, 8}) {
    settings.tabCount = tab;
    for (const std::string& text : texts) {
      const auto n = static_cast<uint32_t>(text.size());
      const int count = ModelCharCount(text);
      const int width = DisplayWidth(text.c_str(), count);
      for (int start = 0; start <= count; ++start) {
        const ColumnPlace from = ModelPlaceOfChar(text, start);
        const std::string what = "text \"" + text + "\" tab " + std::to_string(tab) + " from " + std::to_string(start);
        for (int index = start; index <= count + 2; ++index)
          ExpectPlace(WalkToChar(text.data(), n, from, index, tab), ModelPlaceOfChar(text, std::min(index, count)),
                      what + " to char " + std::to_string(index));
        for (int64_t column = from.column; column <= width + 3; ++column)
          ExpectPlace(WalkToColumn(text.data(), n, from, column, tab),
                      ModelPlaceOfChar(text, CharAtDisplayColumn(text.c_str(), static_cast<int>(column))),
                      what + " to column " + std::to_string(column));
      }
    }
  }
}

TEST_F(ColumnWalk, CellsOfPairsAndTabsRoundDownToTheirStart) {
  settings.tabCount = 4;
  const std::string text = "a\x82\xA0\tb";  // a at 0, the pair at 1-2, the tab at 3, b at 4
  const auto n = static_cast<uint32_t>(text.size());
  struct Case {
    int64_t column;
    ColumnPlace place;
  } cases[] = {
      {0, {0, 0, 0}}, {1, {1, 1, 1}}, {2, {1, 1, 1}}, {3, {2, 3, 3}}, {4, {3, 4, 4}}, {5, {4, 5, 5}}, {99, {4, 5, 5}},
  };
  for (const auto& c : cases)
    ExpectPlace(WalkToColumn(text.data(), n, kLineStart, c.column, 4), c.place, "column " + std::to_string(c.column));
}

// A target before the starting place is not walked to: the start is kept.
TEST_F(ColumnWalk, TargetsBeforeTheStartGiveTheStart) {
  const std::string text = "abcdef";
  const ColumnPlace from = {3, 3, 3};
  ExpectPlace(WalkToChar(text.data(), 6, from, 1, 4), from, "char");
  ExpectPlace(WalkToColumn(text.data(), 6, from, 2, 4), from, "column");
}

}  // namespace
