#include "files/path_question.h"

#include <cstdio>

#include "shared/shell_handles.h"
#include "files/message_text.h"

namespace {

constexpr size_t kFormatSize = 256;
// A path of 259 bytes, a second text and the format.
constexpr size_t kTextSize = 260 + 260 + kFormatSize;

}  // namespace

int ShowPathQuestion(HWND owner, UINT formatId, const char* path, const char* second, UINT type) {
  char format[kFormatSize];
  LoadStringA(appInstance, formatId, format, sizeof format);
  char text[kTextSize];
  // The format is our own and holds one or two %s.
  if (std::snprintf(text, sizeof text, format, path != nullptr ? path : "", second != nullptr ? second : "") <
      0) {
    text[0] = '\0';
  }
  return ShowLifecycleMessage(owner, text, type);
}
