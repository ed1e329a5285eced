// The persisted options of the editor, read once at start and written once at exit.
#pragma once

#include "shared/options.h"

// 1 when the key could be opened; a value of the wrong type, size or range keeps
// its default ("tab count" is clamped to 1..16). Creates the view font when a
// font was saved.
int LoadSettings();
// 1 when the key could be created or opened; writes every value and frees
// toolButtons once written.
int SaveSettings();
