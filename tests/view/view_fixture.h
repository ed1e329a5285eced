// A scenario around the text view alone: a plain parent window with the view
// as its only child, 80 columns by 30 rows of the headless font, and helpers
// that build the document and look at the view.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/shell.h"
#include "document/document.h"
#include "files/document_state.h"
#include "platform/headless/headless_window.h"
#include "platform/headless/scenario.h"
#include "platform/headless/sys_backend.h"
#include "platform/headless/ui_script.h"
#include "platform/win32.h"
#include "resources/resource.h"
#include "settings/settings.h"
#include "tests/document/document_lines.h"
#include "view/view.h"

inline constexpr int kCw = kHeadlessCharWidth;
inline constexpr int kLh = kHeadlessLineHeight;
inline constexpr int kViewCols = 80;
inline constexpr int kViewRows = 30;

int ViewOnlyEntry(HINSTANCE instance, HINSTANCE, LPSTR, int);

class ViewScenario : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Replaces the document and restarts the view, as opening a file does.
  void Load(const std::vector<std::string>& lines);
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return scenario->Send(viewWindow, message, wParam, lParam);
  }
  LRESULT Command(int id) { return Send(WM_COMMAND, id, 0); }
  void Run(std::function<void()> work) { scenario->Run(std::move(work)); }
  // The whole view repainted from scratch; returns what was drawn.
  std::vector<DrawOp> Repaint();
  void Key(int vk, KeyModifiers modifiers = {}) { scenario->PressKey(vk, modifiers); }
  void Char(BYTE byte, int repeat = 1) { Send(WM_CHAR, byte, repeat); }
  // Client point of the middle of the cell at display column col, row row.
  static int X(int col) { return col * kCw + kCw / 2; }
  static int Y(int row) { return row * kLh + kLh / 2; }
  // Puts caret and anchor at (col, lineNo), scrolls it into view and remembers
  // its column, as a click there would.
  void PlaceCaret(int col, int lineNo);
  // Caret and anchor as (col, lineNo) pairs.
  std::vector<int> Caret() const { return {viewState.caretCol, viewState.caretLineNo}; }
  std::vector<int> Anchor() const { return {viewState.anchorCol, viewState.anchorLineNo}; }
  // The view's own invariants between messages.
  void ExpectConsistent() const;
  void PutClipboard(const std::string& text);
  std::string ClipboardText() const;

  std::unique_ptr<Scenario> scenario;
  Settings savedSettings{};
};
