// The headless system clipboard and file drops, for tests.
#pragma once

#include <string>
#include <vector>

#include "platform/core/backend_sys.h"
#include "platform/win32_types.h"

// The in-memory system clipboard; tests read and set it directly.
SystemClipboardData& HeadlessSystemClipboard();
// While set, OpenClipboard fails as if another program held the clipboard.
void SetHeadlessClipboardOpenFails(bool fails);
// While set, opened and saved files go into the desktop's recent list (off by default).
void SetHeadlessSharesRecentFiles(bool shares);
// Drops the native (UTF-8) names on the window: posts WM_DROPFILES as a desktop would.
BOOL HeadlessDropFiles(HWND window, const std::vector<std::string>& nativeNames, POINT point = {8, 8});
