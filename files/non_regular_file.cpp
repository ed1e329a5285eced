/*
 * Tells the user about a special file and returns 1, so that Open and the recent list stop before
 * they touch the document; a null path gives 0.
 */
#include "files/non_regular_file.h"

#include <cstring>

#include "files/document_load.h"
#include "files/document_state.h"
#include "files/message_text.h"
#include "files/text_file.h"
#include "resources/resource.h"

int RefuseSpecialFile(HWND owner, const char* path, UINT icon) {
  if (path == nullptr || !IsSpecialFile(path)) return 0;
  char shown[DOCUMENT_PATH_SIZE];
  NameForMessage(path, std::strlen(path), shown, sizeof shown);
  ShowPathMessage(owner, IDS_NOT_A_FILE, shown, icon);
  return 1;
}
