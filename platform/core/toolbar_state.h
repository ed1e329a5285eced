// The tool bar control's own record, shared by its window procedure, its tool
// tips and its customize dialog.
#pragma once

#include <string>
#include <vector>

#include "platform/win32_toolbar.h"

struct ToolbarState {
  std::vector<TBBUTTON> buttons;
  std::vector<std::string> strings;  // TB_ADDSTRINGA, CP932
  int imageWidth = 16;
  int imageHeight = 15;
  int buttonWidth = 0;  // 0: fitted to the images and texts
  int buttonHeight = 0;
  int pressed = -1;     // the button held down by the mouse
  bool pressedInside = false;
  HWND tooltip = nullptr;
  int tipButton = -1;
  bool customizing = false;
};

// null when window is not a tool bar.
ToolbarState* FindToolbar(HWND window);

// Registers the tool bar, tool tip, status bar and customize list classes once.
void RegisterBarClasses();

// Geometry in client coordinates of the bar.
SIZE ToolbarButtonSize(HWND bar, const ToolbarState& state);
RECT ToolbarItemRect(HWND bar, const ToolbarState& state, int index);
// The button (not a separator) under the point, or -1.
int ToolbarButtonAt(HWND bar, const ToolbarState& state, POINT point);
// The bar's height for its buttons.
int ToolbarHeight(HWND bar, const ToolbarState& state);
// The text a button shows: its string, or empty.
std::string ToolbarButtonText(const ToolbarState& state, const TBBUTTON& button);

// The button's tool tip as the bar's owner gives it (empty: none).
std::string ToolbarTipText(HWND bar, ToolbarState& state, const TBBUTTON& button);
// Asks the owner for a button's tool tip and shows it, or hides the tip (index -1).
void UpdateToolbarTip(HWND bar, ToolbarState& state, int index);
// The bar's timer message: true when it was the tip's timer.
bool ToolbarTipTimer(HWND bar, ToolbarState& state, UINT_PTR id);
// The customize dialog over the bar; returns when it is closed.
void RunToolbarCustomize(HWND bar);

LRESULT ToolbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TooltipProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StatusBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CustomizeListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Sends WM_NOTIFY with code to the bar's owner, the header filled in.
LRESULT NotifyToolbarOwner(HWND bar, UINT code, NMHDR* header);

// The customize dialog: its controls and the messages of its two lists.
#define CUSTOMIZE_AVAILABLE_LIST 201
#define CUSTOMIZE_CURRENT_LIST 202
#define CUSTOMIZE_ADD 203
#define CUSTOMIZE_REMOVE 204
#define CUSTOMIZE_RESET 205
#define CUSTOMIZE_HELP 206
#define CUSTOMIZE_MOVE_UP 207
#define CUSTOMIZE_MOVE_DOWN 208
// Empties the list.
#define CLM_RESET (WM_USER + 100)
// Appends an item: wParam its image (-1 for none), lParam its CP932 text.
#define CLM_ADDITEM (WM_USER + 101)
// The selected item, or -1.
#define CLM_GETSEL (WM_USER + 102)
// Selects item wParam (-1: none).
#define CLM_SETSEL (WM_USER + 103)
#define CLM_GETCOUNT (WM_USER + 104)
// Copies the text of item wParam into lParam (at least 64 bytes); its length.
#define CLM_GETTEXT (WM_USER + 105)
// What a list tells the dialog through WM_COMMAND.
#define CLN_SELCHANGE 1
#define CLN_DBLCLK 2

// The class of the customize dialog's two lists.
#define CUSTOMIZE_LIST_CLASS "ruvo_ToolbarCustomizeList"
