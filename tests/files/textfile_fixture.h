// A scratch folder per test, files written into it byte for byte, and the
// document read back as strings.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string PathOf(const std::string& name) const { return folder_ + "/" + name; }
  std::string WriteBytes(const std::string& name, const std::string& bytes) const;
  static std::string ReadBytes(const std::string& path);
  static std::vector<std::string> DocLines();
  // Links, counts and that widestLine is exact.
  static void ExpectExactDocument();
  std::vector<std::string> FolderEntries() const;

  std::string folder_;
};
