// Starting a tool as a separate process the editor neither waits for nor watches.
#pragma once

#include <string>
#include <vector>

#include "platform/win32.h"

// 1 when a process was started, else 0 (silently). command: the WM_COMMAND
// wParam; path: currentPath.
int RunTool(HWND owner, WPARAM command, const char* path);

// The tool's arguments: the template split by the Windows rules, "&F" replaced
// by path inside its argument (first marker only). False when the template has
// "&F" but path is empty, or the template holds no program.
bool BuildToolArguments(const char* exeName, const char* path, std::vector<std::string>* args);
// One command line that SplitWindowsCommandLine turns back into exactly args;
// false when the program (args[0]) cannot be written so (it holds a quote).
bool JoinWindowsCommandLine(const std::vector<std::string>& args, std::string* commandLine);
