// The Qt 6 desktop backend: what the program's entry and the desktop tests reach.
// Everything else of the backend is reached through the core's backend interfaces
// (backend_window.h, backend_ui.h, backend_sys.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win32_types.h"
#include "platform/win32_window.h"

class QImage;
class QWidget;

// The MIME type that carries the editor's own CP932 bytes on the system clipboard,
// beside the Unicode text (the registered format name with blanks as dashes).
inline constexpr const char* kCp932ClipboardMime = "application/x-ruvo-CP932-text";

// The command line the program's entry gets, CP932: the native (UTF-8) arguments
// after the program's name, each quoted when it holds a blank, a tab or nothing.
// An argument with no CP932 form is left out (a mangled name could open another
// file) and listed in *leftOut.
std::string CommandLineFromArguments(const std::vector<std::string>& arguments,
                                     std::vector<std::string>* leftOut = nullptr);

// Runs the program's entry (program.winMain) on the QApplication that exists now and returns its
// exit code.
int RunDesktopProgram(const std::vector<std::string>& arguments, const ProgramEntry& program);

// The widget showing the window's client area (null when there is none).
QWidget* ClientWidgetOf(HWND window);
// The top-level widget of a top-level window (null for a child window).
QWidget* TopWidgetOf(HWND window);

// The client area as the program drew it, without the caret and the preedit text.
QImage PictureOfWindow(HWND window);
// The preedit text shown at the caret now (UTF-8), empty while not composing.
std::string PreeditText();

// Called each time the program has nothing left to do and the backend would wait
// for input, for tests that drive the program step by step. While a hook is set the
// backend polls instead of blocking. An empty function removes it.
void SetDesktopIdleHook(std::function<void()> hook);
