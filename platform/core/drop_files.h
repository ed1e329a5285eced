// Making a drop of files, for backends that receive files from the desktop.
#pragma once

#include <string>
#include <vector>

#include "platform/win32_types.h"

// A drop of the given native (UTF-8) names at a client point; names without a CP932
// form are left out and counted (DragQueryUnrepresentableCount). Freed by DragFinish.
HDROP CreateFileDrop(const std::vector<std::string>& nativeNames, POINT point, bool inClient = true);
// Creates a drop and posts WM_DROPFILES to the window; FALSE (and the drop freed)
// when the message cannot be posted.
BOOL PostFileDrop(HWND window, const std::vector<std::string>& nativeNames, POINT point);
// Whether DragAcceptFiles switched the window on, or its extended style has
// WS_EX_ACCEPTFILES.
bool WindowAcceptsFiles(HWND window);
