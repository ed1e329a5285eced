/*
 * Loads texts from the string table, puts a path into them and shows them in message boxes; a text
 * too long for its buffer is cut.
 */
#include "files/message_text.h"

#include <cstdio>

#include "shared/shell_handles.h"
#include "resources/resource.h"

void FormatStringWithPath(UINT formatId, const char* arg, char* text, size_t size) {
  if (text == nullptr || size == 0) return;
  char format[MESSAGE_FORMAT_SIZE];
  LoadStringA(appInstance, formatId, format, sizeof format);
  // The format comes from our own string table and holds exactly one %s.
  int written = std::snprintf(text, size, format, arg != nullptr ? arg : "");
  if (written < 0) text[0] = '\0';
}

int ShowLifecycleMessage(HWND owner, const char* text, UINT type) {
  return MessageBoxA(owner, text, "ruvo", type);
}

int ShowPathMessage(HWND owner, UINT formatId, const char* path, UINT type) {
  // A 63-byte format whose %s becomes a 259-byte path makes 320 bytes, which fit with the NUL.
  char text[MESSAGE_TEXT_SIZE];
  FormatStringWithPath(formatId, path, text, sizeof text);
  return ShowLifecycleMessage(owner, text, type);
}

// The returned buffer is static: each call refills it, and the caller must not free it.
const char* NameNotCp932Text() {
  static char text[MESSAGE_TEXT_SIZE];
  LoadStringA(appInstance, IDS_NAME_NOT_CP932, text, sizeof text);
  return text;
}
