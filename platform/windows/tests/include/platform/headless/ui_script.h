// The Windows test programs' form of the headless backend's message-box script:
// the program's message boxes are recorded and answered here instead of being
// shown (see support/ui_script.cpp), so window-less tests can look at them.
#pragma once

#include "platform/win32.h"

#include <functional>
#include <string>
#include <vector>

struct ShownMessageBox {
  HWND owner;
  std::string caption;  // CP932
  std::string text;     // CP932
  UINT type;
  int answer;
};

// Answers the next message boxes in order; with none queued a box answers its
// default button (the first, or the second or third with MB_DEFBUTTON2/3).
void QueueMessageBoxAnswer(int answer);
// Runs for the next box instead of a queued answer; returns the answer.
void QueueMessageBoxAction(std::function<int(const ShownMessageBox&)> action);
const std::vector<ShownMessageBox>& ShownMessageBoxes();

// Forgets every script and record above.
void ResetUiScript();
