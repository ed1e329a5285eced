// The Windows form of the atomic save, on the real file system under Wine.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/file_system.h"
#include "platform/win32.h"
#include "tests/support/file_bytes.h"

namespace {

// Each test saves through WriteFileAtomically into a fresh folder, then checks the return value,
// the file's bytes and the number of folder entries. The count shows whether a temporary file was
// left behind, after success as well as failure. Content comes from a callback that writes to the
// stream and reports whether it succeeded.
class WindowsSafeWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    char base[MAX_PATH];
    GetTempPathA(sizeof base, base);
    folder_ = std::filesystem::path(base) / ("ruvo-safe-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    // Windows refuses to delete a read-only file, so attributes set by a test are cleared before
    // the folder is removed.
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      SetFileAttributesW(entry.path().wstring().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    std::filesystem::remove_all(folder_);
  }
  std::string PathOf(const char* name) const { return (folder_ / name).string(); }
  size_t EntriesInFolder() const {
    size_t count = 0;
    for (auto it = std::filesystem::directory_iterator(folder_); it != std::filesystem::directory_iterator(); ++it)
      ++count;
    return count;
  }
  std::filesystem::path folder_;
};

auto Writes(const std::string& bytes) {
  // The bytes are captured by copy, so the callback does not depend on the caller's temporary
  // string.
  return [bytes](FILE* stream) { return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size(); };
}

}  // namespace

TEST_F(WindowsSafeWrite, ANewFileGetsTheBytesAndNothingElseIsLeft) {
  std::string path = PathOf("new.txt");
  // A text-mode stream would alter the line ends, and 0x1A can end a text-mode read; all seven
  // bytes must survive.
  ASSERT_EQ(WriteFileAtomically(path.c_str(), Writes("a\r\n\x1a\r\x82\xa0")), 1);
  EXPECT_EQ(FileBytes(path), "a\r\n\x1a\r\x82\xa0");
  EXPECT_EQ(EntriesInFolder(), 1u);
}

TEST_F(WindowsSafeWrite, ReplacingKeepsTheOldFilesAttributes) {
  std::string path = PathOf("old.txt");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // save.
  std::ofstream(path, std::ios::binary) << "old";
  ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
  ASSERT_EQ(WriteFileAtomically(path.c_str(), Writes("new")), 1);
  EXPECT_EQ(FileBytes(path), "new");
  EXPECT_TRUE(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(EntriesInFolder(), 1u);
}

TEST_F(WindowsSafeWrite, AFailedWriteOrARefusedTargetKeepsTheOldFile) {
  std::string path = PathOf("kept.txt");
  std::ofstream(path, std::ios::binary) << "old";
  EXPECT_EQ(WriteFileAtomically(path.c_str(), [](FILE*) { return false; }), 0);
  EXPECT_EQ(FileBytes(path), "old");
  ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(WriteFileAtomically(path.c_str(), Writes("new")), 0);
  EXPECT_EQ(FileBytes(path), "old");
  // Here the target is the folder itself, which cannot be replaced by a file.
  EXPECT_EQ(WriteFileAtomically(folder_.string().c_str(), Writes("new")), 0);
  EXPECT_EQ(EntriesInFolder(), 1u);
}
