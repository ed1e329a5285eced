// The per-user socket through which other programs of the same user reach the
// main window: `ruvo-send HANDLE MESSAGE [WPARAM [LPARAM]]` connects to the
// socket named by the handle, sends one request line and reads one answer line.
//
// Request: "<message> <wParam> <lParam>\n" in decimal (wParam unsigned, lParam
// signed). Answer: "ok <result>\n", or "refused <reason>\n".
#pragma once

#include <string>

#include "platform/win32_types.h"

// Only these reach the window: WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR, WM_UNDO and
// the view messages 1025-1029.
bool IsChannelMessage(UINT message);

// The folder of the sockets: $XDG_RUNTIME_DIR/ruvo, else /tmp/ruvo-<uid>; made
// mode 0700 when missing. False when it cannot be made or is not a folder of
// this user's own with no access for others.
bool ChannelFolder(std::string* folder, std::string* error);
// The socket's path for a window handle ("<folder>/<handle in signed decimal>").
bool ChannelPath(HWND window, std::string* path, std::string* error);

// Starts listening for window (removing the sockets of editors that no longer
// run) and watches the socket in the loop. False with a reason when it cannot.
bool OpenMessageChannel(HWND window, std::string* error);
// Stops listening and removes the socket; nothing when none is open.
void CloseMessageChannel();
// Accepts every connection waiting now and watches each for its request, which
// is read without blocking as it comes (at most 16 wait at once: the oldest goes
// first); the loop's handler.
void ServeMessageChannel();

// Parses one request line; false for anything malformed.
bool ParseChannelRequest(const std::string& line, UINT* message, WPARAM* wParam, LPARAM* lParam);

// The client side, used by ruvo-send: sends one request to the editor behind
// window and gives back its result. False with a clear reason when there is no
// editor, the socket is stale, or the editor refused.
bool SendChannelRequest(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result,
                        std::string* error);
