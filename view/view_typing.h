// Typed text going into the document at the caret, shared by the keyboard and
// the input method.
#pragma once

#include <cstdint>

#include "platform/win32_types.h"

// Inserts (or, in overwrite mode, overwrites with) len bytes at the caret as one
// edit group, moves the caret after them and repaints the caret's row. The bytes
// hold no line end, NUL or half character.
void TypeText(HWND view, const char* bytes, uint32_t len);
