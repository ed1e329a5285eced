/*
 * Cuts CP932 text to a byte limit by stepping over whole characters from the start.
 */
#include "platform/core/control_text.h"

#include <cstring>

#include "platform/core/cp932_convert.h"

size_t Cp932FitLength(std::string_view text, size_t limit) {
  size_t at = 0;
  while (at < text.size()) {
    size_t step = (IsCp932LeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size()) ? 2 : 1;
    if (at + step > limit) {
      break;
    }
    at += step;
  }
  return at;
}

size_t CopyCp932Text(std::string_view text, char* buffer, size_t size) {
  if (buffer == nullptr || size == 0) {
    return 0;
  }
  // One byte is held back for the NUL: size 4 leaves 3, so 82 A0 82 A2 becomes 82 A0.
  size_t length = Cp932FitLength(text, size - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return length;
}
