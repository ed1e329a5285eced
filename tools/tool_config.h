// Up to ten external tools, read at start from the tools file beside the
// program, inserted into the menus and merged into the accelerator table.
#pragma once

#include <cstdint>

#include "platform/win32.h"

#define TOOL_COUNT 10

struct ToolEntry {
  char* exeName;  // owned, expanded; null: the command does nothing
  char* curDir;  // owned, expanded; null: the editor's own folder
  int32_t askAboutSave;
  int32_t minimize;
  char* description;  // owned, expanded; the status bar's help text
};

// Entry i belongs to command 40100 + i and to the section "Command<i + 1>".
extern ToolEntry toolTable[TOOL_COUNT];
// Set when the table in use was made by LoadTools and must be destroyed.
extern int32_t mergedAccel;

// Reads the tools file, inserts the items and returns the table to use:
// resourceTable itself or a new merged one.
HACCEL LoadTools(HWND mainWindow, HACCEL resourceTable);
// 1 when text is a valid shortcut (entry's fVirt and key set), else 0.
int ParseAccelerator(ACCEL* entry, const char* text);
// The description of tool command 40100-40109 (low 16 bits), else null.
const char* ToolDescription(WPARAM command);
// Frees every entry's texts and destroys table when it was merged here.
void FreeTools(HACCEL table);

// The tools file: the program's path with ".ini" appended when that file
// exists, else $XDG_CONFIG_HOME/ruvo/ruvo.ini (~/.config/ruvo/ruvo.ini).
// 1 with the CP932 path in buffer; 0 when no name fits (nothing is read).
int ToolsFilePath(char* buffer, DWORD size);
