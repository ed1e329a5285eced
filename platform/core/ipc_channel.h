// The message channel's wire form and the server's parts; what the other folders
// call is declared in platform/message_channel.h.
//
// Request: "<message> <wParam> <lParam>\n" in decimal (wParam unsigned, lParam
// signed). Answer: "ok <result>\n", or "refused <reason>\n".
#pragma once

#include <string>

#include "platform/message_channel.h"
#include "platform/win32_types.h"

// The folder of the sockets: $XDG_RUNTIME_DIR/ruvo, else /tmp/ruvo-<uid>; made
// mode 0700 when missing. False when it cannot be made or is not a folder of
// this user's own with no access for others.
bool ChannelFolder(std::string* folder, std::string* error);
// The socket's path for a window handle ("<folder>/<handle in signed decimal>").
bool ChannelPath(HWND window, std::string* path, std::string* error);

// Accepts every connection waiting now and watches each for its request, which
// is read without blocking as it comes (at most 16 wait at once: the oldest goes
// first); the loop's handler.
void ServeMessageChannel();

// Parses one request line; false for anything malformed.
bool ParseChannelRequest(const std::string& line, UINT* message, WPARAM* wParam, LPARAM* lParam);

