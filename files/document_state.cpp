/*
 * Holds the open document's name and flags and turns them into the main window's caption. The
 * functions that mark or name the document change the globals and then call UpdateCaption, which
 * also starts the recovery timer while modified is set. ResetDocumentState is the exception: it
 * leaves the caption stale until something else rebuilds it. AskToSave changes no state itself but
 * hands the save to the owner window.
 */
#include "files/document_state.h"

#include <algorithm>
#include <cstring>

#include "shared/shell_handles.h"
#include "document/undo_log.h"
#include "files/message_text.h"
#include "files/recovery.h"
#include "resources/resource.h"
#include "shared/options.h"

char currentPath[DOCUMENT_PATH_SIZE];
char currentTitle[DOCUMENT_PATH_SIZE];
int modified;
int readOnly;

namespace {

void AppendText(char* caption, size_t size, const char* text) {
  size_t used = std::strlen(caption);
  // A full buffer is left alone, which also keeps the unsigned subtraction below from wrapping.
  if (used + 1 >= size) return;
  std::strncat(caption, text, size - used - 1);
}

void AppendString(char* caption, size_t size, UINT id) {
  char text[SHORT_TEXT_SIZE];
  LoadStringA(appInstance, id, text, sizeof text);
  AppendText(caption, size, text);
}

}  // namespace

void UpdateCaption() {
  // The longest name, both marks, " - " and the program name.
  char caption[DOCUMENT_PATH_SIZE + 4 * SHORT_TEXT_SIZE];
  caption[0] = '\0';
  // The title decides whether the document counts as untitled, even when the full path is the one
  // to be shown.
  if (currentTitle[0] == '\0') {
    AppendString(caption, sizeof caption, IDS_UNTITLED);
  } else {
    AppendText(caption, sizeof caption, settings.fullPathName ? currentPath : currentTitle);
  }
  if (readOnly) AppendString(caption, sizeof caption, IDS_READONLY_MARK);
  if (modified) AppendString(caption, sizeof caption, IDS_MODIFIED_MARK);
  AppendText(caption, sizeof caption, " - ");
  AppendString(caption, sizeof caption, IDS_PROGRAM_NAME);
  SetWindowTextA(mainWindow, caption);
  // Every change of the modified flag ends here: the recovery clock starts with it.
  if (modified) StartRecoveryTimer();
}

void MarkDocumentModified() {
  // Further edits stop here, so the caption is built once per run of changes and not at each
  // keystroke.
  if (modified) return;
  modified = 1;
  UpdateCaption();
}

void ModifiedFromSavedPoint() {
  // Undoing back to the saved text clears the flag again, and redoing past it sets it.
  modified = IsAtSavedPoint() ? 0 : 1;
  UpdateCaption();
}

void MarkDocumentSaved() {
  modified = 0;
  UpdateCaption();
  MarkSaved();
}

void SetDocumentName(const char* path, const char* title) {
  // Either may be one of the globals themselves.
  std::memmove(currentPath, path, std::min(std::strlen(path), sizeof currentPath - 1) + 1);
  currentPath[sizeof currentPath - 1] = '\0';
  std::memmove(currentTitle, title, std::min(std::strlen(title), sizeof currentTitle - 1) + 1);
  currentTitle[sizeof currentTitle - 1] = '\0';
  UpdateCaption();
}

void ResetDocumentState() {
  currentPath[0] = '\0';
  currentTitle[0] = '\0';
  modified = 0;
  readOnly = 0;
}

int AskToSave(HWND owner, const char* path) {
  char untitled[SHORT_TEXT_SIZE];
  const char* name = path;
  if (name == nullptr || name[0] == '\0') {
    LoadStringA(appInstance, IDS_UNTITLED, untitled, sizeof untitled);
    name = untitled;
  }
  int answer = ShowPathMessage(owner, IDS_ASK_SAVE, name, MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer == IDYES) {
    // SendMessageA waits for the save to finish, and a zero result means nothing was saved.
    // Answering IDCANCEL then keeps the caller from discarding the changes.
    if (SendMessageA(owner, WM_COMMAND, IDM_FILE_SAVE, 0) == 0) return IDCANCEL;
    return IDYES;
  }
  if (answer == IDNO) return IDNO;
  // Closing the box, or a box that could not be shown, counts as cancel.
  return IDCANCEL;
}
