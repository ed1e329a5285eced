// What every way of opening a file shares: the checks on the name, the read
// itself and what a failed read leaves behind.
#pragma once

#include <cstddef>

#include "files/file_identity.h"
#include "platform/win32.h"

// The part of path after its last separator ('/' or '\'), found character by
// character so that a trail byte 0x5C is never taken for a separator.
const char* FileNamePart(const char* path);

// Names the document by path (empty: unnamed), its title taken from the path.
void NameDocumentByPath(const char* path);

// The document becomes one empty unnamed, writable, unmodified line, the undo
// log is emptied and the view is reset (which refreshes the caption).
void ResetToUnnamedDocument();

// Copies name for a message: whole when it fits, else cut at a character
// boundary and ended with "...".
void NameForMessage(const char* name, size_t nameLength, char* shown, size_t size);

// Reads currentPath into the document. On success sets readOnly, resets the view
// and adds the file to the recent list; returns 1. On failure the document and
// the view are reset first, then string 9 (with string 10 appended when
// recentNote is set) is shown with icon; returns 0.
int LoadCurrentPath(HWND owner, int openReadOnly, int recentNote, UINT icon);

// What every successful read of currentPath is followed by, once readOnly is
// set: before is the file's identity taken just before the read. A file that
// looks like another encoding than Shift-JIS is said so once and made read-only.
void AfterDocumentRead(HWND owner, const FileIdentity& before);

// Reports string 9 for a name that cannot be opened at all (too long, no
// absolute form); nothing is changed.
void ReportUnopenableName(HWND owner, const char* name, size_t nameLength, int recentNote, UINT icon);
