// ruvo-send HANDLE MESSAGE [WPARAM [LPARAM]]
//
// HANDLE is the editor's main window handle as HWND_RUVO gives it. MESSAGE is
// a number (decimal or 0x hex) or one of the names below; only those messages
// are delivered. Prints the window's result in decimal and exits 0; exits 1
// when the message could not be delivered, 2 for a malformed command line.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/message_channel.h"

namespace {

struct NamedMessage {
  const char* name;
  UINT number;
};

const NamedMessage kMessages[] = {
    {"WM_CUT", 0x300},          {"WM_COPY", 0x301},          {"WM_PASTE", 0x302},
    {"WM_CLEAR", 0x303},        {"WM_UNDO", 0x304},          {"VM_RESETVIEW", 1025},
    {"VM_SCROLLCARET", 1026},   {"VM_CARETFROMPOINT", 1027}, {"VM_FITSCROLL", 1028},
    {"VM_GOTOLINE", 1029},
};

int Usage(const char* problem) {
  std::fprintf(stderr, "ruvo-send: %s\n", problem);
  std::fprintf(stderr, "usage: ruvo-send HANDLE MESSAGE [WPARAM [LPARAM]]\n  MESSAGE:");
  for (const NamedMessage& message : kMessages) std::fprintf(stderr, " %s (%u)", message.name, message.number);
  std::fprintf(stderr, "\n");
  return 2;
}

// A whole decimal or 0x-hex number, optionally negative.
bool ParseNumber(const char* text, long long* value) {
  if (text[0] == '\0') return false;
  bool negative = text[0] == '-';
  const char* digits = negative ? text + 1 : text;
  int base = (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) ? 16 : 10;
  if (base == 16) digits += 2;
  if (digits[0] == '\0' || digits[0] == '-' || digits[0] == '+' || digits[0] == ' ') return false;
  errno = 0;
  char* end = nullptr;
  unsigned long long magnitude = std::strtoull(digits, &end, base);
  if (errno != 0 || *end != '\0' || magnitude > 0x7FFFFFFFFFFFFFFFull) return false;
  *value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
  return true;
}

bool ParseMessage(const char* text, UINT* message) {
  for (const NamedMessage& named : kMessages) {
    if (strcasecmp(text, named.name) == 0) {
      *message = named.number;
      return true;
    }
  }
  long long number = 0;
  if (!ParseNumber(text, &number) || number < 0 || number > 0xFFFFFFFFll) return false;
  *message = static_cast<UINT>(number);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 5) return Usage("expected a handle, a message and at most two parameters");
  long long handle = 0;
  if (!ParseNumber(argv[1], &handle) || handle == 0) return Usage("the handle must be a nonzero number");
  UINT message = 0;
  if (!ParseMessage(argv[2], &message)) return Usage("the message must be a number or a known name");
  if (!IsChannelMessage(message)) {
    std::fprintf(stderr, "ruvo-send: message %u is not one the editor accepts from other programs\n", message);
    return 2;
  }
  long long wParam = 0;
  long long lParam = 0;
  if (argc > 3 && !ParseNumber(argv[3], &wParam)) return Usage("WPARAM must be a number");
  if (argc > 4 && !ParseNumber(argv[4], &lParam)) return Usage("LPARAM must be a number");

  LRESULT result = 0;
  std::string error;
  HWND window = reinterpret_cast<HWND>(static_cast<intptr_t>(handle));
  if (!SendChannelRequest(window, message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam), &result,
                          &error)) {
    std::fprintf(stderr, "ruvo-send: %s\n", error.c_str());
    return 1;
  }
  std::printf("%lld\n", static_cast<long long>(result));
  return 0;
}
