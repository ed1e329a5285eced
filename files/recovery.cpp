#include "files/recovery.h"

#include <cstring>
#include <string>

#include "shared/shell_handles.h"
#include "document/document.h"
#include "files/document_load.h"
#include "files/document_state.h"
#include "files/file_identity.h"
#include "files/message_text.h"
#include "files/path_question.h"
#include "files/recovery_store.h"
#include "files/text_file.h"
#include "platform/file_system.h"
#include "platform/fs_names.h"
#include "resources/resource.h"
#include "shared/view_messages.h"

namespace {

constexpr UINT kTickMs = 1000;
// Written once typing has paused this long, or has gone on this long unwritten.
constexpr DWORD kQuietMs = 3000;
constexpr DWORD kLongestMs = 30000;

struct RecoveryClock {
  HWND timerWindow;  // the main window the timer runs on, null when it does not
  bool seen;  // changes holds what a tick saw
  bool pending;  // changes not yet in the recovery file
  bool written;  // this editor's recovery file exists
  uint64_t changes;  // the document's change count the last tick saw
  DWORD lastChange;
  DWORD pendingSince;
};

RecoveryClock recoveryClock;

uint64_t DocumentByteCount() {
  uint64_t count = 0;
  for (const LineNode* line = document.firstLine; line != nullptr; line = line->next) {
    count += line->byteLength;
    if (line->next != nullptr) count += 2;
  }
  return count;
}

// The bytes a save would write: the lines with CR LF between them.
bool WriteDocumentBytes(FILE* stream) {
  for (const LineNode* line = document.firstLine; line != nullptr; line = line->next) {
    if (line->byteLength != 0 && std::fwrite(line->text, 1, line->byteLength, stream) != line->byteLength) {
      return false;
    }
    if (line->next != nullptr && std::fwrite("\r\n", 1, 2, stream) != 2) return false;
  }
  return true;
}

void WriteRecoveryNow() {
  recoveryClock.pending = false;
  if (WriteOwnRecoveryFile(currentPath, RememberedFileIdentity(), DocumentByteCount(), WriteDocumentBytes)) {
    recoveryClock.written = true;
  }
}

bool RestoreRecovery(const LeftRecovery& left) {
  const std::string copy = OwnRestoreCopy();
  std::string cp932Copy;
  if (copy.empty() || !NativePathToCp932(copy.c_str(), &cp932Copy) || cp932Copy.size() >= DOCUMENT_PATH_SIZE ||
      !CopyRecoveredBytes(left, copy)) {
    return false;
  }
  ClearUndoLog();
  int read = ReadTextFile(cp932Copy.c_str());
  RemoveFile(copy.c_str());
  if (!read) {
    ResetToUnnamedDocument();
    return false;
  }
  NameDocumentByPath(left.path.c_str());
  readOnly = 0;
  modified = 1;
  // Nothing in the undo log leads back to what is on disk.
  undoLog.savedGroup = -1;
  RememberFileIdentity(left.identity);
  SendMessageA(viewWindow, VM_RESETVIEW, 0, 0);
  UpdateCaption();
  // The bytes are this editor's to keep safe now, before the old file goes.
  WriteRecoveryNow();
  return true;
}

}  // namespace

void StartRecoveryTimer() {
  if (recoveryClock.timerWindow == mainWindow || mainWindow == nullptr) return;
  if (SetTimer(mainWindow, RECOVERY_TIMER_ID, kTickMs, nullptr) == 0) return;
  recoveryClock.timerWindow = mainWindow;
  recoveryClock.seen = false;
}

void OnRecoveryTimer() {
  if (!modified) {
    DropRecovery();
    return;
  }
  DWORD now = GetTickCount();
  if (!recoveryClock.seen || documentChanges != recoveryClock.changes) {
    recoveryClock.seen = true;
    recoveryClock.changes = documentChanges;
    recoveryClock.lastChange = now;
    if (!recoveryClock.pending) {
      recoveryClock.pending = true;
      recoveryClock.pendingSince = now;
    }
  }
  if (recoveryClock.pending && (now - recoveryClock.lastChange >= kQuietMs || now - recoveryClock.pendingSince >= kLongestMs)) {
    WriteRecoveryNow();
  }
}

void DropRecovery() {
  if (recoveryClock.timerWindow != nullptr) KillTimer(recoveryClock.timerWindow, RECOVERY_TIMER_ID);
  bool written = recoveryClock.written;
  recoveryClock = RecoveryClock{};
  if (written) RemoveOwnRecoveryFile();
}

void OfferLeftRecoveries(HWND owner) {
  static bool offering;
  // Never over changes of this run; they are offered at the next start.
  if (offering || modified) return;
  offering = true;
  char untitled[SHORT_TEXT_SIZE];
  LoadStringA(appInstance, IDS_UNTITLED, untitled, sizeof untitled);
  for (const LeftRecovery& left : FindLeftRecoveries()) {
    const char* name = left.path.empty() ? untitled : left.path.c_str();
    if (ShowPathQuestion(owner, IDS_RECOVERY_OFFER, name, nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES) {
      RemoveFile(left.file.c_str());
      continue;
    }
    if (RestoreRecovery(left)) {
      RemoveFile(left.file.c_str());
      break;
    }
    // Kept for another try: the bytes are not lost for a failed read.
    std::string shown;
    if (!NativePathToCp932(left.file.c_str(), &shown)) shown = "recovery";
    ShowPathQuestion(owner, IDS_READ_FAILED, shown.c_str(), nullptr, MB_OK | MB_ICONERROR);
  }
  offering = false;
}
