/*
 * Fills the document from the file that currentPath names, or leaves a blank unnamed document when
 * the read fails. A caller names the document first, for instance with NameDocumentByPath, and
 * then calls LoadCurrentPath, which reads the text, lets AfterDocumentRead judge its encoding and
 * resets the view. These steps share currentPath and readOnly, so the name has to be in place
 * before the read starts. Names bound for a failure message pass through NameForMessage, which
 * fits them to a fixed buffer.
 */
#include "files/document_load.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "shared/shell_handles.h"
#include "document/document.h"
#include "files/document_state.h"
#include "files/encoding_guess.h"
#include "files/file_identity.h"
#include "files/message_text.h"
#include "files/path_question.h"
#include "files/recovery.h"
#include "files/text_file.h"
#include "resources/resource.h"
#include "files/recent_files.h"
#include "shared/view_messages.h"
#include "platform/desktop_recent.h"

// A path without separators comes back whole, and one that ends in a separator gives an empty
// string. C:\a/b.txt gives b.txt, since both kinds may be mixed.
const char* FileNamePart(const char* path) {
  const char* part = path;
  for (const char* p = path; *p != '\0'; p = CharNextA(p)) {
    if (*p == '/' || *p == '\\') part = p + 1;
  }
  return part;
}

void NameDocumentByPath(const char* path) {
  char title[DOCUMENT_PATH_SIZE] = "";
  // GetFileTitleA returns 0 on success, so any other result, or an empty title, falls back to the
  // part after the last separator. An empty path keeps the empty title, which the caption shows as
  // untitled.
  if (path[0] != '\0' && (GetFileTitleA(path, title, sizeof title) != 0 || title[0] == '\0')) {
    std::snprintf(title, sizeof title, "%s", FileNamePart(path));
  }
  SetDocumentName(path, title);
}

// The view is told last, once text, name and flags are all reset, so that it redraws from the
// final state.
void ResetToUnnamedDocument() {
  ClearUndoLog();
  ResetDocument();
  ResetDocumentState();
  RememberFileIdentity(FileIdentity{});
  DropRecovery();
  SendMessageA(viewWindow, VM_RESETVIEW, 0, 0);
}

void NameForMessage(const char* name, size_t nameLength, char* shown, size_t size) {
  if (size == 0) return;
  if (nameLength < size) {
    std::memcpy(shown, name, nameLength);
    shown[nameLength] = '\0';
    return;
  }
  const char ellipsis[] = "...";
  // The terminator counts in sizeof ellipsis, which is 4: a 260-byte buffer leaves room for 256
  // bytes of name.
  size_t room = size > sizeof ellipsis ? size - sizeof ellipsis : 0;
  size_t cut = 0;
  while (cut < room && name[cut] != '\0') {
    size_t step = IsDBCSLeadByte(static_cast<BYTE>(name[cut])) && name[cut + 1] != '\0' ? 2 : 1;
    // A two-byte character that would straddle the limit is left out whole: at cut 255 with room
    // 256 the name stops at 255 bytes.
    if (cut + step > room) break;
    cut += step;
  }
  std::memcpy(shown, name, cut);
  // A buffer of 4 bytes or fewer gets only the dots that fit, and the last byte is then
  // overwritten by the terminator.
  std::memcpy(shown + cut, ellipsis, size - cut >= sizeof ellipsis ? sizeof ellipsis : size - cut);
  shown[size - 1] = '\0';
}

namespace {

void ShowReadFailure(HWND owner, const char* name, size_t nameLength, int recentNote, UINT icon) {
  char shown[DOCUMENT_PATH_SIZE];
  NameForMessage(name, nameLength, shown, sizeof shown);
  char text[MESSAGE_TEXT_SIZE];
  FormatStringWithPath(IDS_READ_FAILED, shown, text, sizeof text);
  if (recentNote) {
    char note[MESSAGE_FORMAT_SIZE];
    LoadStringA(appInstance, IDS_RECENT_REMOVED, note, sizeof note);
    size_t used = std::strlen(text);
    std::strncat(text, note, sizeof text - used - 1);
  }
  ShowLifecycleMessage(owner, text, icon);
}

}  // namespace

void ReportUnopenableName(HWND owner, const char* name, size_t nameLength, int recentNote, UINT icon) {
  ShowReadFailure(owner, name, nameLength, recentNote, icon);
}

namespace {

// Enough of the start of a file to tell its encoding.
constexpr size_t kEncodingSample = 64 * 1024;

// The document's first bytes as read, with LF for every line end.
TextEncodingGuess GuessDocumentEncoding() {
  std::string sample;
  bool cut = false;
  for (const LineNode* line = document.firstLine; line != nullptr; line = line->next) {
    // Cannot wrap below zero, because the loop ends as soon as the sample reaches the limit. With
    // 65530 bytes gathered, room is 6, and a 10-byte line gives its first 6 and sets cut.
    size_t room = kEncodingSample - sample.size();
    if (line->byteLength > room) {
      sample.append(line->text, room);
      cut = true;
      break;
    }
    sample.append(line->text, line->byteLength);
    if (line->next != nullptr) sample += '\n';
    if (sample.size() >= kEncodingSample) {
      cut = line->next != nullptr;
      break;
    }
  }
  return GuessTextEncoding(reinterpret_cast<const unsigned char*>(sample.data()), sample.size(), cut);
}

}  // namespace

void AfterDocumentRead(HWND owner, const FileIdentity& before) {
  RememberFileIdentity(before);
  DropRecovery();
  // Editing another encoding as Shift-JIS would corrupt it: look, but do not touch.
  TextEncodingGuess guess = GuessDocumentEncoding();
  if (guess == ENCODING_SHIFT_JIS) return;
  readOnly = 1;
  // The view lets go of the old lines before the note's loop can paint it.
  SendMessageA(viewWindow, VM_RESETVIEW, 0, 0);
  ShowPathQuestion(owner, IDS_NOT_SHIFT_JIS, currentPath, EncodingName(guess), MB_OK | MB_ICONINFORMATION);
}

int LoadCurrentPath(HWND owner, int openReadOnly, int recentNote, UINT icon) {
  // Taken before the read: a change while reading is then noticed later.
  FileIdentity before = IdentityOfFile(currentPath);
  if (ReadTextFile(currentPath)) {
    readOnly = openReadOnly ? 1 : 0;
    AfterDocumentRead(owner, before);
    // For Shift-JIS text this is the only view reset, as AfterDocumentRead returns before sending
    // its own.
    SendMessageA(viewWindow, VM_RESETVIEW, 0, 0);
    AddRecentFile(currentPath);
    NoteDesktopRecentFile(currentPath);
    return 1;
  }
  // The lines the read left behind are not shown, not even while the message is up.
  char failedPath[DOCUMENT_PATH_SIZE];
  // The reset below empties currentPath, so the message needs its own copy of the name.
  std::memcpy(failedPath, currentPath, sizeof failedPath);
  failedPath[sizeof failedPath - 1] = '\0';
  ResetToUnnamedDocument();
  ShowReadFailure(owner, failedPath, std::strlen(failedPath), recentNote, icon);
  return 0;
}
