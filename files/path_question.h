// Questions and notes about a file whose texts are longer than the lifecycle's
// short message formats: the path, then optionally a second text.
#pragma once

#include "platform/win32.h"

// Shows string formatId formatted with path and second (each for one %s, in
// that order; second may be null) and returns the answer.
int ShowPathQuestion(HWND owner, UINT formatId, const char* path, const char* second, UINT type);
