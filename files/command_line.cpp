// The command line: at most one file name, quoted or not, and the options /R
// (read-only) and /J<number> (caret to that line).
#include <climits>
#include <cstring>

#include "files/long_path.h"
#include "shared/shell_handles.h"
#include "document/document.h"
#include "files/document_load.h"
#include "files/document_state.h"
#include "files/lifecycle.h"
#include "files/non_regular_file.h"
#include "files/text_file.h"
#include "resources/resource.h"
#include "files/recent_files.h"
#include "shared/view_messages.h"
#include "platform/desktop_recent.h"

namespace {

const int kNumberBufferSize = 16;

enum class ScanState { kIdle, kOption, kName, kQuoted, kJump };

struct CommandLineScan {
  const char* nameFirst = nullptr;  // null: no name
  const char* nameLast = nullptr;   // null: the name runs to the end
  const char* numberFirst = nullptr;  // null: no /J
  const char* numberLast = nullptr;   // null: the number runs to the end
  bool readOnly = false;
};

bool IsLetter(char byte, char upper) { return byte == upper || byte == upper + ('a' - 'A'); }

bool IsOptionLetter(char byte) { return IsLetter(byte, 'R') || IsLetter(byte, 'J'); }

// Paths here start with '/', the character that also introduces options. A '/'
// introduces options only at the start of a blank-separated word that holds no
// other '/', or whose every '/' is followed by an option letter ("/r/j20"); any
// other '/' belongs to a file name. Neither ' ' nor '/' is ever a trail byte.
bool StartsOptions(const char* line, const char* slash) {
  if (slash != line && slash[-1] != ' ') return false;
  int slashes = 0;
  bool allOptions = true;
  for (const char* p = slash; *p != '\0' && *p != ' '; p++) {
    if (*p != '/') continue;
    slashes++;
    if (!IsOptionLetter(p[1])) allOptions = false;
  }
  return slashes == 1 || allOptions;
}

CommandLineScan ScanCommandLine(const char* line) {
  CommandLineScan scan;
  ScanState state = ScanState::kIdle;
  const char* p = line;
  while (*p != '\0') {
    bool lead = IsDBCSLeadByte(static_cast<BYTE>(*p));
    // A lead byte right before the end is one character with the end.
    int step = lead && p[1] != '\0' ? 2 : 1;
    char byte = *p;
    switch (state) {
      case ScanState::kIdle:
        if (!lead && byte == ' ') {
        } else if (!lead && byte == '"') {
          if (scan.nameFirst == nullptr) {
            scan.nameFirst = p + 1;
            state = ScanState::kQuoted;
          }
        } else if (!lead && byte == '/' && StartsOptions(line, p)) {
          state = ScanState::kOption;
        } else if (scan.nameFirst == nullptr) {
          scan.nameFirst = p;
          state = ScanState::kName;
        }
        break;
      case ScanState::kOption:
        if (lead) {
          if (scan.nameFirst == nullptr) {
            scan.nameFirst = p;
            state = ScanState::kName;
          }
        } else if (byte == ' ') {
          state = ScanState::kIdle;
        } else if (IsLetter(byte, 'J')) {
          if (scan.numberFirst == nullptr) {
            scan.numberFirst = p + 1;
            state = ScanState::kJump;
          }
        } else if (IsLetter(byte, 'R')) {
          scan.readOnly = true;
        }
        break;
      case ScanState::kName:
        if (!lead && byte == '/' && StartsOptions(line, p)) {
          scan.nameLast = p - 1;
          state = ScanState::kOption;
        }
        break;
      case ScanState::kQuoted:
        if (!lead && byte == '"') {
          scan.nameLast = p - 1;
          state = ScanState::kIdle;
        }
        break;
      case ScanState::kJump:
        if (lead) {
          if (scan.nameFirst == nullptr) {
            scan.nameFirst = p;
            state = ScanState::kName;
          }
        } else if (byte == ' ') {
          scan.numberLast = p - 1;
          state = ScanState::kIdle;
        } else if (byte == '/') {
          scan.numberLast = p - 1;
          state = ScanState::kOption;
        }
        break;
    }
    p += step;
  }
  // A name or number still open runs to the last byte; both imply one was scanned.
  if (scan.nameFirst != nullptr && scan.nameLast == nullptr) scan.nameLast = p - 1;
  if (scan.numberFirst != nullptr && scan.numberLast == nullptr) scan.numberLast = p - 1;
  return scan;
}

size_t SpanLength(const char* first, const char* last) {
  return last < first ? 0 : static_cast<size_t>(last - first) + 1;
}

// Names the document by the absolute, long form of given; false when it cannot
// be had whole.
bool NameByAbsolutePath(const char (&given)[DOCUMENT_PATH_SIZE]) {
  char work[DOCUMENT_PATH_SIZE];
  DWORD longLength = LongPathName(given, work, sizeof work);
  if (longLength >= sizeof work) return false;
  if (longLength == 0) std::memcpy(work, given, sizeof work);
  char* filePart = nullptr;
  char full[DOCUMENT_PATH_SIZE];
  DWORD fullLength = GetFullPathNameA(work, sizeof full, full, &filePart);
  if (fullLength == 0 || fullLength >= sizeof full) return false;
  SetDocumentName(full, filePart != nullptr ? filePart : "");
  return true;
}

void OpenFailed(HWND mainWindow, const char* name, size_t nameLength) {
  char shown[DOCUMENT_PATH_SIZE];
  NameForMessage(name, nameLength, shown, sizeof shown);
  ResetToUnnamedDocument();
  ReportUnopenableName(mainWindow, shown, std::strlen(shown), 0, MB_ICONERROR);
}

}  // namespace

int CopySpan(const char* first, const char* last, char* buffer, int size) {
  if (first == nullptr || last == nullptr || buffer == nullptr || size < 1) return 0;
  size_t count = SpanLength(first, last);
  if (count > static_cast<size_t>(size - 1)) count = static_cast<size_t>(size - 1);
  std::memcpy(buffer, first, count);
  buffer[count] = '\0';
  return 1;
}

int ParseLineNumber(const char* first, const char* last) {
  char digits[kNumberBufferSize];
  if (!CopySpan(first, last, digits, sizeof digits)) return 0;
  // More digits than an int holds: the last line, once the view clamps it.
  long long number = 0;
  for (const char* p = digits; *p >= '0' && *p <= '9'; p++) {
    number = number * 10 + (*p - '0');
    if (number > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(number);
}

void ParseCommandLine(HWND mainWindow, const char* commandLine) {
  CommandLineScan scan = ScanCommandLine(commandLine != nullptr ? commandLine : "");
  size_t nameLength = scan.nameFirst != nullptr ? SpanLength(scan.nameFirst, scan.nameLast) : 0;
  if (nameLength == 0) {
    PostMessageA(mainWindow, WM_COMMAND, IDM_FILE_NEW, 0);
    return;
  }
  if (nameLength >= DOCUMENT_PATH_SIZE) {
    OpenFailed(mainWindow, scan.nameFirst, nameLength);
    return;
  }
  char given[DOCUMENT_PATH_SIZE];
  CopySpan(scan.nameFirst, scan.nameLast, given, DOCUMENT_PATH_SIZE);
  if (!NameByAbsolutePath(given)) {
    OpenFailed(mainWindow, given, std::strlen(given));
    return;
  }
  if (IsSpecialFile(currentPath)) {
    char refused[DOCUMENT_PATH_SIZE];
    std::memcpy(refused, currentPath, sizeof refused);
    ResetToUnnamedDocument();
    RefuseSpecialFile(mainWindow, refused, MB_ICONERROR);
    return;
  }
  readOnly = scan.readOnly ? 1 : 0;
  FileIdentity before = IdentityOfFile(currentPath);
  if (!ReadTextFile(currentPath)) {
    char failed[DOCUMENT_PATH_SIZE];
    std::memcpy(failed, currentPath, sizeof failed);
    OpenFailed(mainWindow, failed, std::strlen(failed));
    return;
  }
  AfterDocumentRead(mainWindow, before);
  // The loop is not running yet: the view takes these once the window is shown.
  PostMessageA(mainWindow, VM_RESETVIEW, 0, 0);
  if (scan.numberFirst != nullptr) {
    PostMessageA(mainWindow, VM_GOTOLINE, 0, ParseLineNumber(scan.numberFirst, scan.numberLast));
  }
  AddRecentFile(currentPath);
  NoteDesktopRecentFile(currentPath);
}
