// Seeded random edit groups with undo and redo, checked after every step
// against a plain vector of byte strings.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "doc_fixture.h"
#include "shared/options.h"

namespace {

using Lines = std::vector<std::string>;


int MaxWidth(const Lines& lines) {
  int widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, ModelWidth(line, settings.tabCount));
  return widest;
}

class RandomEdits {
 public:
  explicit RandomEdits(unsigned seed) : rng_(seed) {}

  // With longLine, the second line holds some 12,000 bytes, so that the edits
  // also take the path of lines edited in their own block, and a split there
  // may leave both parts long.
  void Run(int steps, bool longLine = false) {
    std::string second = "\x82\xA0\x82\xA2\t\x88\x9F";
    while (longLine && second.size() < 12000) second += Bytes();
    LoadLines({"abc", second, "", "x y"});
    model_ = DocLines();
    history_ = {model_};
    position_ = 0;
    everWidest_ = MaxWidth(model_);
    for (int step = 0; step < steps && !::testing::Test::HasFatalFailure(); ++step) {
      int choice = Pick(10);
      if (choice == 0) {
        Undo();
      } else if (choice == 1) {
        Redo();
      } else {
        EditGroup();
      }
    }
    while (position_ > 0) Undo();
    EXPECT_EQ(DocLines(), history_.front());
    while (position_ + 1 < history_.size()) Redo();
    EXPECT_EQ(DocLines(), history_.back());
  }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  std::string Bytes() {
    static const char* const pieces[] = {"a", "Z", " ", "\t", "\x82\xA0", "\x88\x9F", "\x81\x40", "\xA6", "\x82"};
    std::string text;
    for (int n = 1 + Pick(3); n > 0; --n) text += pieces[Pick(9)];
    return text;
  }

  int Chars(int k) { return ModelChars(model_[k]); }

  // Where the caret may be: anywhere, or nowhere (no view).
  void MoveCaret() {
    if (Pick(3) == 0) {
      testCaret.line = nullptr;
      return;
    }
    int k = Pick(static_cast<int>(model_.size()));
    testCaret.line = NthLine(k);
    testCaret.lineNo = k;
  }

  void Check() {
    ASSERT_EQ(DocLines(), model_);
    ExpectConsistent();
    everWidest_ = std::max(everWidest_, MaxWidth(model_));
    EXPECT_GE(document.widestLine, MaxWidth(model_));
    EXPECT_LE(document.widestLine, everWidest_);
  }

  void EditOne(int g) {
    const int n = static_cast<int>(model_.size());
    const int k = Pick(n);
    std::string& line = model_[k];
    const std::string bytes = Bytes();
    const auto len = static_cast<uint32_t>(bytes.size());
    LineNode* node = NthLine(k);
    switch (Pick(11)) {
      case 0: {
        const uint32_t used = Pick(2) ? len : 0;
        ASSERT_EQ(InsertLineBefore(node, bytes.data(), used, k, g), 1);
        model_.insert(model_.begin() + k, bytes.substr(0, used));
        break;
      }
      case 1:
        if (n == 1) return;
        ASSERT_EQ(DeleteLine(node, k, g), 1);
        model_.erase(model_.begin() + k);
        break;
      case 2: {
        int col = Pick(Chars(k) + 1);
        ASSERT_EQ(InsertChars(node, col, bytes.data(), len, k, g), 1);
        line.insert(ModelCharBytes(line, col), bytes);
        break;
      }
      case 3: {
        if (Chars(k) == 0) return;
        int a = Pick(Chars(k));
        int b = a + 1 + Pick(Chars(k) - a);
        ASSERT_EQ(DeleteChars(node, a, b, k, g), 1);
        size_t from = ModelCharBytes(line, a);
        line.erase(from, ModelCharBytes(line, b) - from);
        break;
      }
      case 4: {
        auto at = static_cast<uint32_t>(Pick(static_cast<int>(line.size()) + 1));
        ASSERT_EQ(InsertBytes(node, at, bytes.data(), len, k, g), 1);
        line.insert(at, bytes);
        break;
      }
      case 5: {
        if (line.empty()) return;
        auto s = static_cast<uint32_t>(Pick(static_cast<int>(line.size())));
        auto e = static_cast<uint32_t>(s + 1 + Pick(static_cast<int>(line.size() - s)));
        ASSERT_EQ(DeleteBytes(node, s, e, k, g), 1);
        line.erase(s, e - s);
        break;
      }
      case 6: {
        int col = Pick(Chars(k) + 1);
        ASSERT_EQ(SplitAtChar(node, col, k, g), 1);
        size_t at = ModelCharBytes(line, col);
        std::string tail = line.substr(at);
        line.erase(at);
        model_.insert(model_.begin() + k + 1, tail);
        break;
      }
      case 7:
        if (k + 1 == n) return;
        ASSERT_EQ(JoinWithNext(node, k, g), 1);
        line += model_[k + 1];
        model_.erase(model_.begin() + k + 1);
        break;
      case 8: {
        int k2 = k + Pick(std::min(n - k, 4));
        int c1 = Pick(Chars(k) + 1);
        int c2 = Pick(Chars(k2) + 1);
        if (k2 == k && c1 >= c2) return;
        ASSERT_NE(DeleteRange(node, c1, k, c2, k2, k, g), nullptr);
        std::string joined = line.substr(0, ModelCharBytes(line, c1)) + model_[k2].substr(ModelCharBytes(model_[k2], c2));
        model_.erase(model_.begin() + k + 1, model_.begin() + k2 + 1);
        model_[k] = joined;
        break;
      }
      case 9: {
        int col = Pick(Chars(k) + 1);
        ASSERT_EQ(OverwriteChars(node, col, bytes.data(), len, k, g), 1);
        ModelOverwrite(line, col, bytes);
        break;
      }
      default: {
        auto at = static_cast<uint32_t>(Pick(static_cast<int>(line.size()) + 1));
        ASSERT_EQ(SplitAtByte(node, at, k, g), 1);
        std::string tail = line.substr(at);
        line.erase(at);
        model_.insert(model_.begin() + k + 1, tail);
        break;
      }
    }
  }

  void EditGroup() {
    const int g = NextEditGroup();
    for (int ops = 1 + Pick(3); ops > 0; --ops) {
      MoveCaret();
      EditOne(g);
      if (::testing::Test::HasFatalFailure()) return;
      Check();
    }
    if (UndoTopGroup() != g) return;  // nothing was recorded
    history_.resize(position_ + 1);
    history_.push_back(model_);
    ++position_;
  }

  void Undo() {
    MoveCaret();
    EXPECT_EQ(UndoWholeGroup(), position_ > 0 ? 1 : 0);
    if (position_ > 0) --position_;
    model_ = history_[position_];
    Check();
  }

  void Redo() {
    MoveCaret();
    EXPECT_EQ(RedoWholeGroup(), position_ + 1 < history_.size() ? 1 : 0);
    if (position_ + 1 < history_.size()) ++position_;
    model_ = history_[position_];
    Check();
  }

  std::mt19937 rng_;
  Lines model_;
  std::vector<Lines> history_;
  size_t position_ = 0;
  int everWidest_ = 0;
};

}  // namespace

class RandomEditTest : public DocumentTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(RandomEditTest, MatchesAPlainModelThroughUndoAndRedo) {
  settings.tabCount = 1 + static_cast<int>(GetParam() % 8);
  RandomEdits(GetParam()).Run(1500);
}

TEST_P(RandomEditTest, OnALongLineMatchesAPlainModelThroughUndoAndRedo) {
  settings.tabCount = 1 + static_cast<int>(GetParam() % 8);
  RandomEdits(GetParam() + 100).Run(1500, true);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomEditTest, ::testing::Values(1u, 2u, 3u, 4u, 5u));
