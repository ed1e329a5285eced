// The places remembered on a long line answer as a walk from the line's start
// that stops at the line's first NUL, also after edits that keep them, however
// little of the line the earlier questions read.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "document/document.h"
#include "shared/options.h"
#include "document/line_places.h"

namespace {

std::string LongText(unsigned seed, size_t bytes) {
  static const char* const pieces[] = {"abc", "\t", "\x8a\xbf", "\x81\t", "\x88\x9f\x88", " "};
  std::mt19937 rng(seed);
  std::string text;
  while (text.size() < bytes) text += pieces[rng() % 6];
  return text;
}

// len bytes put in at `at`, or with none the two bytes there taken out.
struct LineEdit {
  uint32_t at;
  const char* bytes;
  uint32_t len;
};

void Apply(LineNode* line, const LineEdit& edit) {
  if (edit.len != 0) {
    ASSERT_EQ(InsertBytes(line, edit.at, edit.bytes, edit.len, 0, 1), 1);
  } else {
    ASSERT_EQ(DeleteBytes(line, edit.at, edit.at + 2, 0, 1), 1);
  }
}

void ExpectSame(const ColumnPlace& got, const ColumnPlace& want, const std::string& what) {
  ASSERT_EQ(got.charIndex, want.charIndex) << what;
  ASSERT_EQ(got.byte, want.byte) << what;
  ASSERT_EQ(got.column, want.column) << what;
}

class LinePlaces : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.tabCount = 4;
    ForgetLinePlaces();
    ResetDocument();
  }
  void TearDown() override {
    ForgetLinePlaces();
    ClearUndoLog();
    FreeAllLines();
  }

  // Questions by character and by column, near and far, forward and back.
  void AskAround(const LineNode* line, std::mt19937& rng, const std::string& what) {
    const auto usable = static_cast<uint32_t>(strnlen(line->text, line->byteLength));
    const ColumnPlace end = WalkToChar(line->text, usable, kLineStart, INT32_MAX, 4);
    for (int i = 0; i < 40; ++i) {
      const int close = static_cast<int>(rng() % 64);
      const int charIndex = i % 3 == 0 ? static_cast<int>(rng() % (end.charIndex + 20)) : close + i * 7;
      ExpectSame(PlaceOfChar(line, charIndex), WalkToChar(line->text, usable, kLineStart, charIndex, 4),
                 what + ", character " + std::to_string(charIndex));
      const int64_t column = i % 4 == 0 ? static_cast<int64_t>(rng() % (end.column + 20)) : close + i * 9;
      ExpectSame(PlaceAtColumn(line, column), WalkToColumn(line->text, usable, kLineStart, column, 4),
                 what + ", column " + std::to_string(column));
    }
  }
};

TEST_F(LinePlaces, NulsAnywhereAndEditsThatKeepThePlaces) {
  const std::string text = LongText(1, 20000);
  struct Case {
    const char* name;
    size_t nulAt;  // npos: none
  } cases[] = {{"no NUL", std::string::npos}, {"NUL first", 0}, {"NUL at 30", 30},
               {"NUL in the middle", 10000}, {"NUL last", 19999}};
  for (const Case& c : cases) {
    std::string bytes = text;
    if (c.nulAt != std::string::npos) bytes[c.nulAt] = '\0';
    ForgetLinePlaces();
    ResetDocument();
    LineNode* line = document.firstLine;
    ASSERT_EQ(InsertBytes(line, 0, bytes.data(), static_cast<uint32_t>(bytes.size()), 0, 1), 1);
    std::mt19937 rng(2);
    AskAround(line, rng, c.name);
    // Edits near the start, with and without a NUL, which keep the places
    // before them.
    const LineEdit edits[] = {{5, "x", 1}, {40, "\0", 1}, {3, "", 0}, {20, "\x8a\xbf", 2}};
    for (const LineEdit& edit : edits) {
      ASSERT_NO_FATAL_FAILURE(Apply(line, edit));
      AskAround(line, rng, std::string(c.name) + ", after an edit at " + std::to_string(edit.at));
    }
  }
}

// A line of many marks: questions anywhere, far before what is known, and
// edits deep in the line, which keep the marks before them and drop the rest.
TEST_F(LinePlaces, MarksAlongAVeryLongLineAnswerAsAWalkFromTheStart) {
  for (const size_t nulAt : {std::string::npos, size_t{200000}}) {
    std::string bytes = LongText(3, 300000);
    if (nulAt != std::string::npos) bytes[nulAt] = '\0';
    ForgetLinePlaces();
    ResetDocument();
    LineNode* line = document.firstLine;
    ASSERT_EQ(InsertBytes(line, 0, bytes.data(), static_cast<uint32_t>(bytes.size()), 0, 1), 1);
    std::mt19937 rng(4);
    // The far end first, so that the first walk crosses every mark's place.
    const auto usable = static_cast<uint32_t>(strnlen(line->text, line->byteLength));
    const ColumnPlace end = WalkToChar(line->text, usable, kLineStart, INT32_MAX, 4);
    ExpectSame(PlaceOfChar(line, end.charIndex), end, "the end");
    // Then backwards through the line, each question before every place asked so far.
    for (int charIndex = end.charIndex; charIndex > 0; charIndex -= 9973) {
      ExpectSame(PlaceOfChar(line, charIndex), WalkToChar(line->text, usable, kLineStart, charIndex, 4),
                 "back to character " + std::to_string(charIndex));
      const int64_t column = charIndex + 17;
      ExpectSame(PlaceAtColumn(line, column), WalkToColumn(line->text, usable, kLineStart, column, 4),
                 "back to column " + std::to_string(column));
    }
    AskAround(line, rng, "marks");
    const LineEdit edits[] = {{250000, "x", 1}, {131072, "\x8a\xbf", 2}, {70000, "", 0}, {65536, "\t", 1}};
    for (const LineEdit& edit : edits) {
      ASSERT_NO_FATAL_FAILURE(Apply(line, edit));
      AskAround(line, rng, "marks, after an edit at " + std::to_string(edit.at));
      const auto now = static_cast<uint32_t>(strnlen(line->text, line->byteLength));
      ExpectSame(PlaceOfByte(line, 100000), WalkToChar(line->text, now, kLineStart,
                                                         static_cast<int>(CountChars(line->text, 100000)), 4),
                 "byte 100000");
    }
  }
}

}  // namespace
