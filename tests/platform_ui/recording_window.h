// A top-level window for the tests that records the messages it gets.
#pragma once

#include <vector>

#include "platform/win32.h"

struct Received {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Messages received by every recording window since the last clear.
std::vector<Received>& ReceivedMessages();
// Only the messages of this number, in order.
std::vector<Received> ReceivedOf(UINT message);

HWND MakeRecordingWindow(DWORD style = WS_OVERLAPPEDWINDOW, HWND parent = nullptr, int id = 0);

// Runs what is queued (posted messages) through a plain loop until the queue is empty.
void DispatchPending();
