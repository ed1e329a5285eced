#include <gtest/gtest.h>

#include <random>
#include <string>

#include "doc_fixture.h"
#include "shared/options.h"

class DisplayColumns : public DocumentTest {};

TEST_F(DisplayColumns, DisplayWidth) {
  struct Case {
    const char* text;
    int n;
    int tab;
    int width;
  } cases[] = {
      {"a\tb", 3, 4, 5},
      {"a\tb", 3, 1, 3},
      {"a\tb", 2, 8, 8},
      {"\x82\xA0", 1, 4, 2},
      {"a\x82", 2, 4, 2},  // lone lead byte before the NUL: one column
      {"ab", 50, 4, 2},
      {"ab", 0, 4, 0},
      {"ab", -3, 4, 0},
      {"\x82\xA0\t", 2, 16, 16},
      {"abc\t\t", 5, 3, 9},
  };
  for (const auto& c : cases) {
    settings.tabCount = c.tab;
    EXPECT_EQ(DisplayWidth(c.text, c.n), c.width) << c.text << " tab " << c.tab;
  }
  EXPECT_EQ(DisplayWidth(nullptr, 3), 0);
}

TEST_F(DisplayColumns, CharAtDisplayColumn) {
  struct Case {
    const char* text;
    int column;
    int index;
  } cases[] = {
      {"\tx", 0, 0}, {"\tx", 3, 0}, {"\tx", 4, 1},  // inside a tab's cell
      {"ab\x82\xA0z", 2, 2}, {"ab\x82\xA0z", 3, 2}, {"ab\x82\xA0z", 4, 3},
      {"ab\x82\xA0z", 99, 4},  // beyond the end: charCount
      {"abc", 0, 0}, {"abc", -4, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CharAtDisplayColumn(c.text, c.column), c.index) << c.text << " col " << c.column;
  }
  EXPECT_EQ(CharAtDisplayColumn(nullptr, 3), 0);
}

TEST_F(DisplayColumns, ColumnOfWidthGivesTheCharacterBack) {
  settings.tabCount = 3;
  const char* text = "a\t\x82\xA0\x81\x40x\tyz";
  for (int i = 0; i <= 8; ++i) EXPECT_EQ(CharAtDisplayColumn(text, DisplayWidth(text, i)), i);
}

#ifndef NDEBUG
class DisplayColumnsDeathTest : public DocumentTest {};

TEST_F(DisplayColumnsDeathTest, TabWidthOutsideTheRangeIsAnError) {
  settings.tabCount = 0;
  EXPECT_DEATH(DisplayWidth("\t", 1), "");
  settings.tabCount = 17;
  EXPECT_DEATH(CharAtDisplayColumn("\t", 1), "");
}
#endif

// Read 64 bytes at a time, a text measures as a walk one character at a time
// does: tabs after runs of lead bytes of either parity, pairs and runs across
// the 64-byte edges, a lone lead byte at the end, widths that are no power of two.
TEST_F(DisplayColumns, TextWidthAgreesWithAWalkOverEveryShape) {
  const auto plainWidth = [](const std::string& text, int tab) {
    const bool* lead = LeadBytes();
    int64_t w = 0;
    for (size_t i = 0; i < text.size();) {
      const auto b = static_cast<unsigned char>(text[i]);
      if (lead[b] && i + 1 < text.size()) {
        w += 2;
        i += 2;
      } else {
        w += b == '\t' ? tab - w % tab : 1;
        ++i;
      }
    }
    return w;
  };
  static const char* const pieces[] = {"a", "\t", "\x82\xA0", "\x81\t", "\x88\x9f\x88", "\x81\x81\x81\t", "\xE0"};
  std::mt19937 rng(7);
  for (int round = 0; round < 400; ++round) {
    const int tab = 1 + static_cast<int>(rng() % 16);
    const size_t length = round < 200 ? static_cast<size_t>(round) : 64 * (rng() % 6) + rng() % 3;
    std::string text;
    while (text.size() < length) text += pieces[rng() % 7];
    text.resize(length);
    settings.tabCount = tab;
    ASSERT_EQ(TextWidth(text.data(), static_cast<uint32_t>(text.size())), plainWidth(text, tab))
        << "round " << round << ", tab " << tab;
  }
}
