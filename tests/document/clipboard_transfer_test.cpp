/*
 * Copies ranges of the document to the clipboard and pastes blocks into it, checking the exact
 * bytes, the resulting lines and the undo log. The helpers write and read CF_TEXT directly, so
 * copy and paste are each tested without the other until the round trip at the end. The fixture
 * puts a known text on the clipboard before each test, which lets a refused copy be told from one
 * that wrote something. Tables drive the ordinary cases, while refusals and a clipboard that
 * cannot be opened have tests of their own.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "document/clipboard_transfer.h"
#include "platform/headless/sys_backend.h"
#include "platform/win32.h"
#include "tests/document/document_lines.h"
#include "tests/support/case_name.h"

namespace {

using Lines = std::vector<std::string>;

// Puts raw bytes on the clipboard as CF_TEXT: exactly the block given, so a
// test can leave out the terminating NUL.
void PutClipboardBlock(const std::string& block) {
  // Clipboard memory has to be movable. Once SetClipboardData succeeds the block belongs to the
  // clipboard, so it is not freed here.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, block.size());
  // A failed ASSERT returns from this helper alone; the calling test goes on.
  ASSERT_NE(memory, nullptr);
  std::memcpy(GlobalLock(memory), block.data(), block.size());
  GlobalUnlock(memory);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  ASSERT_NE(SetClipboardData(CF_TEXT, memory), nullptr);
  CloseClipboard();
}

// The NUL is built with a count because a "\0" literal would convert to an empty string and add
// nothing.
void PutClipboardText(const std::string& text) { PutClipboardBlock(text + std::string(1, '\0')); }

// Gives "<closed>" when the clipboard cannot be opened, which keeps that apart from an empty
// string for a missing or empty text.
std::string ClipboardText() {
  std::string text;
  if (!OpenClipboard(nullptr)) return "<closed>";
  HANDLE block = GetClipboardData(CF_TEXT);
  if (block) {
    const char* bytes = static_cast<const char*>(GlobalLock(block));
    // The block size bounds the search, so a block without a NUL is not read past its end.
    text.assign(bytes, strnlen(bytes, GlobalSize(block)));
    GlobalUnlock(block);
  }
  CloseClipboard();
  return text;
}

class ClipboardTransfer : public testing::Test {
 protected:
  void SetUp() override {
    // Has to come before PutClipboardText, which opens the clipboard itself.
    SetHeadlessClipboardOpenFails(false);
    PutClipboardText("before");
  }
  // Runs even after a failed ASSERT, so a simulated open failure does not reach the next test.
  void TearDown() override { SetHeadlessClipboardOpenFails(false); }
  LineNode* Line(int n) { return StepLines(document.firstLine, n, nullptr); }
};

// Columns count characters, not bytes, and the end column is exclusive: columns 1 to 3 of "a", two
// pairs and "z" give the four bytes of the pairs.
struct CopyCase {
  const char* name;
  Lines lines;
  int startCol, startLineNo, endCol, endLineNo;
  std::string expected;
};
// GoogleTest finds PrintTo through the argument's namespace, so it has to stay in the same one as
// CopyCase.
inline void PrintTo(const CopyCase& c, std::ostream* out) { PrintCaseName(c, out); }

const CopyCase kCopyCases[] = {
    {"inside one line", {"abcdef"}, 1, 0, 4, 0, "bcd"},
    {"double-byte characters", {"a\x82\xa0\x82\xa2z"}, 1, 0, 3, 0, "\x82\xa0\x82\xa2"},
    {"whole lines", {"one", "two", "three", "four"}, 0, 1, 0, 3, "two\r\nthree\r\n"},
    {"from a line end", {"one", "two"}, 3, 0, 2, 1, "\r\ntw"},
    {"empty middle line", {"one", "", "three"}, 1, 0, 2, 2, "ne\r\n\r\nth"},
    {"to the end of the last line", {"one", "two"}, 0, 0, 3, 1, "one\r\ntwo"},
};

class CopyTest : public ClipboardTransfer, public testing::WithParamInterface<CopyCase> {};

TEST_P(CopyTest, PutsTheRangeWithCrLfBetweenLines) {
  const CopyCase& c = GetParam();
  BuildDocument(c.lines);
  ASSERT_EQ(CopyToClipboard(nullptr, Line(c.startLineNo), c.startCol, c.startLineNo, c.endCol,
                            c.endLineNo),
            1);
  EXPECT_EQ(ClipboardText(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Ranges, CopyTest, testing::ValuesIn(kCopyCases),
                         CaseName());

// Every refusal returns 0 and must leave the "before" from SetUp in place. Column 4 is one past
// the end of "two", which has three characters.
TEST_F(ClipboardTransfer, CopyRefusesBadRangesAndAShutClipboard) {
  BuildDocument({"one", "two"});
  EXPECT_EQ(CopyToClipboard(nullptr, Line(0), 2, 0, 2, 0), 0);   // empty
  EXPECT_EQ(CopyToClipboard(nullptr, Line(0), 0, 0, 4, 1), 0);   // past the end line
  EXPECT_EQ(CopyToClipboard(nullptr, Line(0), 0, 0, 1, 2), 0);   // missing line
  EXPECT_EQ(CopyToClipboard(nullptr, Line(0), 0, 1, 1, 0), 0);   // reversed
  EXPECT_EQ(CopyToClipboard(nullptr, nullptr, 0, 0, 1, 0), 0);
  SetHeadlessClipboardOpenFails(true);
  EXPECT_EQ(CopyToClipboard(nullptr, Line(0), 0, 0, 1, 1), 0);
  // ClipboardText opens the clipboard too and would return "<closed>" if this were left on.
  SetHeadlessClipboardOpenFails(false);
  EXPECT_EQ(ClipboardText(), "before");
}

// Pasted into "xxxyyy" at character column col. breaks counts the line ends pasted and finalCol is
// the column just after the pasted text on its last line: "A\r\nB" at 3 gives 1 break and column
// 1.
struct PasteCase {
  const char* name;
  std::string clipboard;  // the whole block, NUL included where there is one
  int col;
  Lines lines;
  int breaks;
  int finalCol;
  // It is 0 in every row: paste returns the line holding the start of the pasted text, not the one
  // where it ends.
  int resultLine;  // the returned line's number
};
inline void PrintTo(const PasteCase& c, std::ostream* out) { PrintCaseName(c, out); }

// The explicit lengths keep the NULs in the strings. An odd lead byte at the end of the text is
// dropped when text follows, since it would pair with the first "y", and kept at a line end, where
// it counts as one character and gives column 8.
const PasteCase kPasteCases[] = {
    {"split inside the line", std::string("A\r\nB", 5), 3, {"xxxA", "Byyy"}, 1, 1, 0},
    {"at column zero", std::string("A\r\nB", 5), 0, {"A", "Bxxxyyy"}, 1, 1, 0},
    {"ends with a line end", std::string("A\r\n", 4), 3, {"xxxA", "yyy"}, 1, 0, 0},
    {"LF only", std::string("A\nB", 4), 3, {"xxxA", "Byyy"}, 1, 1, 0},
    {"CR only", std::string("A\rB", 4), 3, {"xxxA", "Byyy"}, 1, 1, 0},
    {"LF then CR is two line ends", std::string("A\n\rB", 5), 3, {"xxxA", "", "Byyy"}, 2, 1, 0},
    {"stops at a NUL", std::string("AB\0CD", 6), 3, {"xxxAByyy"}, 0, 5, 0},
    {"empty text", std::string("", 1), 2, {"xxxyyy"}, 0, 2, 0},
    {"no NUL inside the block", std::string("ABC", 3), 6, {"xxxyyyABC"}, 0, 9, 0},
    {"lead byte before a line end", std::string("\x82\r\nB", 5), 3, {"xxx\x82", "Byyy"}, 1, 1, 0},
    {"odd lead byte before text", std::string("A\x82", 3), 3, {"xxxAyyy"}, 0, 4, 0},
    {"odd lead byte at the line end", std::string("A\x82", 3), 6, {"xxxyyyA\x82"}, 0, 8, 0},
    {"double-byte text", std::string("\x8a\xbf\x8e\x9a", 5), 3, {"xxx\x8a\xbf\x8e\x9ayyy"}, 0, 5, 0},
    {"several lines at column zero", std::string("a\r\nb\r\nc", 8), 0, {"a", "b", "cxxxyyy"}, 2, 1, 0},
};

class PasteTest : public ClipboardTransfer, public testing::WithParamInterface<PasteCase> {};

TEST_P(PasteTest, SplitsAtEveryLineEndAndUndoesInOneGroup) {
  const PasteCase& c = GetParam();
  BuildDocument({"xxxyyy"});
  PutClipboardBlock(c.clipboard);
  // Starts at -1, which no row expects, so an output left unset fails the test.
  int breaks = -1;
  int finalCol = -1;
  int g = NextEditGroup();
  LineNode* result = PasteFromClipboard(nullptr, document.firstLine, c.col, &breaks, &finalCol, 0, g);
  EXPECT_EQ(DocumentLines(), c.lines);
  EXPECT_EQ(breaks, c.breaks);
  EXPECT_EQ(finalCol, c.finalCol);
  EXPECT_EQ(result, Line(c.resultLine));
  // A stray NUL would make strlen fall short of byteLength, and a line end left inside a line
  // would be found by strpbrk.
  for (LineNode* line = document.firstLine; line; line = line->next) {
    EXPECT_EQ(std::strlen(line->text), line->byteLength);
    EXPECT_EQ(line->charCount, CountChars(line->text, line->byteLength));
    EXPECT_EQ(std::strpbrk(line->text, "\r\n"), nullptr);
  }
  // A paste of empty text records no edit, so there is no group g to undo. Otherwise undoing g
  // must empty the log, because BuildDocument cleared it beforehand.
  if (UndoTopGroup() == g) {
    UndoWholeGroup();
    EXPECT_EQ(UndoTopGroup(), 0);
  }
  EXPECT_EQ(DocumentLines(), Lines{"xxxyyy"});
}

INSTANTIATE_TEST_SUITE_P(Texts, PasteTest, testing::ValuesIn(kPasteCases),
                         CaseName());

TEST_F(ClipboardTransfer, PasteWithAShutClipboardChangesNothing) {
  BuildDocument({"xxxyyy"});
  SetHeadlessClipboardOpenFails(true);
  int breaks = 7;
  int finalCol = 7;
  // A clipboard that will not open gives back the line passed in, whereas a bad column or a null
  // line gives null. The two outputs keep their 7.
  EXPECT_EQ(PasteFromClipboard(nullptr, document.firstLine, 1, &breaks, &finalCol, 0, NextEditGroup()),
            document.firstLine);
  EXPECT_EQ(breaks, 7);
  EXPECT_EQ(finalCol, 7);
  EXPECT_EQ(DocumentLines(), Lines{"xxxyyy"});
  EXPECT_EQ(UndoTopGroup(), 0);
}

// Column 3, the end of "abc", would be valid; 4 is the first one past it.
TEST_F(ClipboardTransfer, PasteRefusesAColumnOutsideTheLine) {
  BuildDocument({"abc"});
  EXPECT_EQ(PasteFromClipboard(nullptr, document.firstLine, 4, nullptr, nullptr, 0, 1), nullptr);
  EXPECT_EQ(PasteFromClipboard(nullptr, document.firstLine, -1, nullptr, nullptr, 0, 1), nullptr);
  EXPECT_EQ(PasteFromClipboard(nullptr, nullptr, 0, nullptr, nullptr, 0, 1), nullptr);
}

// The lines cover a tab, a pair whose trail byte is below 0x80, an empty line and a lone lead byte
// at the end. That last byte survives because nothing follows it in the empty target line, and it
// counts as a character, so finalCol is 4.
TEST_F(ClipboardTransfer, CopiedLinesPasteBackAsTheyWere) {
  Lines lines = {"a\tb", "\x82\xa0\x81\x40", "", "end\x82"};
  BuildDocument(lines);
  ASSERT_EQ(CopyToClipboard(nullptr, document.firstLine, 0, 0, document.lastLine->charCount, 3), 1);
  BuildDocument({""});
  int breaks = 0;
  int finalCol = 0;
  PasteFromClipboard(nullptr, document.firstLine, 0, &breaks, &finalCol, 0, NextEditGroup());
  EXPECT_EQ(DocumentLines(), lines);
  EXPECT_EQ(breaks, 3);
  EXPECT_EQ(finalCol, 4);
}

}  // namespace
