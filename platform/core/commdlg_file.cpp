// The Open and Save As dialogs, and the title of a path.
#include <strings.h>

#include <cstring>
#include <string>

#include "platform/core/backend_ui.h"
#include "platform/core/commdlg_error.h"
#include "platform/core/cp932_convert.h"
#include "platform/win32_commdlg.h"

namespace {

// Where the name part of a CP932 path starts: after the last '\\', '/' or ':'
// that is not the trail byte of a double-byte character.
size_t NameStart(const std::string& path) {
  size_t start = 0;
  for (size_t at = 0; at < path.size();) {
    unsigned char byte = static_cast<unsigned char>(path[at]);
    if (IsCp932LeadByte(byte) && at + 1 < path.size()) {
      at += 2;
      continue;
    }
    ++at;
    if (byte == '\\' || byte == '/' || byte == ':') {
      start = at;
    }
  }
  return start;
}

// Where the extension starts (after the last '.' of the name), or 0 for none.
size_t ExtensionStart(const std::string& path, size_t nameStart) {
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot < nameStart || dot + 1 >= path.size()) {
    return 0;
  }
  // A '.' inside a double-byte character is not a '.': walk the name to be sure.
  size_t found = 0;
  for (size_t at = nameStart; at < path.size();) {
    unsigned char byte = static_cast<unsigned char>(path[at]);
    if (IsCp932LeadByte(byte) && at + 1 < path.size()) {
      at += 2;
      continue;
    }
    if (byte == '.') {
      found = at + 1;
    }
    ++at;
  }
  return found < path.size() ? found : 0;
}

std::vector<FileFilter> ReadFilters(LPCSTR filter) {
  std::vector<FileFilter> filters;
  if (filter == nullptr) {
    return filters;
  }
  for (const char* at = filter; *at != '\0';) {
    FileFilter entry;
    entry.description = at;
    at += entry.description.size() + 1;
    if (*at == '\0') {
      break;  // a description without a pattern ends the list
    }
    entry.pattern = at;
    at += entry.pattern.size() + 1;
    filters.push_back(std::move(entry));
  }
  return filters;
}

BOOL RunFileDialog(LPOPENFILENAMEA record, bool save) {
  SetCommDlgError(0);
  if (record == nullptr) {
    SetCommDlgError(CDERR_INITIALIZATION);
    return FALSE;
  }
  if (record->lpstrFile == nullptr || record->nMaxFile == 0) {
    SetCommDlgError(FNERR_INVALIDFILENAME);
    return FALSE;
  }
  FileDialogRequest request;
  request.owner = record->hwndOwner;
  request.save = save;
  request.proposedPath.assign(record->lpstrFile, strnlen(record->lpstrFile, record->nMaxFile));
  request.initialFolder = record->lpstrInitialDir != nullptr ? record->lpstrInitialDir : "";
  request.title = record->lpstrTitle != nullptr ? record->lpstrTitle : "";
  request.filters = ReadFilters(record->lpstrFilter);
  request.filterIndex = record->nFilterIndex == 0 ? 1 : static_cast<int>(record->nFilterIndex);
  request.defaultExtension = record->lpstrDefExt != nullptr ? record->lpstrDefExt : "";
  request.flags = record->Flags;
  if (save) {
    request.flags |= OFN_HIDEREADONLY;
  }

  FileDialogAnswer answer{};
  if (!TheUiBackend().ChooseFile(request, &answer) || answer.path.empty()) {
    return FALSE;
  }
  std::string path = answer.path;
  size_t nameStart = NameStart(path);
  if (nameStart >= path.size()) {
    SetCommDlgError(FNERR_INVALIDFILENAME);
    return FALSE;
  }
  // A saved name typed without an extension gets the default one.
  if (save && !request.defaultExtension.empty() && ExtensionStart(path, nameStart) == 0) {
    path += "." + request.defaultExtension;
  }
  std::string title = path.substr(nameStart);
  // A path that does not fit is refused whole: a truncated name would open or
  // overwrite another file.
  if (path.size() + 1 > record->nMaxFile || path.size() > 0xFFFF ||
      (record->lpstrFileTitle != nullptr && title.size() + 1 > record->nMaxFileTitle)) {
    SetCommDlgError(FNERR_BUFFERTOOSMALL);
    return FALSE;
  }
  std::memcpy(record->lpstrFile, path.c_str(), path.size() + 1);
  if (record->lpstrFileTitle != nullptr) {
    std::memcpy(record->lpstrFileTitle, title.c_str(), title.size() + 1);
  }
  size_t extension = ExtensionStart(path, nameStart);
  record->nFileOffset = static_cast<WORD>(nameStart);
  record->nFileExtension = static_cast<WORD>(extension);
  if (answer.filterIndex > 0) {
    record->nFilterIndex = static_cast<DWORD>(answer.filterIndex);
  }
  bool readOnly = !save && !(record->Flags & OFN_HIDEREADONLY) && answer.readOnly;
  record->Flags = (record->Flags & ~OFN_READONLY) | (readOnly ? OFN_READONLY : 0);
  bool differs = !request.defaultExtension.empty() &&
                 (extension == 0 || strcasecmp(path.c_str() + extension, request.defaultExtension.c_str()) != 0);
  record->Flags = (record->Flags & ~OFN_EXTENSIONDIFFERENT) | (differs ? OFN_EXTENSIONDIFFERENT : 0);
  return TRUE;
}

}  // namespace

BOOL GetOpenFileNameA(LPOPENFILENAMEA record) { return RunFileDialog(record, false); }

BOOL GetSaveFileNameA(LPOPENFILENAMEA record) { return RunFileDialog(record, true); }

short GetFileTitleA(LPCSTR path, LPSTR title, WORD titleSize) {
  if (path == nullptr) {
    return -1;
  }
  std::string whole = path;
  size_t start = NameStart(whole);
  if (start >= whole.size()) {
    return -1;
  }
  size_t needed = whole.size() - start + 1;
  if (title == nullptr || titleSize < needed) {
    return static_cast<short>(needed > 0x7FFF ? 0x7FFF : needed);
  }
  std::memcpy(title, whole.c_str() + start, needed);
  return 0;
}
