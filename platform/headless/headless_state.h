// The headless window backend's own state, shared by its source files.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <vector>

#include "platform/headless/headless_window.h"

struct HeadlessWindowRecord {
  std::vector<DrawOp> log;
  std::vector<DrawOp> picture;
  ScrollBarView bars[2]{};
  bool imeOpen = false;
  POINT compositionPoint{};
};

struct HeadlessWindowState {
  std::map<HWND, HeadlessWindowRecord> windows;
  CaretView caret{};
  HCURSOR cursor = nullptr;
  std::vector<HCURSOR> cursorChanges;
  DWORD clock = kStartClock;
  std::array<SHORT, 256> keys{};
  POINT pointer{};
  bool inputMethod = true;
  std::function<bool(DWORD)> waitHook;
  std::function<TEXTMETRICA(const LOGFONTA&)> metricsRule;

  static constexpr DWORD kStartClock = 100000;
};

HeadlessWindowState& Headless();
HeadlessWindowRecord& RecordOf(HWND window);

// Bounds of a drawing operation on the picture.
RECT BoundsOf(const DrawOp& op);
