/*
 * Checks how files become the global document and how the document becomes a file again. The table
 * tests write raw bytes, read them with ReadTextFile, compare the lines and, in several cases,
 * save and compare the bytes. CR LF, a lone CR and a lone LF each end a line on reading, and all
 * are written as CR LF, so only a file that used CR LF throughout comes back unchanged. The
 * document, the settings, the cursor and the allocation faults are shared state, so tests set what
 * they need before the call.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "document/doc_alloc.h"
#include "document/document.h"
#include "files/text_file.h"
#include "platform/headless/headless_window.h"
#include "platform/win32_window.h"
#include "settings/settings.h"
#include "textfile_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Line ends go between lines and not after the last, so a file that ends in a line end has an
// empty last line: "a" and "" give "a\r\n".
std::string Joined(const Lines& lines) {
  std::string bytes;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i != 0) bytes += "\r\n";
    bytes += lines[i];
  }
  return bytes;
}

// The size is passed because a string built from the literal alone would stop at its first NUL.
std::string Bytes(const char* literal, size_t size) { return std::string(literal, size); }

// Puts the next byte at place 512, so that a two-byte sequence after it falls across the block
// boundary.
const std::string kX511(511, 'x');

}  // namespace

class ReadText : public TextFileTest {};

TEST_F(ReadText, LineEndsNulsAndOtherBytes) {
  // CR directly before LF is one line end; each other CR or LF is one of its own. So "a\r\r\nb"
  // holds a lone CR and a pair and gives "a", "" and "b", and "a\n\rb" gives the same. A lead byte
  // must not swallow a line end that follows it.
  struct Case {
    std::string file;
    Lines lines;
  } cases[] = {
      {"a\r\nb\r\n", {"a", "b", ""}},
      {"a\r\nb", {"a", "b"}},
      {"\r", {"", ""}},
      {"a\nb\n", {"a", "b", ""}},
      {"a\rb\r", {"a", "b", ""}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\nb\rc\r\nd\n\ne", {"a", "b", "c", "d", "", "e"}},
      {"", {""}},
      {Bytes("\0a\0", 3), {" a "}},
      {"\x1a\tx\x1a", {"\x1a\tx\x1a"}},
      {"\x82", {"\x82"}},                          // lead byte at the end of the file
      {"\x82\r\n\x82\nx", {"\x82", "\x82", "x"}},  // and at the end of a line
      {"\xFF\xFD\x80\xA0\x82\x0A", {"\xFF\xFD\x80\xA0\x82", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.file));
    ASSERT_EQ(ReadTextFile(WriteBytes("in.txt", c.file).c_str()), 1);
    EXPECT_EQ(DocLines(), c.lines);
    ExpectExactDocument();
    ASSERT_EQ(WriteTextFile(PathOf("out.txt").c_str()), 1);
    EXPECT_EQ(ReadBytes(PathOf("out.txt")), Joined(c.lines));
  }
}

TEST_F(ReadText, LineEndsAndPairsAcrossReadBlocks) {
  struct Case {
    const char* name;
    std::string file;
    Lines lines;
  } cases[] = {
      {"CR LF split at 512", kX511 + "\r\ny", {kX511, "y"}},
      {"CR LF split at 512, nothing after", kX511 + "\r\n", {kX511, ""}},
      {"lone CR as byte 512", kX511 + "\ry", {kX511, "y"}},
      {"CR as the last byte of the file at 512", kX511 + "\r", {kX511, ""}},
      {"two CR LF from 512 on", kX511 + "\r\n\r\n", {kX511, "", ""}},
      {"LF CR split at 512", kX511 + "\n\r", {kX511, "", ""}},
      {"CR LF split at 1024", std::string(1023, 'y') + "\r\nz", {std::string(1023, 'y'), "z"}},
      {"pair split at 512", kX511 + "\x82\xA0z", {kX511 + "\x82\xA0z"}},
      {"exactly one block", std::string(512, 'q'), {std::string(512, 'q')}},
      {"exactly two blocks ending in LF", std::string(1023, 'q') + "\n", {std::string(1023, 'q'), ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(ReadTextFile(WriteBytes("in.txt", c.file).c_str()), 1);
    EXPECT_EQ(DocLines(), c.lines);
    ExpectExactDocument();
  }
  ASSERT_EQ(ReadTextFile(WriteBytes("pair.txt", kX511 + "\x82\xA0z").c_str()), 1);
  // The split pair counts as one character: 511 and 1 and 1 make 513, in 514 bytes.
  EXPECT_EQ(document.firstLine->charCount, 513);
}

TEST_F(ReadText, LongLinesKeepEveryByte) {
  // A few MB of mixed text without a line end, then a line of 24 MB.
  std::string piece = "ab\x82\xA0\t\x88\x9F" "c";
  std::string line;
  while (line.size() < 3 * 1024 * 1024) line += piece;
  std::string huge(24 * 1024 * 1024, 'w');
  ASSERT_EQ(ReadTextFile(WriteBytes("long.txt", line + "\n" + huge).c_str()), 1);
  ASSERT_EQ(document.lineCount, 2);
  // Compared inside EXPECT_TRUE so that a failure does not print megabytes of text.
  EXPECT_TRUE(std::string(document.firstLine->text, document.firstLine->byteLength) == line);
  // A piece is 8 bytes but 6 characters, since each of its two pairs counts once. 3 MB is exactly
  // 393216 pieces, so 2359296 characters are expected.
  EXPECT_EQ(document.firstLine->charCount, static_cast<int>(line.size() / piece.size() * 6));
  EXPECT_EQ(document.lastLine->byteLength, huge.size());
  EXPECT_EQ(document.widestLine, static_cast<int>(huge.size()));
  ASSERT_EQ(WriteTextFile(PathOf("out.txt").c_str()), 1);
  EXPECT_TRUE(ReadBytes(PathOf("out.txt")) == line + "\r\n" + huge);
}

TEST_F(ReadText, WidestLineIsExactForEachTabWidth) {
  // Each width lets a different line win.
  const std::string file = "\t\t\r\n\x82\xA0\x82\xA0\x82\xA0x\r\nabcde\t";
  // The widths of the three lines are 2, 7 and 6 for tab 1, then 8, 7 and 8 for tab 4, and 6, 7
  // and 6 for tab 3. A tab runs to the next stop, so with tab 4 the five letters and their tab end
  // at 8.
  struct Case {
    int tab;
    int widest;
  } cases[] = {{1, 7}, {4, 8}, {8, 16}, {16, 32}, {3, 7}};
  for (const auto& c : cases) {
    settings.tabCount = c.tab;
    ASSERT_EQ(ReadTextFile(WriteBytes("in.txt", file).c_str()), 1);
    EXPECT_EQ(document.widestLine, c.widest) << "tab " << c.tab;
    ExpectExactDocument();
  }
}

TEST_F(ReadText, AFileThatCannotBeOpenedLeavesTheDocument) {
  InsertChars(document.firstLine, 0, "keep", 4, 0, 1);
  EXPECT_EQ(ReadTextFile(PathOf("missing.txt").c_str()), 0);
  EXPECT_EQ(DocLines(), Lines{"keep"});
  EXPECT_EQ(ReadTextFile(folder_.c_str()), 0);  // a folder opens on Linux, but is no file
  EXPECT_EQ(DocLines(), Lines{"keep"});
}

TEST_F(ReadText, MemoryRunningOutFailsCleanly) {
  std::string file;
  // The lengths run from 0 to 669, so some lines cross a 512-byte block. The 40 line ends make 41
  // lines with the empty last one.
  for (int i = 0; i < 40; ++i) file += std::string(static_cast<size_t>(i * 37 % 700), 'k') + "\r\n";
  std::string path = WriteBytes("in.txt", file);
  bool succeeded = false;
  // Each round lets one more allocation succeed before one fails, which moves the failure through
  // the whole read until the read needs no more than skip allocations.
  for (int skip = 0; skip < 200 && !succeeded; ++skip) {
    FailAllocations(skip, 1);
    int result = ReadTextFile(path.c_str());
    FailAllocations(0, 0);
    if (result == 1) {
      succeeded = true;
      EXPECT_EQ(document.lineCount, 41);
      continue;
    }
    // What was built so far is a consistent list.
    int linked = 0;
    for (LineNode* line = document.firstLine; line != nullptr; line = line->next) ++linked;
    EXPECT_EQ(document.lineCount, linked) << "skip " << skip;
    // A failed read may leave a partial list, so the next round starts from a fresh document.
    ASSERT_NE(ResetDocument(), nullptr);
  }
  // Without this, a read that failed in all 200 rounds would go unnoticed.
  EXPECT_TRUE(succeeded);
}

TEST_F(ReadText, WaitCursorIsRestoredOnEveryWayOut) {
  HCURSOR mine = LoadCursorA(nullptr, IDC_IBEAM);
  std::string path = WriteBytes("in.txt", "abc");
  SetCursor(mine);
  ReadTextFile(path.c_str());
  // SetCursor returns the cursor it replaces, so this call reads what the read left behind and
  // also prepares the next check.
  EXPECT_EQ(SetCursor(mine), mine);
  ReadTextFile(PathOf("missing").c_str());
  EXPECT_EQ(SetCursor(mine), mine);
  WriteTextFile(PathOf("out.txt").c_str());
  EXPECT_EQ(SetCursor(mine), mine);
  WriteTextFile(PathOf("no/such/folder.txt").c_str());
  EXPECT_EQ(SetCursor(mine), mine);
}

TEST_F(ReadText, BusyCursorIsShownForTheWholeReadAndWrite) {
  HCURSOR mine = LoadCursorA(nullptr, IDC_IBEAM);
  HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
  std::string path = WriteBytes("in.txt", std::string(100000, 'k') + "\r\n\x82\xA0");
  SetCursor(mine);
  // Drops the change that the SetCursor above recorded. After it, exactly two changes may appear
  // per call, however many blocks are read.
  TakeCursorChanges();
  ASSERT_EQ(ReadTextFile(path.c_str()), 1);
  EXPECT_EQ(TakeCursorChanges(), (std::vector<HCURSOR>{wait, mine}));
  ASSERT_EQ(WriteTextFile(PathOf("out.txt").c_str()), 1);
  EXPECT_EQ(TakeCursorChanges(), (std::vector<HCURSOR>{wait, mine}));
}

class WriteText : public TextFileTest {};

TEST_F(WriteText, RoundTrips) {
  struct Case {
    const char* name;
    std::string file;
    const char* written;  // null: byte for byte the same
  } cases[] = {
      {"CR LF with kanji", "abc \x8A\xBF\x8E\x9A\r\n\x82\xA0\t\x82\xA2\r\n\r\nend", nullptr},
      {"CR LF at the end", "x\r\n\x93\xFA\x96\x7B\r\n", nullptr},
      {"LF", "one\ntwo\n", "one\r\ntwo\r\n"},
      {"LF and CR mixed", "a\rb\nc\r", "a\r\nb\r\nc\r\n"},
      {"empty", "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = WriteBytes("doc.txt", c.file);
    ASSERT_EQ(ReadTextFile(path.c_str()), 1);
    ASSERT_EQ(WriteTextFile(path.c_str()), 1);
    EXPECT_EQ(ReadBytes(path), c.written != nullptr ? std::string(c.written) : c.file);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"doc.txt"});
  }
}

TEST_F(WriteText, EmptyLinesAreWrittenAsLineEnds) {
  ASSERT_EQ(WriteTextFile(PathOf("one.txt").c_str()), 1);
  EXPECT_EQ(ReadBytes(PathOf("one.txt")), "");
  // Splitting an empty line gives two empty lines, and the one line end between them is all that
  // is written.
  SplitAtByte(document.firstLine, 0, 0, 1);
  ASSERT_EQ(WriteTextFile(PathOf("two.txt").c_str()), 1);
  EXPECT_EQ(ReadBytes(PathOf("two.txt")), "\r\n");
}

TEST(AppendToLine, BuildsTheListLineByLine) {
  // This test has no fixture and empties the list itself, because a null line asks for the first
  // line of a new list.
  FreeAllLines();
  LineNode* first = AppendToLine(nullptr, 0, "ab", 2);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(document.firstLine, first);
  EXPECT_EQ(document.lastLine, first);
  // The second argument chooses: 1 adds to the given line and returns it, 0 starts a new line
  // after it.
  EXPECT_EQ(AppendToLine(first, 1, "cd", 2), first);
  EXPECT_EQ(AppendToLine(first, 1, "zz", 0), first);
  EXPECT_STREQ(first->text, "abcd");
  EXPECT_EQ(first->byteLength, 4u);
  LineNode* second = AppendToLine(first, 0, "", 0);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->next, second);
  EXPECT_EQ(second->prev, first);
  EXPECT_EQ(document.lastLine, second);
  EXPECT_STREQ(second->text, "");
  EXPECT_EQ(document.lineCount, 2);
  FailAllocations(0, 1);
  // A failed append returns null and must leave the line as it was.
  EXPECT_EQ(AppendToLine(second, 1, "q", 1), nullptr);
  EXPECT_STREQ(second->text, "");
  FailAllocations(0, 0);
  FreeAllLines();
}

TEST_F(ReadText, AFileChangedOrCutShortAfterTheReadLeavesTheDocument) {
  const std::string path = WriteBytes("in.txt", "one\r\ntwo\r\n" + std::string(20000, 'z'));
  ASSERT_EQ(ReadTextFile(path.c_str()), 1);
  // DocLines copies the text, so a document that still depended on the file would differ from it
  // below.
  const Lines read = DocLines();
  WriteBytes("in.txt", "changed");
  ASSERT_EQ(truncate(path.c_str(), 0), 0);
  EXPECT_EQ(DocLines(), read);
  ExpectExactDocument();
}
