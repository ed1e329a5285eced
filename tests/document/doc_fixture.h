// Small helpers for document tests: build a document from strings, read it back,
// and check the list's invariants.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/document.h"
#include "tests/support/sjis_model.h"

// Replaces the document by these lines (at least one), with an empty undo log,
// no view caret and tab width 4. widestLine is made exact.
void LoadLines(const std::vector<std::string>& lines);
std::vector<std::string> DocLines();
// The line with this number, walked from the first line.
LineNode* NthLine(int lineNo);
// Links, counts and widestLine against the lines actually in the list.
void ExpectConsistent();

// The caret a view would register with the document: tests place it to steer
// LineAt and watch an undo step keep it on its line.
struct TestCaret {
  LineNode* line;
  int lineNo;
  LineNode* top;
};
extern TestCaret testCaret;

// Resets the document model, the undo log, the view caret and the tab width
// around every test.
class DocumentTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};
