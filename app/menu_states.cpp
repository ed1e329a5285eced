// Enabled and checked states of a pop-up about to open.
#include "app/main_window_parts.h"
#include "app/shell.h"
#include "app/toolbar_statusbar.h"
#include "document/document.h"
#include "files/document_state.h"
#include "resources/resource.h"
#include "files/recent_files.h"
#include "settings/settings.h"
#include "view/view_state.h"

namespace {

// Places of the top-level menus in the menu bar, counted from 0.
const int kFilePosition = 0;
const int kEditPosition = 1;
const int kViewPosition = 2;

UINT GrayedUnless(bool enabled) { return MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED); }

void InitEditMenu(HMENU popup) {
  // Nothing is selected when caret and anchor meet in both column and line.
  bool selectionEmpty = viewState.caretCol == viewState.anchorCol &&
                        viewState.caretLineNo == viewState.anchorLineNo;
  EnableMenuItem(popup, IDM_EDIT_UNDO, GrayedUnless(!UndoEmpty()));
  EnableMenuItem(popup, IDM_EDIT_REDO, GrayedUnless(!RedoEmpty()));
  EnableMenuItem(popup, IDM_EDIT_CUT, GrayedUnless(!selectionEmpty));
  EnableMenuItem(popup, IDM_EDIT_COPY, GrayedUnless(!selectionEmpty));
  // Paste needs text: a clipboard holding only a picture leaves the item gray.
  EnableMenuItem(popup, IDM_EDIT_PASTE, GrayedUnless(IsClipboardFormatAvailable(CF_TEXT)));
}

}  // namespace

void InitMenuStates(HMENU popup, int position) {
  if (popup == nullptr) return;
  // A position counts within the parent menu, so a nested pop-up can share the number of a
  // top-level one: the tool bar menu is item 0 of the View menu, as File is of the bar. The
  // handles are therefore compared first.
  if (popup == toolBarMenu) {
    InitToolBarMenu(toolBar, popup);
  } else if (popup == recentMenu) {
    BuildRecentFilesMenu(popup);
  } else if (popup == editMenu || position == kEditPosition) {
    InitEditMenu(popup);
  } else if (position == kFilePosition) {
    EnableMenuItem(popup, IDM_FILE_SAVE, GrayedUnless(modified != 0));
  } else if (position == kViewPosition) {
    CheckMenuItem(popup, IDM_VIEW_STATUSBAR,
                  MF_BYCOMMAND | (IsBarShown(statusBar) ? MF_CHECKED : MF_UNCHECKED));
    CheckMenuItem(popup, IDM_VIEW_WRAP, MF_BYCOMMAND | (settings.wrapLines ? MF_CHECKED : MF_UNCHECKED));
  }
}
