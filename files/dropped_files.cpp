// Opening a file dropped on the main window.
#include <cstring>

#include "shared/shell_handles.h"
#include "document/document.h"
#include "files/document_load.h"
#include "files/document_state.h"
#include "files/lifecycle.h"
#include "files/message_text.h"
#include "files/non_regular_file.h"
#include "resources/resource.h"

namespace {

const UINT kCountQuery = 0xFFFFFFFF;

// Releases the drop's memory, so drop must not be used afterwards. Each return of
// OpenDroppedDocument goes through here once.
int FinishDrop(HDROP drop) {
  DragFinish(drop);
  return 0;
}

}  // namespace

int OpenDroppedDocument(HWND owner, HDROP drop) {
  // An unmodified document skips the question. Answering no goes on, but the changes are discarded
  // only once the dropped name has passed the checks below.
  if (modified && AskToSave(owner, currentPath) == IDCANCEL) return FinishDrop(drop);

  UINT count = DragQueryFileA(drop, kCountQuery, nullptr, 0);
  UINT unrepresentable = DragQueryUnrepresentableCount(drop);
  if (count == 0 && unrepresentable == 1) {
    ShowLifecycleMessage(owner, NameNotCp932Text(), MB_ICONWARNING);
    return FinishDrop(drop);
  }
  // One nameable file plus one unrepresentable name makes 2 and is refused, as is an empty drop.
  if (count + unrepresentable != 1) {
    char text[MESSAGE_TEXT_SIZE];
    LoadStringA(appInstance, IDS_DROP_MANY, text, sizeof text);
    ShowLifecycleMessage(owner, text, MB_ICONWARNING);
    return FinishDrop(drop);
  }

  UINT nameLength = DragQueryFileA(drop, 0, nullptr, 0);
  // The length excludes the terminator, so 259 bytes is the longest name that fits.
  if (nameLength == 0 || nameLength >= DOCUMENT_PATH_SIZE) {
    // Nothing was read: the document stays as it is.
    char name[DOCUMENT_PATH_SIZE];
    DragQueryFileA(drop, 0, name, sizeof name);
    ReportUnopenableName(owner, name, nameLength, 0, MB_ICONERROR);
    return FinishDrop(drop);
  }
  char name[DOCUMENT_PATH_SIZE];
  DragQueryFileA(drop, 0, name, sizeof name);
  if (RefuseSpecialFile(owner, name, MB_ICONERROR)) return FinishDrop(drop);
  // Cleared before naming, because naming rebuilds the caption and would otherwise show the old
  // mark and start the recovery timer.
  modified = 0;
  NameDocumentByPath(name);
  int shiftDown = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  ClearUndoLog();
  LoadCurrentPath(owner, shiftDown, 0, MB_ICONERROR);
  return FinishDrop(drop);
}
