// Our declarations of the Windows services the program uses. Each area lives in
// its own header; this one brings them all in.
#pragma once

#include "platform/win32_types.h"
#include "platform/win32_text.h"
#include "platform/win32_window.h"
#include "platform/win32_gdi.h"
#include "platform/win32_menu.h"
#include "platform/win32_dialog.h"
#include "platform/win32_ime.h"
#include "platform/win32_kernel.h"
#include "platform/win32_registry.h"
#include "platform/win32_clipboard.h"
#include "platform/win32_shell.h"
#include "platform/win32_commctrl.h"
#include "platform/win32_commdlg.h"
