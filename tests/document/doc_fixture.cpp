/*
 * Links a document together node by node instead of through the edit functions, so building it
 * leaves no undo records. The tests then edit it, read it back as strings and compare its links
 * and counters with a separate model of the text. The fixture brackets each test with the same
 * clean state, including the allocation failures a test may have switched on.
 */
#include "doc_fixture.h"

#include <cstring>

#include "document/doc_alloc.h"
#include "shared/options.h"

void LoadLines(const std::vector<std::string>& lines) {
  ClearUndoLog();
  FreeAllLines();
  for (const std::string& text : lines) {
    LineNode* line = AllocLine();
    ASSERT_NE(line, nullptr);
    line->text = static_cast<char*>(DocAlloc(text.size() + 1));
    std::memcpy(line->text, text.c_str(), text.size() + 1);
    line->byteLength = static_cast<uint32_t>(text.size());
    line->charCount = CountChars(line->text, line->byteLength);
    // Only prev is written on the new node; the walks below end because its next is null until
    // another line is appended.
    line->prev = document.lastLine;
    if (document.lastLine != nullptr) {
      document.lastLine->next = line;
    } else {
      document.firstLine = line;
    }
    document.lastLine = line;
  }
  // Edits let widestLine grow but not shrink, so it is measured afresh here.
  RecomputeWidestLine(settings.tabCount);
}

std::vector<std::string> DocLines() {
  std::vector<std::string> lines;
  for (LineNode* line = document.firstLine; line != nullptr; line = line->next) {
    lines.emplace_back(line->text, line->byteLength);
  }
  return lines;
}

// Gives null when the number is past the last line.
LineNode* NthLine(int lineNo) {
  LineNode* line = document.firstLine;
  for (int i = 0; i < lineNo && line != nullptr; ++i) line = line->next;
  return line;
}



void ExpectConsistent() {
  ASSERT_NE(document.firstLine, nullptr);
  EXPECT_EQ(document.firstLine->prev, nullptr);
  int count = 0;
  LineNode* previous = nullptr;
  for (LineNode* line = document.firstLine; line != nullptr; line = line->next) {
    // Stops at the first broken link, since the rest of the walk would follow it.
    ASSERT_EQ(line->prev, previous);
    ASSERT_NE(line->text, nullptr);
    std::string text(line->text, line->byteLength);
    EXPECT_EQ(std::strlen(line->text), line->byteLength);
    EXPECT_EQ(line->charCount, ModelChars(text));
    // At least, not equal: deletions leave widestLine too large.
    EXPECT_GE(document.widestLine, ModelWidth(text, settings.tabCount));
    previous = line;
    ++count;
  }
  EXPECT_EQ(document.lastLine, previous);
  EXPECT_EQ(document.lineCount, count);
}

TestCaret testCaret = {};

void DocumentTest::SetUp() {
  settings.tabCount = 4;
  testCaret = {};
  // The document reaches the caret through these addresses, so testCaret has to outlive the test.
  lineCursor = {&testCaret.line, &testCaret.lineNo, &testCaret.top};
  FailAllocations(0, 0);
  LoadLines({""});
}

void DocumentTest::TearDown() {
  FailAllocations(0, 0);
  // Cleared before the lines are freed so that it does not point at a freed node.
  testCaret = {};
  ClearUndoLog();
  FreeAllLines();
  settings.tabCount = 4;
}
