// New, Open, Save and Save As.
#include "files/lifecycle.h"

#include <cstring>

#include "shared/shell_handles.h"
#include "document/document.h"
#include "files/document_load.h"
#include "files/document_state.h"
#include "files/file_identity.h"
#include "files/message_text.h"
#include "files/path_question.h"
#include "files/recovery.h"
#include "files/save_failure.h"
#include "files/non_regular_file.h"
#include "files/text_file.h"
#include "resources/resource.h"
#include "files/recent_files.h"
#include "platform/desktop_recent.h"

namespace {

// The question in front of every flow that discards the document: false when the
// flow must stop.
bool MayDiscard(HWND owner) {
  return !modified || AskToSave(owner, currentPath) != IDCANCEL;
}

void AfterSave() {
  MarkDocumentSaved();
  NoteDesktopRecentFile(currentPath);
  RememberFileIdentity(IdentityOfFile(currentPath));
  DropRecovery();
}

// The file on disk as another program left it when the user declined to read it
// again: not offered a second time.
FileIdentity declinedReload;
bool offeringReload;

}  // namespace

int NewDocument(HWND owner) {
  if (!MayDiscard(owner)) return 0;
  ResetToUnnamedDocument();
  return 0;
}

int OpenDocument(HWND owner) {
  if (!MayDiscard(owner)) return 0;
  // Chosen into copies, so that a refused choice leaves the document as it is.
  char path[DOCUMENT_PATH_SIZE];
  char title[DOCUMENT_PATH_SIZE];
  std::memcpy(path, currentPath, sizeof path);
  std::memcpy(title, currentTitle, sizeof title);
  int chosen = ChooseFileToOpen(owner, path, title);
  if (chosen == 0 || RefuseSpecialFile(owner, path, MB_ICONERROR)) return 0;
  modified = 0;
  SetDocumentName(path, title);
  ClearUndoLog();
  LoadCurrentPath(owner, chosen == 2, 0, MB_ICONERROR);
  return 0;
}

int SaveDocument(HWND owner) {
  if (!modified) {
    MessageBeep(MB_OK);
    return 0;
  }
  if (currentPath[0] == '\0') return SaveDocumentAs(owner);
  if (DocumentFileChanged() &&
      ShowPathQuestion(owner, IDS_CHANGED_BEFORE_SAVE, currentPath, nullptr,
                       MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES) {
    return 0;
  }
  if (!WriteTextFile(currentPath)) {
    ShowSaveFailure(owner, currentPath);
    return 0;
  }
  AfterSave();
  return 1;
}

int SaveDocumentAs(HWND owner) {
  // Chosen into copies, so that a cancelled dialog leaves the name as it is.
  char path[DOCUMENT_PATH_SIZE];
  char title[DOCUMENT_PATH_SIZE];
  std::memcpy(path, currentPath, sizeof path);
  std::memcpy(title, currentTitle, sizeof title);
  if (!ChooseFileToSave(owner, path, title)) return 0;
  SetDocumentName(path, title);
  if (!WriteTextFile(currentPath)) {
    ShowSaveFailure(owner, currentPath);
    return 0;
  }
  readOnly = 0;
  AfterSave();
  AddRecentFile(currentPath);
  return 1;
}

void OfferReloadIfChanged(HWND owner) {
  if (offeringReload || modified || !DocumentFileChanged()) return;
  FileIdentity now = IdentityOfFile(currentPath);
  if (SameFileState(now, declinedReload)) return;
  // Closing the question activates the window again.
  offeringReload = true;
  int answer = ShowPathQuestion(owner, IDS_CHANGED_OFFER_RELOAD, currentPath, nullptr, MB_YESNO | MB_ICONQUESTION);
  offeringReload = false;
  if (answer != IDYES || modified) {
    declinedReload = now;
    return;
  }
  ClearUndoLog();
  LoadCurrentPath(owner, readOnly, 0, MB_ICONERROR);
}
