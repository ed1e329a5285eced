// The search engine on a document with no windows around it: the caret is set
// by hand, the commands are called directly, message boxes are scripted.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <string>
#include <vector>

#include "app/shell.h"
#include "document/doc_alloc.h"
#include "files/document_state.h"
#include "platform/headless/ui_script.h"
#include "search/search.h"
#include "tests/document/document_lines.h"
#include "view/view_state.h"

class EngineTest : public testing::Test {
 protected:
  void SetUp() override {
    viewWindow = nullptr;
    statusBar = nullptr;
    mainWindow = nullptr;
    searchState = SearchState{};
    viewState = ViewState{};
    readOnly = 0;
    modified = 0;
    ResetUiScript();
  }
  void TearDown() override {
    FailAllocations(0, 0);
    viewState = ViewState{};
  }

  void Load(const std::vector<std::string>& lines) {
    viewState = ViewState{};
    BuildDocument(lines);
    At(0, 0);
  }
  // Caret and anchor both at (col, lineNo).
  void At(int col, int lineNo) { Select(col, lineNo, col, lineNo); }
  void Select(int anchorCol, int anchorLineNo, int caretCol, int caretLineNo) {
    viewState.caretLine = document.firstLine;
    for (int i = 0; i < caretLineNo; ++i) viewState.caretLine = viewState.caretLine->next;
    viewState.caretLineNo = caretLineNo;
    viewState.caretCol = caretCol;
    viewState.anchorCol = anchorCol;
    viewState.anchorLineNo = anchorLineNo;
  }
  void Pattern(const std::string& what, bool matchCase = false, const std::string& with = "") {
    snprintf(searchState.findWhat, sizeof searchState.findWhat, "%s", what.c_str());
    snprintf(searchState.replaceWith, sizeof searchState.replaceWith, "%s", with.c_str());
    searchState.flags = matchCase ? FR_MATCHCASE : 0;
  }
  // (anchorCol, caretCol, lineNo) of the selection.
  std::vector<int> Selection() const {
    EXPECT_EQ(viewState.anchorLineNo, viewState.caretLineNo);
    return {viewState.anchorCol, viewState.caretCol, viewState.caretLineNo};
  }
  std::string LastMessage() const {
    return ShownMessageBoxes().empty() ? std::string() : ShownMessageBoxes().back().text;
  }
};
