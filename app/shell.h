// The application shell: the main window, its classes and the message loop.
#pragma once

#include "shared/shell_handles.h"

// The window procedure of the main window.
LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Registers "ruvo" and "ruvo client" for instance.
void RegisterWindowClasses(HINSTANCE instance);

// Runs the loop until the quit message; returns its exit code.
int RunMessageLoop();
