// Message boxes of the document lifecycle: texts from the string table, formatted
// with bounded copies, shown with the main window as owner and the caption "ruvo".
#pragma once

#include <cstddef>

#include "platform/win32.h"

// Fixed buffer sizes of the lifecycle's texts.
#define SHORT_TEXT_SIZE 32
#define MESSAGE_FORMAT_SIZE 64
#define MESSAGE_TEXT_SIZE 324

// Formats string formatId (one %s) with arg into text; the result is always
// terminated within size bytes.
void FormatStringWithPath(UINT formatId, const char* arg, char* text, size_t size);
// Shows text with the given buttons and icon; returns the answer (0 when no box).
int ShowLifecycleMessage(HWND owner, const char* text, UINT type);
// Formats string formatId with path and shows it.
int ShowPathMessage(HWND owner, UINT formatId, const char* path, UINT type);

// The text shown for a file whose name has no CP932 form, so it cannot be opened.
const char* NameNotCp932Text();
