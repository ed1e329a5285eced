// Creating the tool bar in the look the settings ask for, and capturing and
// restoring its arrangement through settings.toolButtons.
#include <cstdlib>
#include <cstring>

#include "app/accessible_names.h"
#include "app/shell.h"
#include "app/toolbar_statusbar.h"
#include "resources/resource.h"
#include "settings/settings.h"

namespace {

// More positions than this are not restored from a saved layout.
constexpr int kMaxRestoredButtons = 256;

void AddButton(HWND bar, int entry) {
  SendMessageA(bar, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&toolBarButtons[entry]));
}

// Rebuilds the saved arrangement, skipping bytes that name no button.
void RestoreLayout(HWND bar) {
  // Removes the first button until the message fails, which it does once the bar is empty.
  while (SendMessageA(bar, TB_DELETEBUTTON, 0, 0) != 0) {
  }
  int count = settings.toolButtonCount;
  if (count > kMaxRestoredButtons) count = kMaxRestoredButtons;
  for (int i = 0; i < count; ++i) {
    BYTE entry = settings.toolButtons[i];
    if (entry < TOOLBAR_BUTTON_COUNT) AddButton(bar, entry);
  }
}

// The saved byte of a button the bar holds: 3 for a separator, else the
// table index its string index names; -1 when it names none.
int SavedIndexOf(const TBBUTTON& button) {
  if (button.idCommand == 0) return TOOLBAR_SEPARATOR_INDEX;
  // The bound of 11 keeps the closing -1 out of reach. String index 5 gives entry 6, Paste; a
  // button with any other string index is looked up by its command.
  if (button.iString >= 0 && button.iString < 11) return customizeOrder[button.iString];
  for (int i = 0; i < TOOLBAR_BUTTON_COUNT; ++i) {
    if (toolBarButtons[i].idCommand == button.idCommand) return i;
  }
  return -1;
}

}  // namespace

HWND CreateToolBar(HWND owner) {
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS | CCS_TOP | CCS_ADJUSTABLE;
  if (!settings.toolStrings) style |= TBSTYLE_TOOLTIPS;
  if (settings.showToolBar) style |= WS_VISIBLE;
  // Begins with the default buttons, which a saved arrangement replaces below. The zero sizes
  // leave the dimensions to the control.
  HWND bar = CreateToolbarEx(owner, style, TOOLBAR_CHILD_ID, 15, HINST_COMMCTRL,
                             settings.largeIcons ? IDB_STD_LARGE_COLOR : IDB_STD_SMALL_COLOR, toolBarButtons,
                             TOOLBAR_DEFAULT_COUNT, 0, 0, 0, 0, sizeof(TBBUTTON));
  if (settings.toolStrings) {
    // The bar numbers added strings from 0, so loading the ids in order makes the text of
    // IDS_BUTTON_FIRST + 3 match iString 3, Cut.
    for (UINT id = IDS_BUTTON_FIRST; id <= IDS_BUTTON_FIRST + 10; ++id) {
      char text[32];
      std::memset(text, 0, sizeof text);
      LoadStringA(appInstance, id, text, sizeof text - 1);  // the last byte stays the second NUL
      SendMessageA(bar, TB_ADDSTRINGA, 0, reinterpret_cast<LPARAM>(text));
    }
  }
  if (settings.toolButtons != nullptr) {
    RestoreLayout(bar);
    // The block is used once: the bar now holds the arrangement, and null keeps a later
    // CreateToolBar from reading freed memory.
    std::free(settings.toolButtons);
    settings.toolButtons = nullptr;
  }
  NameForScreenReaders(bar, IDS_ACCESSIBLE_TOOLBAR);
  return bar;
}

int SaveToolBarLayout(HWND toolBar) {
  LRESULT buttons = SendMessageA(toolBar, TB_BUTTONCOUNT, 0, 0);
  int count = buttons > 0 ? static_cast<int>(buttons) : 0;
  std::free(settings.toolButtons);
  // One byte more than the buttons, for the end mark, so even an empty bar asks for a nonzero
  // size.
  settings.toolButtons = static_cast<BYTE*>(std::malloc(static_cast<size_t>(count) + 1));
  settings.toolButtonCount = 0;
  if (settings.toolButtons == nullptr) return 0;
  int stored = 0;
  for (int i = 0; i < count; ++i) {
    TBBUTTON button{};
    if (!SendMessageA(toolBar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button))) continue;
    int index = SavedIndexOf(button);
    // A button that names no entry is left out, so stored never passes count and the end mark
    // still fits.
    if (index >= 0) settings.toolButtons[stored++] = static_cast<BYTE>(index);
  }
  settings.toolButtons[stored] = 0xFF;
  settings.toolButtonCount = stored;
  return 1;
}

HWND RecreateToolBar(HWND owner, HWND toolBar, UINT command) {
  switch (command) {
    case IDM_VIEW_TOOLBAR_LARGE:
      settings.largeIcons = 1;
      settings.showToolBar = 1;
      break;
    case IDM_VIEW_TOOLBAR_SMALL:
      settings.largeIcons = 0;
      settings.showToolBar = 1;
      break;
    case IDM_VIEW_TOOLBAR_TEXT:
      settings.toolStrings = !settings.toolStrings;
      break;
    default:
      return toolBar;
  }
  // The order matters: the old bar must be read while it exists, and CreateToolBar then rebuilds
  // the new one from the captured settings.
  SaveToolBarLayout(toolBar);
  DestroyWindow(toolBar);
  HWND bar = CreateToolBar(owner);
  RECT client{};
  GetClientRect(owner, &client);
  // Posted so that the caller stores the new handle in toolBar first; a WM_SIZE sent now would lay
  // out the destroyed bar.
  PostMessageA(owner, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
  return bar;
}

void InitToolBarMenu(HWND toolBar, HMENU menu) {
  bool shown = toolBar != nullptr && (GetWindowLongA(toolBar, GWL_STYLE) & WS_VISIBLE) != 0;
  // A hidden bar marks the None item, whatever the icon size. The text item has its own check
  // mark, outside the radio group.
  UINT mark = !shown ? IDM_VIEW_TOOLBAR_NONE : settings.largeIcons ? IDM_VIEW_TOOLBAR_LARGE : IDM_VIEW_TOOLBAR_SMALL;
  CheckMenuRadioItem(menu, IDM_VIEW_TOOLBAR_NONE, IDM_VIEW_TOOLBAR_SMALL, mark, MF_BYCOMMAND);
  CheckMenuItem(menu, IDM_VIEW_TOOLBAR_TEXT, MF_BYCOMMAND | (settings.toolStrings ? MF_CHECKED : MF_UNCHECKED));
}
