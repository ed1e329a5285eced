// Functions of other subsystems that the view calls and whose headers do not
// exist yet. Each declaration moves to its owner's header once that exists.
#pragma once

#include "platform/win32_types.h"

// Status bar: shows the caret's 0-based display column and line and the code of
// the character under it.
void ShowCaretPosition(int column, int lineNo, unsigned short charCode);

// Search engine: the three search commands the view receives; each returns the
// command's result (the length of the match, 0 when none).
LRESULT FindNextCommand(HWND view);
LRESULT FindPrevCommand(HWND view);
LRESULT ReplaceNextCommand(HWND view);
