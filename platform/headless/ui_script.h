// Scripted answers and records of the headless backend's message boxes,
// common dialogs, beeps and menus, for tests. Every record keeps what the
// program asked, so a test can assert on it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/backend_ui.h"
#include "platform/win32_types.h"

struct ShownMessageBox {
  HWND owner;
  std::string caption;  // CP932
  std::string text;     // CP932
  UINT type;
  int answer;
};

// Answers the next message boxes in order. With no answer queued a box answers
// its default button: the first button (IDOK for MB_OK and MB_OKCANCEL, IDYES
// for MB_YESNO and MB_YESNOCANCEL), or the second or third with MB_DEFBUTTON2/3.
// While a box is up, the messages already queued are dispatched first, as the
// loop of a real box would.
void QueueMessageBoxAnswer(int answer);
// Runs for the next box instead of a queued answer (e.g. to look at windows
// while the box is up); returns the answer.
void QueueMessageBoxAction(std::function<int(const ShownMessageBox&)> action);
const std::vector<ShownMessageBox>& ShownMessageBoxes();

// Beeps, with the type given to MessageBeep.
const std::vector<UINT>& Beeps();
int BeepCount();

// File dialogs: the next answers in order; with none queued a dialog is cancelled.
void QueueFileAnswer(const std::string& path, bool readOnly = false);
void QueueFileCancel();
const std::vector<FileDialogRequest>& FileDialogRequests();

// Font dialog: the next answers; with none queued it is cancelled.
void QueueFontAnswer(const LOGFONTA& font);
void QueueFontCancel();
const std::vector<FontDialogRequest>& FontDialogRequests();

// Colour dialog: the next answers; with none queued it is cancelled.
void QueueColorAnswer(COLORREF color);
void QueueColorCancel();
const std::vector<ColorDialogRequest>& ColorDialogRequests();

// TrackPopupMenu: the command the next pop-up chooses (0: closed without a
// choice); with none queued the pop-up closes without a choice.
void QueuePopupChoice(UINT command);
struct TrackedPopup {
  HWND owner;
  HMENU popup;
  int x, y;
  UINT flags;
  std::vector<MenuItemView> items;  // as shown, after WM_INITMENUPOPUP
};
const std::vector<TrackedPopup>& TrackedPopups();

// The menu bar as the backend was last told to show it, per window.
HMENU ShownMenuBar(HWND window);

// Menu bar actions, as a user would do them: open pop-up `index` of the bar
// (WM_INITMENUPOPUP, then WM_MENUSELECT for the pop-up item), highlight an item,
// close the menu, or choose a command (highlight, close, WM_COMMAND posted).
// They return false when there is no such pop-up or command.
bool OpenMenuBarPopup(HWND window, int index);
bool HighlightMenuItem(HWND window, HMENU menu, int position);
void CloseMenu(HWND window);
bool ChooseMenuCommand(HWND window, UINT command);

// Forgets every script and record above.
void ResetUiScript();
