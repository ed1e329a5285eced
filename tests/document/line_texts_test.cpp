// Blocks with room that a split in place divides between two texts: each text
// has room only within its own region, two regions side by side merge back,
// and the block goes with the last of its texts, whichever that is.
#include <gtest/gtest.h>

#include <cstring>

#include "document/line_texts.h"

namespace {

TEST(LineTexts, ADividedBlockGivesEachTextItsOwnRoomAndGoesWithTheLast) {
  for (const bool lowerFirst : {true, false}) {
    char* text = NewRoomyText(100, 1000);
    ASSERT_NE(text, nullptr);
    std::memset(text, 'a', 400);
    text[400] = '\0';
    char* upper = text + 500;
    ASSERT_TRUE(DivideRoomyText(text, upper - 10));
    uint64_t before = 0;
    uint64_t from = 0;
    ASSERT_TRUE(RoomOfText(text, &before, &from));
    EXPECT_EQ(before, 100u);
    EXPECT_EQ(from, 490u);  // up to the cut, not the block's end
    ASSERT_TRUE(RoomOfText(upper, &before, &from));
    EXPECT_EQ(before, 10u);
    EXPECT_EQ(from, 500u);
    EXPECT_TRUE(SideBySide(text, upper));
    EXPECT_FALSE(SideBySide(upper, text));
    // Outside the region, or at its very start, there is nothing to divide.
    EXPECT_FALSE(DivideRoomyText(text, text - 100));
    EXPECT_FALSE(DivideRoomyText(text, text + 1000));

    if (lowerFirst) {
      MergeRoomyTexts(text, upper);
      ASSERT_TRUE(RoomOfText(upper, &before, &from));
      EXPECT_EQ(before, 600u);
      EXPECT_FALSE(SideBySide(text, upper));
      FreeLineText(text);
    } else {
      // Freed apart: the first freed becomes room of the other, the block
      // goes with the second. AddressSanitizer tells a block freed early or twice.
      FreeLineText(upper);
      ASSERT_TRUE(RoomOfText(text, &before, &from));
      EXPECT_EQ(from, 1000u);
      std::memset(text, 'b', 999);
      FreeLineText(text);
    }
    EXPECT_FALSE(RoomOfText(text, &before, &from));
  }
}

}  // namespace
