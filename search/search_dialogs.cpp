// The modeless find and replace dialogs: opening them seeded from the
// selection, and turning their notifications into the view's commands.
#include <cstring>

#include "shared/shell_handles.h"
#include "document/document.h"
#include "resources/resource.h"
#include "search/regex_search.h"
#include "search/search.h"
#include "shared/options.h"

namespace {

HWND OpenDialog(HWND owner, bool replace) {
  findReplace = FINDREPLACE{};
  findReplace.lStructSize = sizeof(FINDREPLACE);
  findReplace.hwndOwner = owner;
  // Our own templates: the platform's dialogs with the regular-expression box.
  findReplace.hInstance = appInstance;
  findReplace.lpTemplateName = MAKEINTRESOURCEA(replace ? IDD_REPLACE : IDD_FIND);
  findReplace.Flags = (replace ? FR_HIDEWHOLEWORD : FR_DOWN | FR_HIDEWHOLEWORD) | FR_ENABLETEMPLATE;
  findReplace.lpstrFindWhat = searchState.findWhat;
  findReplace.lpstrReplaceWith = replace ? searchState.replaceWith : nullptr;
  findReplace.wFindWhatLen = SEARCH_TEXT_SIZE;
  findReplace.wReplaceWithLen = replace ? SEARCH_TEXT_SIZE : 0;
  searchState.flags = findReplace.Flags;
  HWND dialog = replace ? ReplaceTextA(&findReplace) : FindTextA(&findReplace);
  if (dialog != nullptr) CheckDlgButton(dialog, IDC_REGEX, settings.regexSearch ? BST_CHECKED : BST_UNCHECKED);
  return dialog;
}

LRESULT ToView(UINT command) { return SendMessageA(viewWindow, WM_COMMAND, command, 0); }

}  // namespace

int SetFindTextFromSelection(const char* lineText, TextRange* range) {
  if (lineText == nullptr || range == nullptr) return 0;
  if (range->startLineNo != range->endLineNo || range->startCol == range->endCol || range->startCol < 0) return 0;
  const char* from = lineText + CharsToBytes(lineText, range->startCol);
  // Whole characters from the selection's start, as many as the pattern holds:
  // a long selection is cut after its first bytes, never measured whole.
  uint32_t length = 0;
  for (int col = range->startCol; col < range->endCol && from[length] != '\0'; ++col) {
    const uint32_t size = IsDoubleByteAt(from + length) ? 2 : 1;
    if (length + size > SEARCH_TEXT_SIZE - 1) {
      range->endCol = col;
      break;
    }
    length += size;
  }
  if (length == 0) return 0;
  std::memcpy(searchState.findWhat, from, length);
  searchState.findWhat[length] = '\0';
  return 1;
}

HWND OpenFindDialog(HWND owner) { return OpenDialog(owner, false); }

HWND OpenReplaceDialog(HWND owner) { return OpenDialog(owner, true); }

LRESULT OnFindReplaceNotify(HWND owner, FINDREPLACE* record) {
  // The message is registered by name, so anyone may send it: only our own
  // record, while our dialog is open, is heard.
  if (record != &findReplace || searchState.dialog == nullptr) return 0;
  DWORD flags = record->Flags;
  searchState.flags = flags;
  // The box's state is the option's, for this run and the next.
  settings.regexSearch = IsDlgButtonChecked(searchState.dialog, IDC_REGEX) == BST_CHECKED ? 1 : 0;
  if (flags & FR_DIALOGTERM) searchState.dialog = nullptr;
  // A bad pattern is told at once and nothing is searched; replace all keeps
  // the dialog open for mending it.
  bool regexBad = RegexSearchOn() && (flags & (FR_FINDNEXT | FR_REPLACE | FR_REPLACEALL)) &&
                  searchState.findWhat[0] != '\0' && !RegexReady(owner, (flags & FR_FINDNEXT) == 0);
  if (regexBad) return 0;
  if (flags & FR_FINDNEXT) {
    if (ToView((flags & FR_DOWN) ? IDM_SEARCH_FIND_NEXT : IDM_SEARCH_FIND_PREV) < 1) MessageBeep(MB_OK);
  }
  if (flags & FR_REPLACE) {
    if (ToView(IDM_SEARCH_REPLACE_NEXT) > 0) ToView(IDM_SEARCH_FIND_NEXT);
  }
  if (flags & FR_REPLACEALL) {
    // Closing rewrites the flag word; replace all goes on with the match case
    // that was asked for.
    DWORD matchCase = flags & FR_MATCHCASE;
    if (searchState.dialog != nullptr) SendMessageA(searchState.dialog, WM_CLOSE, 0, 0);
    searchState.flags = (searchState.flags & ~static_cast<DWORD>(FR_MATCHCASE)) | matchCase;
    ReplaceAll(owner);
  }
  return 0;
}
