// Moving the tail of a very long line: one core's copy is bound by what it can
// stream through its caches, so a tail of many megabytes is moved in a few
// slices at once.
#pragma once

#include <cstddef>

// memmove(dst, src, n): the same bytes in the end, whatever the overlap. A move
// of many megabytes by at most a sixteenth of n is split across threads; one
// by more is a single memmove.
void MoveBytes(char* dst, const char* src, size_t n);
