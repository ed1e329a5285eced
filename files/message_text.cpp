#include "files/message_text.h"

#include <cstdio>

#include "app/shell.h"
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
  char text[MESSAGE_TEXT_SIZE];
  FormatStringWithPath(formatId, path, text, sizeof text);
  return ShowLifecycleMessage(owner, text, type);
}

const char* NameNotCp932Text() {
  static char text[MESSAGE_TEXT_SIZE];
#ifdef IDS_NAME_NOT_CP932
  if (LoadStringA(appInstance, IDS_NAME_NOT_CP932, text, sizeof text) > 0) return text;
#endif
  // "The file name has characters Shift-JIS cannot express, so it cannot be opened."
  static const char fallback[] =
      "\x83\x74\x83\x40\x83\x43\x83\x8b\x96\xbc\x82\xc9 Shift-JIS \x82\xc5\x95\x5c\x82\xb9\x82\xc8"
      "\x82\xa2\x95\xb6\x8e\x9a\x82\xaa\x82\xa0\x82\xe9\x82\xbd\x82\xdf\x81\x41\x8a\x4a\x82\xad\x82"
      "\xb1\x82\xc6\x82\xaa\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x81\x42";
  std::snprintf(text, sizeof text, "%s", fallback);
  return text;
}
