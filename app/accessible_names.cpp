/*
 * Gives a window its accessible name from a string resource, cut to 63 bytes when longer.
 */
#include "app/accessible_names.h"

#include "app/shell.h"
#include "platform/accessible.h"

void NameForScreenReaders(HWND window, UINT stringId) {
  char name[64] = "";
  LoadStringA(appInstance, stringId, name, sizeof name);
  SetAccessibleName(window, name);
}
