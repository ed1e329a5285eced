// Long moves run in slices on several threads: the bytes must end up as one
// memmove leaves them, for moves up and down by small and large shifts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "document/fast_move.h"

namespace {

TEST(MoveBytes, LeavesTheBytesAsOneMemmoveDoes) {
  const size_t n = (32u << 20) + 12345;  // past the size from which it slices, not a multiple of anything
  std::vector<char> start(n + (2u << 20));
  for (size_t i = 0; i < start.size(); ++i) start[i] = static_cast<char>(i * 2654435761u >> 13);
  struct Case {
    size_t from;
    size_t to;
  } cases[] = {{0, 1}, {1, 0}, {100, 203}, {203, 100}, {0, 4096}, {4096, 0},
               {0, 600000}, {600000, 0}, {0, 2u << 20}, {2u << 20, 0}, {5, 5}};
  for (const Case& c : cases) {
    for (size_t length : {n, size_t{1000}}) {
      std::vector<char> sliced = start;
      std::vector<char> plain = start;
      MoveBytes(sliced.data() + c.to, sliced.data() + c.from, length);
      std::memmove(plain.data() + c.to, plain.data() + c.from, length);
      ASSERT_TRUE(sliced == plain) << c.from << " to " << c.to << ", " << length << " bytes";
    }
  }
}

}  // namespace
