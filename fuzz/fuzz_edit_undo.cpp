// Bytes as a program of edit groups, undos and redos, checked after every step
// against a plain vector of byte strings and the history of its states.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "document/document.h"
#include "settings/settings.h"
#include "tests/support/sjis_model.h"
#include "view/view_state.h"

namespace {

using Lines = std::vector<std::string>;

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
  }
}

int MaxWidth(const Lines& lines) {
  int widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, ModelWidth(line, settings.tabCount));
  return widest;
}

LineNode* Nth(int k) {
  LineNode* line = document.firstLine;
  while (k-- > 0) line = line->next;
  return line;
}

class Program {
 public:
  Program(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  void Run() {
    settings.tabCount = 1 + Next() % 16;
    viewState.caretLine = nullptr;
    ClearUndoLog();
    ResetDocument();
    InsertBytes(document.firstLine, 0, "ab\x82\xA0\tc", 6, 0, NextEditGroup());
    SplitAtByte(document.firstLine, 2, 0, NextEditGroup());
    ClearUndoLog();
    model_ = {"ab", "\x82\xA0\tc"};
    history_ = {model_};
    position_ = 0;
    everWidest_ = std::max(document.widestLine, MaxWidth(model_));
    while (pos_ < size_) {
      uint8_t op = Next();
      if (op % 8 == 0) {
        Undo();
      } else if (op % 8 == 1) {
        Redo();
      } else {
        Group(1 + op / 8 % 3);
      }
    }
    while (position_ > 0) Undo();
    Require(Doc() == history_.front(), "undoing everything gives the start back");
    while (position_ + 1 < history_.size()) Redo();
    Require(Doc() == history_.back(), "redoing everything gives the end back");
    viewState.caretLine = nullptr;
    ClearUndoLog();
    FreeAllLines();
  }

 private:
  uint8_t Next() { return pos_ < size_ ? data_[pos_++] : 0; }
  int Pick(int n) { return n <= 0 ? 0 : Next() % n; }

  std::string Bytes() {
    static const char* const pieces[] = {"a", " ", "\t", "\x82\xA0", "\x88\x9F", "\x81\x40", "\xA6", "\x82"};
    std::string text;
    for (int n = 1 + Pick(3); n > 0; --n) text += pieces[Pick(8)];
    return text;
  }

  static Lines Doc() {
    Lines lines;
    for (LineNode* line = document.firstLine; line != nullptr; line = line->next) {
      lines.emplace_back(line->text, line->byteLength);
    }
    return lines;
  }

  void Check() {
    Require(Doc() == model_, "document equals the model");
    int count = 0;
    LineNode* previous = nullptr;
    for (LineNode* line = document.firstLine; line != nullptr; previous = line, line = line->next, ++count) {
      Require(line->prev == previous, "links");
      Require(std::strlen(line->text) == line->byteLength, "byteLength");
      Require(line->charCount == ModelChars(std::string(line->text, line->byteLength)), "charCount");
    }
    Require(document.lastLine == previous, "lastLine");
    Require(document.lineCount == count, "lineCount");
    everWidest_ = std::max(everWidest_, MaxWidth(model_));
    Require(document.widestLine >= MaxWidth(model_), "widestLine covers every line");
    Require(document.widestLine <= everWidest_, "widestLine is a width that was seen");
  }

  void PlaceCaret() {
    if (Next() % 2 == 0) {
      viewState.caretLine = nullptr;
    } else {
      int k = Pick(static_cast<int>(model_.size()));
      viewState.caretLine = Nth(k);
      viewState.caretLineNo = k;
    }
  }

  void Edit(int g) {
    const int n = static_cast<int>(model_.size());
    const int k = Pick(n);
    std::string& line = model_[k];
    LineNode* node = Nth(k);
    const std::string bytes = Bytes();
    const auto len = static_cast<uint32_t>(bytes.size());
    const int chars = ModelChars(line);
    switch (Next() % 11) {
      case 0: {
        uint32_t used = Next() % 2 ? len : 0;
        Require(InsertLineBefore(node, bytes.data(), used, k, g) == 1, "InsertLineBefore");
        model_.insert(model_.begin() + k, bytes.substr(0, used));
        break;
      }
      case 1:
        Require(DeleteLine(node, k, g) == (n > 1 ? 1 : 0), "DeleteLine");
        if (n > 1) model_.erase(model_.begin() + k);
        break;
      case 2: {
        int col = Pick(chars + 1);
        Require(InsertChars(node, col, bytes.data(), len, k, g) == 1, "InsertChars");
        line.insert(ModelCharBytes(line, col), bytes);
        break;
      }
      case 3: {
        int a = Pick(chars + 1);
        int b = Pick(chars + 1);
        int ok = DeleteChars(node, a, b, k, g);
        Require(ok == (a < b ? 1 : 0), "DeleteChars");
        if (ok) line.erase(ModelCharBytes(line, a), ModelCharBytes(line, b) - ModelCharBytes(line, a));
        break;
      }
      case 4: {
        auto at = static_cast<uint32_t>(Pick(static_cast<int>(line.size()) + 1));
        Require(InsertBytes(node, at, bytes.data(), len, k, g) == 1, "InsertBytes");
        line.insert(at, bytes);
        break;
      }
      case 5: {
        auto s = static_cast<uint32_t>(Pick(static_cast<int>(line.size()) + 1));
        auto e = static_cast<uint32_t>(Pick(static_cast<int>(line.size()) + 1));
        int ok = DeleteBytes(node, s, e, k, g);
        Require(ok == (s < e ? 1 : 0), "DeleteBytes");
        if (ok) line.erase(s, e - s);
        break;
      }
      case 6: {
        int col = Pick(chars + 1);
        Require(SplitAtChar(node, col, k, g) == 1, "SplitAtChar");
        size_t at = ModelCharBytes(line, col);
        std::string tail = line.substr(at);
        line.erase(at);
        model_.insert(model_.begin() + k + 1, tail);
        break;
      }
      case 7:
        Require(JoinWithNext(node, k, g) == (k + 1 < n ? 1 : 0), "JoinWithNext");
        if (k + 1 < n) {
          line += model_[k + 1];
          model_.erase(model_.begin() + k + 1);
        }
        break;
      case 8: {
        int k2 = k + Pick(std::min(n - k, 4));
        int c1 = Pick(chars + 1);
        int c2 = Pick(ModelChars(model_[k2]) + 1);
        LineNode* result = DeleteRange(node, c1, k, c2, k2, k, g);
        if (k2 == k && c1 >= c2) {
          Require(result == nullptr, "DeleteRange refuses an empty range");
          break;
        }
        Require(result != nullptr, "DeleteRange");
        std::string joined = line.substr(0, ModelCharBytes(line, c1)) + model_[k2].substr(ModelCharBytes(model_[k2], c2));
        model_.erase(model_.begin() + k + 1, model_.begin() + k2 + 1);
        model_[k] = joined;
        Require(result == Nth(k), "DeleteRange result holds the start");
        break;
      }
      case 9: {
        int col = Pick(chars + 1);
        Require(OverwriteChars(node, col, bytes.data(), len, k, g) == 1, "OverwriteChars");
        ModelOverwrite(line, col, bytes);
        break;
      }
      default: {
        auto at = static_cast<uint32_t>(Pick(static_cast<int>(line.size()) + 1));
        Require(SplitAtByte(node, at, k, g) == 1, "SplitAtByte");
        std::string tail = line.substr(at);
        line.erase(at);
        model_.insert(model_.begin() + k + 1, tail);
        break;
      }
    }
  }

  void Group(int ops) {
    const int g = NextEditGroup();
    while (ops-- > 0) {
      PlaceCaret();
      Edit(g);
      Check();
    }
    if (UndoTopGroup() != g) return;
    history_.resize(position_ + 1);
    history_.push_back(model_);
    ++position_;
  }

  void Undo() {
    PlaceCaret();
    Require(UndoWholeGroup() == (position_ > 0 ? 1 : 0), "UndoWholeGroup");
    if (position_ > 0) --position_;
    model_ = history_[position_];
    Check();
  }

  void Redo() {
    PlaceCaret();
    Require(RedoWholeGroup() == (position_ + 1 < history_.size() ? 1 : 0), "RedoWholeGroup");
    if (position_ + 1 < history_.size()) ++position_;
    model_ = history_[position_];
    Check();
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  Lines model_;
  std::vector<Lines> history_;
  size_t position_ = 0;
  int everWidest_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  Program(data, size).Run();
  return 0;
}
