#include "search/search.h"

SearchState searchState;
FINDREPLACE findReplace;

HWND* SearchDialogSlot() { return &searchState.dialog; }
