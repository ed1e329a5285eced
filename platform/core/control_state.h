// The state of the standard controls, kept by the core: what a control shows
// and holds, whatever backend mirrors it.
#pragma once

#include <string>

#include "platform/core/backend_ui.h"
#include "platform/win32_types.h"

struct ControlState {
  ControlKind kind = ControlKind::kNone;
  std::string text;  // CP932
  UINT check = 0;    // BST_CHECKED / BST_UNCHECKED
  bool pushed = false;
  // Edit boxes: selection as byte offsets (anchor may lie after caret), the
  // limit in bytes, a lead byte typed whose trail byte has not come yet.
  DWORD anchor = 0;
  DWORD caret = 0;
  DWORD limit = 30000;
  int pendingLead = -1;
  bool modified = false;
  HICON icon = nullptr;
};

// null when window is not a standard control.
ControlState* FindControlState(HWND window);
ControlState& AddControlState(HWND window);
void RemoveControlState(HWND window);
// The messages every standard control handles alike: creation and final
// destruction (the backend is told, the state dropped) and a change of the
// enabled state. true when message was one of them.
bool HandleCommonControlMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

// Registers "BUTTON", "EDIT", "STATIC" and the dialog class once.
void RegisterStandardControls();
// The class name of dialog windows.
extern const char kDialogClassName[];

// WM_COMMAND with a notification code from control to its parent.
void NotifyParent(HWND control, UINT code);
// Tells the backend the control's state changed.
void MirrorControl(HWND control);

LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Text messages shared by the controls: WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH.
// Returns true when message was one of them (result in *result).
bool HandleTextMessage(HWND window, ControlState& state, UINT message, WPARAM wParam, LPARAM lParam,
                       LRESULT* result);
