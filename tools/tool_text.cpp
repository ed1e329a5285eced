/*
 * Trims cut CP932 texts in place and fetches string-table messages for the tools code.
 */
#include "tools/tool_text.h"

#include <cstring>

#include "platform/cp932_bytes.h"
#include "shared/shell_handles.h"
#include "platform/win32.h"

void DropCutLeadByte(char* text) {
  // The walk starts at the front because a trail byte can have the value of a lead byte.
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

std::string ToolMessage(unsigned int stringId) {
  char text[324] = "";
  LoadStringA(appInstance, stringId, text, sizeof text);
  return text;
}
