// The one open document's name and flags, and the caption built from them. The
// file flows own them: every other folder reads them and changes them only
// through the functions below, which keep the caption and the saved point in step.
#pragma once

#include "platform/win32.h"

#define DOCUMENT_PATH_SIZE 260

extern char currentPath[DOCUMENT_PATH_SIZE];   // full path, empty when unnamed
extern char currentTitle[DOCUMENT_PATH_SIZE];  // name shown in the caption
extern int modified;  // differs from what was last loaded or saved
extern int readOnly;  // opened read-only: every change is refused

// Rebuilds the main window's caption from the state above.
void UpdateCaption();

// An edit changed the document: sets modified and, when it was clear, the caption.
void MarkDocumentModified();
// Undo or redo moved through the history: modified unless at the saved point,
// and the caption rebuilt.
void ModifiedFromSavedPoint();
// The document was written: clears modified, rebuilds the caption and makes the
// undo log's present the saved point.
void MarkDocumentSaved();
// Names the document: path (full) and title (shown in the caption), each cut
// to fit; the caption is rebuilt.
void SetDocumentName(const char* path, const char* title);
// No name, writable, unmodified: the state at program start.
void ResetDocumentState();

// Asks whether to save the changes to path (the unnamed title when empty).
// IDYES after a successful save, IDNO, or IDCANCEL (also when the save failed or
// was abandoned). Call it only when modified is set.
int AskToSave(HWND owner, const char* path);
