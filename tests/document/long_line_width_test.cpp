// A long line edited in its own block carries its exact width from one edit
// to the next: after each of a run of seeded insertions and deletions (and
// their undo) the width must be the one a plain model measures.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "doc_fixture.h"
#include "document/undo_groups.h"
#include "settings/settings.h"

namespace {

class LongLineWidth : public DocumentTest, public ::testing::WithParamInterface<int> {};

size_t Pick(std::mt19937& rng, size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); }

// One to three pieces: letters, tabs, kanji, lone lead bytes and a lead byte before a tab.
std::string RandomPieces(std::mt19937& rng) {
  static const char* const pieces[] = {"a", "\t", "\x82\xA0", "\x88\x9F", "\x82", "\x81\t", "  ", "\x82\x82"};
  std::string text;
  for (size_t n = 1 + Pick(rng, 3); n > 0; --n) text += pieces[Pick(rng, 8)];
  return text;
}

// Seeded edits of the line and their undo; after each, the width against the model.
void EditAndCheck(std::string line, std::mt19937& rng) {
  auto pick = [&](size_t n) { return Pick(rng, n); };
  auto bytes = [&] { return RandomPieces(rng); };
  LoadLines({line});
  for (int step = 0; step < 400; ++step) {
    // Only what this edit makes is seen: widestLine then holds the line's width.
    document.widestLine = 0;
    LineNode* node = NthLine(0);
    const int g = NextEditGroup();
    switch (pick(4)) {
      case 0: {
        const std::string added = bytes();
        const auto at = static_cast<uint32_t>(pick(line.size() + 1));
        ASSERT_EQ(InsertBytes(node, at, added.data(), static_cast<uint32_t>(added.size()), 0, g), 1);
        line.insert(at, added);
        break;
      }
      case 1: {
        const auto from = static_cast<uint32_t>(pick(line.size()));
        const auto to = static_cast<uint32_t>(from + 1 + pick(std::min<size_t>(line.size() - from, 8)));
        ASSERT_EQ(DeleteBytes(node, from, to, 0, g), 1);
        line.erase(from, to - from);
        // A deletion widens only what it can make wider, so an unremembered
        // width is not measured: the test then takes the width as it stands.
        if (document.widestLine == 0) continue;
        break;
      }
      case 2: {
        // Enter (between characters or inside a pair), an edit of the tail, and
        // the join back: the tail and the joined line carry their widths.
        const auto at = static_cast<uint32_t>(pick(line.size() + 1));
        ASSERT_EQ(SplitAtByte(node, at, 0, g), 1);
        std::string tail = line.substr(at);
        const std::string added = bytes();
        const auto into = static_cast<uint32_t>(pick(tail.size() + 1));
        document.widestLine = 0;
        ASSERT_EQ(InsertBytes(node->next, into, added.data(), static_cast<uint32_t>(added.size()), 1, g), 1);
        tail.insert(into, added);
        ASSERT_EQ(DocLines()[1], tail) << step;
        ASSERT_EQ(document.widestLine, ModelWidth(tail, settings.tabCount)) << step;
        document.widestLine = 0;
        ASSERT_EQ(JoinWithNext(node, 0, g), 1);
        line = line.substr(0, at) + tail;
        break;
      }
      default:
        if (UndoEmpty()) continue;
        ASSERT_EQ(UndoWholeGroup(), 1);
        line = DocLines()[0];
        break;
    }
    ASSERT_EQ(DocLines()[0], line) << step;
    ASSERT_EQ(node->charCount, ModelChars(line)) << step;
    if (document.widestLine != 0) {
      ASSERT_EQ(document.widestLine, ModelWidth(line, settings.tabCount)) << step;
    }
  }
}

TEST_P(LongLineWidth, StaysExactThroughEditsAndUndo) {
  settings.tabCount = GetParam();
  std::mt19937 rng(static_cast<unsigned>(GetParam()));
  auto pick = [&](size_t n) { return Pick(rng, n); };
  auto bytes = [&] { return RandomPieces(rng); };
  std::string line;
  while (line.size() < 6000) line += bytes() + std::string(pick(40), 'x');
  EditAndCheck(line, rng);
}

// Tabs near the start only, and a long tail without one (where the search for
// the next tab after an edit is cut short): edits there put tabs in and take
// them out again.
TEST_P(LongLineWidth, StaysExactWhereTheLineHasNoTabs) {
  settings.tabCount = GetParam();
  std::mt19937 rng(static_cast<unsigned>(GetParam()) + 100);
  std::string line = "\tab\t\x81\t\x82\xA0";
  while (line.size() < 300) line += "x\t\x88\x9F";
  while (line.size() < 6000) line += "yz\x82\xA0\x82";
  EditAndCheck(line, rng);
}

// Long enough for both parts of a split to be edited in place, so that the
// split and the join move bytes within one block.
TEST_P(LongLineWidth, StaysExactThroughSplitsOfALineLongOnBothSides) {
  settings.tabCount = GetParam();
  std::mt19937 rng(static_cast<unsigned>(GetParam()) + 200);
  std::string line;
  while (line.size() < 20000) line += RandomPieces(rng) + std::string(Pick(rng, 40), 'x');
  EditAndCheck(line, rng);
}

INSTANTIATE_TEST_SUITE_P(TabWidths, LongLineWidth, ::testing::Values(1, 3, 4, 8));

}  // namespace
