/*
 * Each test gets a fresh temporary folder and a reset global document. The document, the settings
 * and the allocation failure setting are shared by the whole process, so SetUp and TearDown both
 * put them into a known state. The helpers handle files as raw bytes and walk the document's line
 * list, either to copy it out or to check its links and totals.
 */
#include "textfile_fixture.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "document/doc_alloc.h"
#include "document/document.h"
#include "settings/settings.h"

void TextFileTest::SetUp() {
  // mkdtemp writes the final name over the X's, so this has to be a writable array.
  char pattern[] = "/tmp/ruvo-textfile-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  folder_ = pattern;
  settings.tabCount = 4;
  FailAllocations(0, 0);
  ClearUndoLog();
  ResetDocument();
}

void TextFileTest::TearDown() {
  FailAllocations(0, 0);
  FreeAllLines();
  settings.tabCount = 4;
  std::error_code ignored;
  // Owner rights come back first, because remove_all cannot empty a folder it may not read or
  // write.
  std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(folder_, ignored);
}

std::string TextFileTest::WriteBytes(const std::string& name, const std::string& bytes) const {
  std::string path = PathOf(name);
  // The temporary stream closes at the end of this statement, so the bytes are on file before the
  // path is returned.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::string TextFileTest::ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::vector<std::string> TextFileTest::DocLines() {
  std::vector<std::string> lines;
  for (LineNode* line = document.firstLine; line != nullptr; line = line->next) {
    lines.emplace_back(line->text, line->byteLength);
  }
  return lines;
}

void TextFileTest::ExpectExactDocument() {
  ASSERT_NE(document.firstLine, nullptr);
  int count = 0;
  int widest = 0;
  LineNode* previous = nullptr;
  for (LineNode* line = document.firstLine; line != nullptr; line = line->next) {
    ASSERT_EQ(line->prev, previous);
    EXPECT_EQ(line->charCount, CountChars(line->text, line->byteLength));
    // Holds only if the text has no NUL inside and one right after its last byte.
    EXPECT_EQ(std::string(line->text).size(), line->byteLength);
    widest = std::max(widest, DisplayWidth(line->text, line->charCount));
    previous = line;
    ++count;
  }
  EXPECT_EQ(document.lastLine, previous);
  EXPECT_EQ(document.lineCount, count);
  EXPECT_EQ(document.widestLine, widest);
}

std::vector<std::string> TextFileTest::FolderEntries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator gives no fixed order.
  std::sort(names.begin(), names.end());
  return names;
}
