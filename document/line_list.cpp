#include "document/line_list.h"

#include <cstdlib>

#include "document/display_columns.h"
#include "document/doc_alloc.h"
#include "document/fast_tab_width.h"
#include "document/line_pool.h"
#include "document/line_texts.h"

Document document = {};
uint64_t documentChanges = 0;
LineCursor lineCursor = {};

LineNode* AllocLine() {
  LineNode* line = TakeLineNode();
  if (line == nullptr) return nullptr;
  ++document.lineCount;
  ++documentChanges;
  return line;
}

bool RefillLineRun(LineRun* run) {
  // Enough records to make trips to the pool rare, few enough that the runs the
  // reader's parallel scans leave unused cost little; the rest of a slab at most.
  constexpr size_t kRunRecords = 1024;
  size_t got = 0;
  LineNode* first = TakeLineNodeRun(kRunRecords, &got);
  if (first == nullptr) return false;
  if (run->left != 0) ReturnLineNodeRun(run->next, run->left);
  run->next = first;
  run->left = got;
  return true;
}

void EndLineRun(LineRun* run) {
  if (run->left != 0) ReturnLineNodeRun(run->next, run->left);
  *run = {nullptr, 0, 0};
}

int FreeLine(LineNode* line) {
  if (line == nullptr) return 0;
  FreeLineText(line->text);
  ReturnLineNode(line);
  --document.lineCount;
  ++documentChanges;
  return 1;
}

void FreeAllLines() {
  LineNode* line = document.firstLine;
  while (line != nullptr) {
    LineNode* next = line->next;
    FreeLine(line);
    line = next;
  }
  document = {};
  // The view's line pointers went with the lines: it takes fresh ones (VM_RESETVIEW)
  // before it paints or edits again, and LineAt walks from the ends meanwhile.
  if (lineCursor.topLine != nullptr) *lineCursor.topLine = nullptr;
  if (lineCursor.caretLine != nullptr) *lineCursor.caretLine = nullptr;
  ReleaseIdleLinePool();
  ReleaseLineTexts();
}

LineNode* NewEmptyLine() {
  LineNode* line = AllocLine();
  if (line == nullptr) return nullptr;
  line->text = static_cast<char*>(DocAlloc(1));
  if (line->text == nullptr) {
    FreeLine(line);
    return nullptr;
  }
  line->text[0] = '\0';
  return line;
}

LineNode* ResetDocument() {
  FreeAllLines();
  LineNode* line = NewEmptyLine();
  document.firstLine = line;
  document.lastLine = line;
  return line;
}

void RecomputeWidestLine(int tabWidth) {
  document.widestLine = 0;
  for (LineNode* line = document.firstLine; line != nullptr; line = line->next) {
    // No byte takes more than tabWidth columns, so shorter lines cannot win.
    uint64_t bound = static_cast<uint64_t>(line->byteLength) * static_cast<uint64_t>(tabWidth);
    if (bound <= static_cast<uint64_t>(document.widestLine)) continue;
    int width = TextWidth(line->text, line->byteLength);
    if (width > document.widestLine) document.widestLine = width;
  }
}

void WidenWidestLine(const LineNode* line) {
  // No byte takes more than a tab's width: a line too short to pass widestLine
  // could at most equal it, which changes nothing.
  uint64_t bound = static_cast<uint64_t>(line->byteLength) * static_cast<uint64_t>(CurrentTabWidth());
  if (document.widestLine >= 0 && bound <= static_cast<uint64_t>(document.widestLine)) return;
  int width = TextWidth(line->text, line->byteLength);
  if (width >= document.widestLine) document.widestLine = width;
}

LineNode* StepLines(LineNode* line, int delta, int* moved) {
  if (line == nullptr) return nullptr;
  int count = 0;
  while (delta > 0 && line->next != nullptr) {
    line = line->next;
    ++count;
    --delta;
  }
  while (delta < 0 && line->prev != nullptr) {
    line = line->prev;
    --count;
    ++delta;
  }
  if (moved != nullptr) *moved = count;
  return line;
}

namespace {

// StepLines with a distance that may not fit an int; the walk stops at the ends anyway.
LineNode* StepClamped(LineNode* line, int64_t delta) {
  if (delta > INT32_MAX) delta = INT32_MAX;
  if (delta < INT32_MIN) delta = INT32_MIN;
  return StepLines(line, static_cast<int>(delta), nullptr);
}

}  // namespace

LineNode* LineAt(int lineNo) {
  const int64_t target = lineNo;
  const int64_t fromFirst = target;
  const int64_t fromLast = static_cast<int64_t>(document.lineCount) - target - 1;
  LineNode* caret = lineCursor.caretLine != nullptr ? *lineCursor.caretLine : nullptr;
  if (caret != nullptr) {
    const int64_t caretLineNo = *lineCursor.caretLineNo;
    const int64_t fromCaret = std::llabs(target - caretLineNo);
    if (fromCaret <= fromFirst && fromCaret <= fromLast) {
      return StepClamped(caret, target - caretLineNo);
    }
  }
  if (fromFirst < fromLast) return StepClamped(document.firstLine, target);
  return StepClamped(document.lastLine, -fromLast);
}

int NormalizeRange(TextRange* range, int col1, int lineNo1, int col2, int lineNo2) {
  if (range == nullptr || col1 < 0 || lineNo1 < 0 || col2 < 0 || lineNo2 < 0) return 0;
  if (lineNo1 == lineNo2 && col1 == col2) {
    *range = {-1, -1, -1, -1};
  } else if (lineNo1 == lineNo2) {
    *range = {col1 < col2 ? col1 : col2, lineNo1, col1 < col2 ? col2 : col1, lineNo1};
  } else if (lineNo1 < lineNo2) {
    *range = {col1, lineNo1, col2, lineNo2};
  } else {
    *range = {col2, lineNo2, col1, lineNo1};
  }
  return 1;
}
