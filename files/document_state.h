// The one open document's name and flags, and the caption built from them.
#pragma once

#include "platform/win32.h"

#define DOCUMENT_PATH_SIZE 260

extern char currentPath[DOCUMENT_PATH_SIZE];   // full path, empty when unnamed
extern char currentTitle[DOCUMENT_PATH_SIZE];  // name shown in the caption
extern int modified;  // differs from what was last loaded or saved
extern int readOnly;  // opened read-only: every change is refused

// Rebuilds the main window's caption from the state above.
void UpdateCaption();

// Asks whether to save the changes to path (the unnamed title when empty).
// IDYES after a successful save, IDNO, or IDCANCEL (also when the save failed or
// was abandoned). Call it only when modified is set.
int AskToSave(HWND owner, const char* path);
