// The tool bar's button table and the list the customize dialog offers.
#include "app/toolbar_statusbar.h"
#include "resources/resource.h"

namespace {

constexpr TBBUTTON Button(int image, int command, INT_PTR string) {
  TBBUTTON button{};
  button.iBitmap = image;
  button.idCommand = command;
  button.fsState = TBSTATE_ENABLED;
  button.fsStyle = TBSTYLE_BUTTON;
  button.dwData = 0;
  button.iString = string;
  return button;
}

constexpr TBBUTTON Separator() {
  // Command 0 is what SavedIndexOf recognizes a separator by.
  TBBUTTON button = Button(0, 0, 0);
  button.fsStyle = TBSTYLE_SEP;
  return button;
}

}  // namespace

// Saved layouts hold indexes into this table, so moving an entry changes what they restore, and
// entry 3 must stay a separator.
const TBBUTTON toolBarButtons[TOOLBAR_BUTTON_COUNT] = {
    Button(STD_FILENEW, IDM_FILE_NEW, 0),
    Button(STD_FILEOPEN, IDM_FILE_OPEN, 1),
    Button(STD_FILESAVE, IDM_FILE_SAVE, 2),
    Separator(),
    Button(STD_CUT, IDM_EDIT_CUT, 3),
    Button(STD_COPY, IDM_EDIT_COPY, 4),
    Button(STD_PASTE, IDM_EDIT_PASTE, 5),
    Separator(),
    Button(STD_UNDO, IDM_EDIT_UNDO, 6),
    Button(STD_REDOW, IDM_EDIT_REDO, 7),
    Separator(),
    Button(STD_FIND, IDM_SEARCH_FIND, 8),
    Button(STD_DELETE, IDM_EDIT_DELETE, 9),
    Button(STD_REPLACE, IDM_SEARCH_REPLACE, 10),
};

// Leaves out the separators 3, 7 and 10, so position i also equals the entry's string index:
// position 3 gives entry 4, Cut, with string 3.
const int customizeOrder[12] = {0, 1, 2, 4, 5, 6, 8, 9, 11, 12, 13, -1};
