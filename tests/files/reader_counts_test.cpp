// The reader counts and measures each line as it scans it for line ends, a
// block of bytes at a time: its lines, counts and widest line against a plain
// model of the file, with pairs, tabs and line ends at every place a chunk or
// a block can cut them.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/fast_group_scan.h"
#include "files/text_file.h"
#include "settings/settings.h"
#include "tests/support/sjis_model.h"
#include "textfile_fixture.h"

namespace {

using Lines = std::vector<std::string>;


// The lines of a file: CR LF, LF and CR each end one; NUL reads as a space.
Lines ModelLines(const std::string& file) {
  Lines lines{""};
  for (size_t i = 0; i < file.size(); ++i) {
    char c = file[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < file.size() && file[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += c == '\0' ? ' ' : c;
    }
  }
  return lines;
}



}  // namespace

class ReaderCounts : public TextFileTest {
 protected:
  void TearDown() override {
    SetReadSizes(0, 0);
    TextFileTest::TearDown();
  }

  // Read as it comes, in pieces of 512 bytes, and in pieces of an odd size
  // into a first block too small for the file, so that lines, pairs and line
  // ends also run across pieces and into the blocks a file that grew takes.
  void ExpectRead(const std::string& file, int tab, const std::string& what) {
    struct Sizes {
      size_t piece;
      uint64_t firstRoom;
    } const sizes[] = {{0, 0}, {512, 0}, {61, 100}, {512, 509}};
    for (const Sizes& size : sizes) {
      SetReadSizes(size.piece, size.firstRoom);
      ExpectReadOnce(file, tab, what + ", pieces of " + std::to_string(size.piece) + ", room " +
                                    std::to_string(size.firstRoom));
    }
  }

  void ExpectReadOnce(const std::string& file, int tab, const std::string& what) {
    settings.tabCount = tab;
    ASSERT_EQ(ReadTextFile(WriteBytes("f.txt", file).c_str()), 1) << what;
    const Lines model = ModelLines(file);
    ASSERT_EQ(DocLines(), model) << what;
    int widest = 0;
    const LineNode* line = document.firstLine;
    for (const std::string& text : model) {
      ASSERT_EQ(line->charCount, ModelChars(text)) << what;
      ASSERT_EQ(line->text[line->byteLength], '\0') << what;
      widest = std::max(widest, ModelWidth(text, tab));
      line = line->next;
    }
    ASSERT_EQ(document.widestLine, widest) << what;
  }
};

TEST(GroupScan, MachineScanAgreesWithThePortableOne) {
  unsigned char group[kGroupBytes];
  std::mt19937 rng(5);
  for (int value = 0; value < 256; ++value) {
    for (unsigned at = 0; at < kGroupBytes; at += 7) {
      for (unsigned char& b : group) b = static_cast<unsigned char>(rng());
      group[at] = static_cast<unsigned char>(value);
      const GroupMasks fast = ScanGroup(group);
      const GroupMasks portable = ScanGroupPortable(group);
      ASSERT_EQ(fast.lead, portable.lead) << value << " at " << at;
      ASSERT_EQ(fast.breaks, portable.breaks) << value << " at " << at;
      ASSERT_EQ(fast.nuls, portable.nuls) << value << " at " << at;
      ASSERT_EQ(fast.tabs, portable.tabs) << value << " at " << at;
      ASSERT_EQ((portable.lead >> at) & 1, ModelIsLead(static_cast<unsigned char>(value)) ? 1u : 0u);
      ASSERT_EQ((portable.breaks >> at) & 1, value == '\r' || value == '\n' ? 1u : 0u);
      ASSERT_EQ((portable.nuls >> at) & 1, value == 0 ? 1u : 0u);
      ASSERT_EQ((portable.tabs >> at) & 1, value == '\t' ? 1u : 0u);
    }
  }
}

// Second bytes of pairs against a walk of the bytes, for runs of lead bytes of
// every length at every place, with and without a pair running in.
TEST(GroupScan, SecondBytesAgreeWithAWalk) {
  std::mt19937 rng(3);
  auto walk = [](uint64_t lead, bool trail) {
    uint64_t seconds = 0;
    for (unsigned bit = 0; bit < 64; ++bit) {
      if (trail) {
        seconds |= 1ull << bit;
        trail = false;
      } else {
        trail = (lead >> bit) & 1;
      }
    }
    return seconds;
  };
  std::vector<uint64_t> leads = {0, ~0ull, 0x5555555555555555ull, 0xAAAAAAAAAAAAAAAAull, 1ull << 63};
  for (unsigned start = 0; start < 64; ++start) {
    for (unsigned length = 1; start + length <= 64; ++length) {
      leads.push_back((length == 64 ? ~0ull : (1ull << length) - 1) << start);
    }
  }
  for (int i = 0; i < 2000; ++i) leads.push_back(static_cast<uint64_t>(rng()) << 32 | rng() | rng());
  for (uint64_t lead : leads) {
    for (bool trail : {false, true}) {
      ASSERT_EQ(SecondBytes(lead, trail), walk(lead, trail)) << std::hex << lead << " " << trail;
    }
  }
  EXPECT_EQ(BitCount64(~0ull), 64u);
  EXPECT_EQ(BitCount64(0x8000000000000001ull), 2u);
}

// A pair, a lone lead byte, a tab after a lead byte, a NUL or a line end at
// every offset around the first chunk's end and a block's.
TEST_F(ReaderCounts, PairsTabsAndLineEndsAcrossChunkAndBlockEdges) {
  const std::string pieces[] = {"\x82\xA0", "\x81\t", "\x81", "\t\t", std::string(1, '\0'), "\r\n", "\r", "\x81\r\n"};
  for (const std::string& piece : pieces) {
    for (size_t at = 490; at < 530; ++at) {
      std::string file(at, 'x');
      for (size_t i = 7; i < at; i += 37) file[i] = '\t';
      file += piece + "\x88\x88\x88" "b\tc";
      for (int tab : {3, 4}) ExpectRead(file, tab, "piece " + std::to_string(&piece - pieces) + " at " + std::to_string(at));
    }
  }
}

TEST_F(ReaderCounts, RandomFilesOfShortAndLongLines) {
  const std::string pieces[] = {"a", "bcdefgh", "\t", "\x82\xA0", "\x88\x9F\x88", "\x81", "\x40",
                                std::string(1, '\0'), "\r\n", "\n", "\r", "\n\r", " \x81\x40"};
  std::mt19937 rng(9);
  for (int round = 0; round < 60; ++round) {
    std::string file;
    const size_t size = rng() % 3000;
    // Some files have long lines only, so that lines run across many chunks.
    const size_t choices = round % 3 == 0 ? 8 : std::size(pieces);
    while (file.size() < size) file += pieces[rng() % choices];
    ExpectRead(file, 1 + round % 16, "round " + std::to_string(round));
  }
}

// A file big enough to be read by a thread beside the scan, in pieces of the
// usual size and of an odd one that cuts groups of the scan anywhere.
TEST_F(ReaderCounts, ABigFileReadBesideTheScan) {
  const std::string pieces[] = {"abcdefgh", "\t", "\x82\xA0", "\x88\x9F\x88", "\x81", std::string(1, '\0'),
                                "\r\n", "\n", "\r", std::string(300, 'w')};
  std::mt19937 rng(4);
  std::string file;
  while (file.size() < (9u << 20)) file += pieces[rng() % std::size(pieces)];
  for (size_t piece : {size_t{0}, size_t{4093}}) {
    SetReadSizes(piece, 0);
    ExpectReadOnce(file, 4, "pieces of " + std::to_string(piece));
  }
}

// A big file whose parts' boundaries fall inside long lines and among short
// ones: the parts that find no line start there are scanned by the part
// before them. With a limit below the long lines the read fails, and what it
// built is still a consistent list.
TEST_F(ReaderCounts, PartsCutAtLineStartsOrNotAtAll) {
  std::string file(5u << 20, 'a');
  file += "\r\n";
  for (int i = 0; file.size() < (7u << 20); ++i) file += "\x82\xA0\t" + std::to_string(i) + (i % 3 ? "\r\n" : "\n");
  file += std::string(5u << 20, 'b') + "\r";
  ExpectReadOnce(file, 4, "parts");
  SetReadLineLimit(4u << 20);
  EXPECT_EQ(ReadTextFile(WriteBytes("f.txt", file).c_str()), 0);
  SetReadLineLimit(UINT64_MAX);
  int linked = 0;
  for (LineNode* line = document.firstLine; line != nullptr; line = line->next) ++linked;
  EXPECT_EQ(document.lineCount, linked);
}
