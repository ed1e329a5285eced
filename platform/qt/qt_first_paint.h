// A measuring aid for whole-process benchmarks: with RUVO_EXIT_AFTER_FIRST_PAINT
// set, the program ends as soon as the first frame showing document text has
// reached the screen. Unset, the calls below are a test of one flag.
#pragma once

#include "platform/win32_types.h"

// Whether the variable was set when the program started.
bool FirstPaintWatched();
// A text run went into the picture of this window.
void NoteTextDrawn(HWND window);
// The client widget of this window has just painted a frame; the toolkit flushes
// it to the screen before it looks at its timers again.
void NoteFramePainted(HWND window);
