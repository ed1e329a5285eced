/*
 * Reports a failed save, adding where the old content's copy lies when the last WriteTextFile left
 * one.
 */
#include "files/save_failure.h"

#include <string>

#include "shared/shell_handles.h"
#include "files/message_text.h"
#include "files/text_file.h"
#include "resources/resource.h"

void ShowSaveFailure(HWND owner, const char* path) {
  // Points into a string that the next WriteTextFile clears.
  const char* copy = UnrestoredSaveCopy();
  if (copy == nullptr) {
    ShowPathMessage(owner, IDS_SAVE_FAILED, path, MB_ICONERROR);
    return;
  }
  char failed[MESSAGE_TEXT_SIZE];
  FormatStringWithPath(IDS_SAVE_FAILED, path, failed, sizeof failed);
  char format[MESSAGE_FORMAT_SIZE];
  LoadStringA(appInstance, IDS_SAVE_COPY_KEPT, format, sizeof format);
  // The copy's path is not bounded like a document path; the text is built whole.
  std::string text = failed;
  text += '\n';
  std::string kept = format;
  size_t at = kept.find("%s");
  // Replacing instead of formatting keeps a percent sign in the path literal; without %s the text
  // stays unchanged.
  if (at != std::string::npos) kept.replace(at, 2, copy);
  text += kept;
  ShowLifecycleMessage(owner, text.c_str(), MB_ICONERROR);
}
