// The one file-dialog record shared by Open and Save As, so what the dialog
// writes back (the filter chosen last) carries over to the next use.
#include <cstring>

#include "shared/shell_handles.h"
#include "files/document_state.h"
#include "files/lifecycle.h"
#include "files/message_text.h"
#include "resources/resource.h"

namespace {

const size_t kFilterBufferSize = 96;

OPENFILENAMEA fileDialog;
char filterBuffer[kFilterBufferSize];

// Appends "description\0pattern\0" from a "description|pattern" string; the
// separator is looked for character by character, since 0x7C is also a trail byte.
size_t AddFilter(UINT id, size_t used) {
  char text[SHORT_TEXT_SIZE];
  LoadStringA(appInstance, id, text, sizeof text);
  const char* bar = text;
  while (*bar != '\0' && *bar != '|') bar = CharNextA(bar);
  size_t descriptionLength = static_cast<size_t>(bar - text);
  const char* pattern = *bar == '|' ? bar + 1 : bar;
  size_t patternLength = std::strlen(pattern);
  // Keep room for the final extra NUL of the zeroed buffer.
  if (used + descriptionLength + 1 + patternLength + 1 >= kFilterBufferSize) return used;
  std::memcpy(filterBuffer + used, text, descriptionLength);
  used += descriptionLength + 1;
  std::memcpy(filterBuffer + used, pattern, patternLength);
  used += patternLength + 1;
  return used;
}

void PrepareRecord(HWND owner, char* pathBuffer, char* titleBuffer, DWORD flags) {
  fileDialog.hwndOwner = owner;
  fileDialog.lpstrFile = pathBuffer;
  fileDialog.nMaxFile = DOCUMENT_PATH_SIZE;
  fileDialog.lpstrFileTitle = titleBuffer;
  fileDialog.nMaxFileTitle = DOCUMENT_PATH_SIZE;
  fileDialog.Flags = flags;
}

}  // namespace

void SetupFileDialogs(HWND owner) {
  std::memset(filterBuffer, 0, sizeof filterBuffer);
  size_t used = AddFilter(IDS_FILTER_TEXT, 0);
  AddFilter(IDS_FILTER_ALL, used);

  std::memset(&fileDialog, 0, sizeof fileDialog);
  fileDialog.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
  fileDialog.hwndOwner = owner;
  fileDialog.lpstrFilter = filterBuffer;
  fileDialog.nFilterIndex = 0;
  // The name buffers are the caller's, given at each use.
  fileDialog.lpstrDefExt = "txt";
}

int ChooseFileToOpen(HWND owner, char* pathBuffer, char* titleBuffer) {
  PrepareRecord(owner, pathBuffer, titleBuffer, OFN_FILEMUSTEXIST);
  if (!GetOpenFileNameA(&fileDialog)) return 0;
  return (fileDialog.Flags & OFN_READONLY) ? 2 : 1;
}

int ChooseFileToSave(HWND owner, char* pathBuffer, char* titleBuffer) {
  PrepareRecord(owner, pathBuffer, titleBuffer, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY);
  return GetSaveFileNameA(&fileDialog) ? 1 : 0;
}
