// Ownership marks on global memory blocks, for the clipboard.
#pragma once

#include "platform/win32_types.h"

bool IsGlobalBlock(HGLOBAL block);
// A block the clipboard owns cannot be freed or resized by the program.
void SetGlobalBlockOwnedByClipboard(HGLOBAL block, bool owned);
// Frees a block whoever owns it.
void FreeGlobalBlock(HGLOBAL block);
