#include "tools/tool_text.h"

#include <cstring>

#include "platform/core/cp932_convert.h"

void DropCutLeadByte(char* text) {
  size_t at = 0;
  size_t length = std::strlen(text);
  while (at < length) {
    if (IsCp932LeadByte(static_cast<unsigned char>(text[at]))) {
      if (at + 1 == length) {
        text[at] = '\0';
        return;
      }
      at += 2;
    } else {
      ++at;
    }
  }
}

std::string ToolMessage(const char* utf8) { return Utf8ToCp932Lossy(utf8); }
