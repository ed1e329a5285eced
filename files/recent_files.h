// The five most recently used files. The registry subkey is the only store:
// every call reads it afresh, so two running editors see each other's entries.
#pragma once

#include "platform/win32.h"

#define RECENT_FILE_COUNT 5
// The subkey of the settings key that holds "file 0" to "file 4".
#define RECENT_FILES_KEY "SOFTWARE\\velmor\\ruvo\\most recently used"

// Rebuilds the "最近使ったファイル(&F)" pop-up from the registry; always 1.
int BuildRecentFilesMenu(HMENU menu);
// Puts path first (an entry equal but for the case of its ASCII letters moves up);
// 1 when the list was written, 0 when the key cannot be created or opened.
int AddRecentFile(const char* path);
// Drops position index (0..4); the later entries move up. 1 when rewritten.
int RemoveRecentFile(int index);
// Equal byte for byte once single-byte A-Z are taken as a-z; the trail byte
// of a double-byte character is compared as it stands.
bool SameRecentName(const char* a, const char* b);
