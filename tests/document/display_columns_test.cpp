#include <gtest/gtest.h>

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
