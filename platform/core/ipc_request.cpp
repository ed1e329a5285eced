// What may travel over the message channel, and where its sockets live.
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/core/ipc_channel.h"
#include "platform/core/ipc_socket.h"
#include "platform/win32_window.h"

namespace {

// strtoull would skip leading blanks and take a sign, turning "-1" into a huge number, so the
// first character must be a digit.
bool ParseUnsigned(const char* text, uint64_t* value) {
  if (*text < '0' || *text > '9') return false;
  errno = 0;
  char* end = nullptr;
  unsigned long long number = std::strtoull(text, &end, 10);
  if (errno != 0 || *end != '\0') return false;
  *value = number;
  return true;
}

}  // namespace

// Both ranges include their ends: 1025 and 1029 pass, 1030 does not.
bool IsChannelMessage(UINT message) {
  return (message >= WM_CUT && message <= WM_UNDO) || (message >= 1025 && message <= 1029);
}

bool ChannelFolder(std::string* folder, std::string* error) {
  *folder = ChannelFolderName();
  // A folder that is already there is no failure here; the check below decides whether it can be
  // used.
  if (mkdir(folder->c_str(), 0700) != 0 && errno != EEXIST) {
    *error = "cannot make " + *folder + ": " + std::strerror(errno);
    return false;
  }
  return CheckPrivateFolder(*folder, error);
}

// Makes the folder as a side effect, unlike the sending end, which builds the same path from
// ChannelFolderName.
bool ChannelPath(HWND window, std::string* path, std::string* error) {
  std::string folder;
  if (!ChannelFolder(&folder, error)) return false;
  *path = folder + "/" + ChannelHandleText(window);
  return true;
}

// Needs exactly three fields with blanks between them, and writes the outputs only after all three
// have parsed.
bool ParseChannelRequest(const std::string& line, UINT* message, WPARAM* wParam, LPARAM* lParam) {
  char fields[3][32];
  int count = 0;
  size_t at = 0;
  while (at < line.size()) {
    if (line[at] == ' ') {
      ++at;
      continue;
    }
    size_t end = line.find(' ', at);
    if (end == std::string::npos) end = line.size();
    // Tested before the copy: a fourth field has no slot, and a field may have at most 31
    // characters so that its '\0' fits. A 64-bit number needs no more than 20.
    if (count == 3 || end - at >= sizeof fields[0]) return false;
    std::memcpy(fields[count], line.data() + at, end - at);
    fields[count][end - at] = '\0';
    ++count;
    at = end;
  }
  uint64_t number = 0;
  uint64_t first = 0;
  int64_t last = 0;
  if (count != 3 || !ParseUnsigned(fields[0], &number) || number > 0xFFFFFFFFu ||
      !ParseUnsigned(fields[1], &first) || first > UINTPTR_MAX || !ParseChannelSigned(fields[2], &last)) {
    return false;
  }
  *message = static_cast<UINT>(number);
  *wParam = static_cast<WPARAM>(first);
  *lParam = static_cast<LPARAM>(last);
  return true;
}
