// The per-user socket through which other programs of the same user reach the
// main window: `ruvo-send HANDLE MESSAGE [WPARAM [LPARAM]]` connects to the
// socket named by the handle, sends one request line and reads one answer line.
#pragma once

#include <string>

#include "platform/win32_types.h"

// Only these reach the window: WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR, WM_UNDO and
// the view messages 1025-1029.
bool IsChannelMessage(UINT message);

// Starts listening for window (removing the sockets of editors that no longer
// run) and watches the socket in the loop. False with a reason when it cannot.
bool OpenMessageChannel(HWND window, std::string* error);
// Stops listening and removes the socket; nothing when none is open.
void CloseMessageChannel();

// The client side, used by ruvo-send: sends one request to the editor behind
// window and gives back its result. False with a clear reason when there is no
// editor, the socket is stale, or the editor refused.
bool SendChannelRequest(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result,
                        std::string* error);
