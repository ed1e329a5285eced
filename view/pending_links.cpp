// Stand-ins for functions of subsystems not written yet, so the view links and
// its tests run. Each goes as soon as the real one exists.
#include "app/shell.h"
#include "files/document_state.h"
#include "view/pending_declarations.h"

// Status bar (app, tool bar and status bar).
__attribute__((weak)) void ShowCaretPosition(int, int, unsigned short) {}

// Search engine.
__attribute__((weak)) LRESULT FindNextCommand(HWND) { return 0; }
__attribute__((weak)) LRESULT FindPrevCommand(HWND) { return 0; }
__attribute__((weak)) LRESULT ReplaceNextCommand(HWND) { return 0; }
