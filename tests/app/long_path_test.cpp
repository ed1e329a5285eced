#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "files/long_path.h"

namespace {

TEST(LongPathName, GivesTheExistingNameAndZeroForAMissingOne) {
  char pattern[] = "/tmp/ruvo-long-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::string file = std::string(pattern) + "/notes.txt";
  std::fclose(std::fopen(file.c_str(), "w"));

  char result[260];
  EXPECT_EQ(LongPathName(file.c_str(), result, sizeof result), file.size());
  EXPECT_EQ(std::string(result), file);
  // Too small: the size needed, and the caller treats that as no usable name.
  EXPECT_GE(LongPathName(file.c_str(), result, 4), 4u);
  EXPECT_EQ(LongPathName((std::string(pattern) + "/missing.txt").c_str(), result, sizeof result), 0u);
  std::filesystem::remove_all(pattern);
}

}  // namespace
