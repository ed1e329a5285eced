// The modeless find and replace dialogs: opening them seeded from the
// selection, and turning their notifications into the view's commands.
#include <cstring>

#include "shared/shell_handles.h"
#include "document/document.h"
#include "resources/resource.h"
#include "search/search.h"

namespace {

HWND OpenDialog(HWND owner, bool replace) {
  findReplace = FINDREPLACE{};
  findReplace.lStructSize = sizeof(FINDREPLACE);
  findReplace.hwndOwner = owner;
  findReplace.hInstance = nullptr;
  findReplace.Flags = replace ? FR_HIDEWHOLEWORD : FR_DOWN | FR_HIDEWHOLEWORD;
  findReplace.lpstrFindWhat = searchState.findWhat;
  findReplace.lpstrReplaceWith = replace ? searchState.replaceWith : nullptr;
  findReplace.wFindWhatLen = SEARCH_TEXT_SIZE;
  findReplace.wReplaceWithLen = replace ? SEARCH_TEXT_SIZE : 0;
  searchState.flags = findReplace.Flags;
  return replace ? ReplaceTextA(&findReplace) : FindTextA(&findReplace);
}

LRESULT ToView(UINT command) { return SendMessageA(viewWindow, WM_COMMAND, command, 0); }

}  // namespace

int SetFindTextFromSelection(const char* lineText, TextRange* range) {
  if (lineText == nullptr || range == nullptr) return 0;
  if (range->startLineNo != range->endLineNo || range->startCol == range->endCol || range->startCol < 0) return 0;
  uint32_t length = 0;
  uint32_t offset = CharSpanToBytes(lineText, range->startCol, range->endCol, &length);
  while (length > SEARCH_TEXT_SIZE - 1) {
    --range->endCol;
    offset = CharSpanToBytes(lineText, range->startCol, range->endCol, &length);
  }
  if (length == 0) return 0;
  std::memcpy(searchState.findWhat, lineText + offset, length);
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
  if (flags & FR_DIALOGTERM) searchState.dialog = nullptr;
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
