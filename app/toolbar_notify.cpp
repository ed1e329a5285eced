// What the tool bar asks its owner: the customize dialog's questions and the
// tool tips' texts.
#include <cstring>

#include "app/shell.h"
#include "app/toolbar_statusbar.h"
#include "resources/resource.h"

namespace {

void ResetToDefault(HWND bar) {
  // Empties the bar from the front, so the default buttons do not join those already there.
  while (SendMessageA(bar, TB_DELETEBUTTON, 0, 0) != 0) {
  }
  SendMessageA(bar, TB_ADDBUTTONSA, TOOLBAR_DEFAULT_COUNT, reinterpret_cast<LPARAM>(toolBarButtons));
}

LRESULT GiveButtonInfo(NMTOOLBARA* record) {
  int i = record->iItem;
  if (i < 0 || i >= 11) return 0;  // past the offered list: no more buttons
  // After the bounds check i never reaches the closing -1. Item 9 gives entry 12, Delete, with the
  // text of IDS_BUTTON_FIRST + 9.
  int entry = customizeOrder[i];
  if (record->pszText != nullptr && record->cchText > 0) {
    char text[32] = "";
    LoadStringA(appInstance, IDS_BUTTON_FIRST + i, text, sizeof text);
    // One byte is kept for the NUL: a cchText of 10 leaves room for 9, and a longer text is cut.
    size_t room = static_cast<size_t>(record->cchText) - 1;
    size_t length = std::strlen(text) < room ? std::strlen(text) : room;
    std::memcpy(record->pszText, text, length);
    record->pszText[length] = '\0';
  }
  record->tbButton = toolBarButtons[entry];
  return 1;
}

}  // namespace

LRESULT OnToolBarNotify(HWND, WPARAM, NMHDR* record) {
  if (record == nullptr) return 0;
  switch (record->code) {
    case TBN_GETBUTTONINFOA:
      return GiveButtonInfo(reinterpret_cast<NMTOOLBARA*>(record));
    case TBN_RESET:
      ResetToDefault(record->hwndFrom);
      return 0;
    // Nonzero lets the customize dialog insert or remove the button; 0 would refuse.
    case TBN_QUERYINSERT:
    case TBN_QUERYDELETE:
      return 1;
    case TBN_CUSTHELP:
      MessageBeep(MB_OK);
      return 0;
    default:
      return 0;
  }
}

void OnToolTipText(NMHDR* record) {
  if (record == nullptr) return;
  struct TipString {
    UINT command;
    UINT string;
  };
  static const TipString kTips[] = {
      {IDM_FILE_NEW, 50},   {IDM_FILE_OPEN, 51},   {IDM_FILE_SAVE, 52},    {IDM_EDIT_UNDO, 56},
      {IDM_EDIT_REDO, 57},  {IDM_EDIT_CUT, 53},    {IDM_EDIT_COPY, 54},    {IDM_EDIT_PASTE, 55},
      {IDM_EDIT_DELETE, 59}, {IDM_SEARCH_FIND, 58}, {IDM_SEARCH_REPLACE, 60},
  };
  auto* tip = reinterpret_cast<NMTTDISPINFOA*>(record);
  for (const TipString& entry : kTips) {
    // For a tool bar's tip, idFrom is the button's command. One missing from the table leaves the
    // record unchanged.
    if (entry.command == record->idFrom) {
      // Given an instance and a string id, the tip control loads the text itself, so no buffer has
      // to outlive this call.
      tip->hinst = appInstance;
      tip->lpszText = MAKEINTRESOURCEA(entry.string);
      return;
    }
  }
}
