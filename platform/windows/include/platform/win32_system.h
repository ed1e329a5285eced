// The Windows build: the project's platform headers stand for the system's own.
// Everything the subsystems call comes from the real headers; the few text
// services and file-name calls that must not follow the system's code page
// are ours (below).
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef STRICT
#define STRICT
#endif
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <imm.h>
#include <shellapi.h>

#include "platform/windows/cp932_file_names.h"
#include "platform/windows/cp932_text.h"
#include "platform/windows/file_dialog_texts.h"
#include "platform/windows/system_extras.h"
