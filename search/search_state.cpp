#include "search/search.h"

SearchState searchState;
FINDREPLACE findReplace;

HWND* SearchDialogSlot() {
  // A dialog that went without telling (its owner was torn down first) is
  // not open any more.
  if (searchState.dialog != nullptr && !IsWindow(searchState.dialog)) searchState.dialog = nullptr;
  return &searchState.dialog;
}
