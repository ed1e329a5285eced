// Icons 104 (the program's icon) and 107 (its 16 x 16 form) are PNG images of the
// sizes their users ask for.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/core/resource_tables.h"
#include "resources/resource.h"

namespace {

uint32_t BigEndian(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

struct Size {
  uint32_t width;
  uint32_t height;
};

// The size in the image header, or 0 x 0 when the bytes are not a PNG image.
Size PngSize(const ResIcon& icon) {
  static const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (icon.size < 33 || std::memcmp(icon.data, signature, 8) != 0 || std::memcmp(icon.data + 12, "IHDR", 4) != 0) {
    return {0, 0};
  }
  return {BigEndian(icon.data + 16), BigEndian(icon.data + 20)};
}

TEST(IconResource, ProgramIconIs32Pixels) {
  const ResIcon* icon = FindIconResource(IDI_RUVO);
  ASSERT_NE(icon, nullptr);
  Size size = PngSize(*icon);
  EXPECT_EQ(size.width, 32u);
  EXPECT_EQ(size.height, 32u);
}

TEST(IconResource, SmallIconIs16Pixels) {
  const ResIcon* icon = FindIconResource(IDI_RUVO_SMALL);
  ASSERT_NE(icon, nullptr);
  Size size = PngSize(*icon);
  EXPECT_EQ(size.width, 16u);
  EXPECT_EQ(size.height, 16u);
}

TEST(IconResource, PngImageEndsWithItsEndChunk) {
  for (int id : {IDI_RUVO, IDI_RUVO_SMALL}) {
    const ResIcon* icon = FindIconResource(id);
    ASSERT_NE(icon, nullptr);
    ASSERT_GT(icon->size, 12u);
    EXPECT_EQ(std::memcmp(icon->data + icon->size - 8, "IEND", 4), 0) << id;
  }
}

TEST(IconResource, NoOtherIcons) {
  for (int id : {101, 103, 105, 106, 108}) {
    EXPECT_EQ(FindIconResource(id), nullptr) << id;
  }
}

}  // namespace
