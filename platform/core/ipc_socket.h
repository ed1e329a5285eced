// Helpers shared by the two ends of the message channel.
#pragma once

#include <sys/un.h>

#include <cstdint>
#include <string>

#include "platform/win32_types.h"

// No request or answer line is longer.
constexpr size_t kLongestChannelLine = 96;

// The handle in signed decimal, as HWND_RUVO carries it.
std::string ChannelHandleText(HWND window);
// The folder of the sockets, without making it.
std::string ChannelFolderName();
// A folder of this user's own, mode 0700, and no symbolic link.
bool CheckPrivateFolder(const std::string& folder, std::string* error);
bool MakeChannelAddress(const std::string& path, sockaddr_un* address, std::string* error);
void SetChannelTimeouts(int fd, int ms);
// One line up to its '\n' (not kept); false on a timeout, an early end or a
// line longer than any request or answer.
bool ReadChannelLine(int fd, std::string* line);
void WriteChannelText(int fd, const std::string& text);
bool ParseChannelSigned(const char* text, int64_t* value);
