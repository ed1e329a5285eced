// The status bar: "レディ", the caret's line and column, and the code of the
// character under the caret.
#include <cstdio>

#include "app/accessible_names.h"
#include "app/shell.h"
#include "app/toolbar_statusbar.h"
#include "resources/resource.h"
#include "settings/settings.h"

namespace {

void FillMenuHelpIds(HWND owner) {
  HMENU bar = GetMenu(owner);
  HMENU views[3] = {bar, GetSubMenu(bar, 0), GetSubMenu(bar, 2)};
  menuHelpIds[0] = 0;
  menuHelpIds[1] = 0;
  for (int i = 0; i < 3; ++i) {
    // The handle is cut to 32 bits to fit the word, and ShowMenuHelp cuts its menu the same way
    // before comparing. The File menu, i = 1, takes words 4 and 5.
    menuHelpIds[2 + 2 * i] = static_cast<UINT>(reinterpret_cast<UINT_PTR>(views[i]));
    menuHelpIds[3 + 2 * i] = 50000;
  }
  menuHelpIds[8] = 0;
  menuHelpIds[9] = 0;
}

}  // namespace

HWND CreateStatusBar(HWND owner) {
  FillMenuHelpIds(owner);
  LONG style = WS_CHILD | WS_CLIPSIBLINGS | CCS_BOTTOM | SBARS_SIZEGRIP;
  if (settings.showStatusBar) style |= WS_VISIBLE;
  HWND bar = CreateStatusWindowA(style, nullptr, owner, STATUSBAR_CHILD_ID);
  NameForScreenReaders(bar, IDS_ACCESSIBLE_STATUSBAR);
  return bar;
}

void LayoutStatusBar(HWND bar, int width) {
  // Right edges of the parts: width 800 gives 400 and 600, and -1 lets the last part run to the
  // bar's end.
  int edges[3] = {width / 2, (width / 4) * 3, -1};
  SendMessageA(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges));
  char ready[32] = "";
  LoadStringA(appInstance, IDS_READY, ready, sizeof ready);
  SendMessageA(bar, SB_SETTEXT, 0 | SBT_NOBORDERS, reinterpret_cast<LPARAM>(ready));
}

void ShowStatusPosition(int column, int lineNo, unsigned short charCode) {
  if (statusBar == nullptr) return;
  char format[32] = "";
  char text[64];
  LoadStringA(appInstance, IDS_CARET_POSITION, format, sizeof format);
  // The caret is counted from 0 but shown from 1, and the line comes before the column, so the
  // loaded format must take them in that order.
  std::snprintf(text, sizeof text, format, lineNo + 1, column + 1);
  SendMessageA(statusBar, SB_SETTEXT, 1, reinterpret_cast<LPARAM>(text));
  text[0] = '\0';
  // A double-byte character is handed over low byte first: 0xA082 gives 0x82, then 0xA0. For 0
  // neither branch runs and the empty text clears the part.
  if (charCode >= 256) {
    LoadStringA(appInstance, IDS_CHAR_CODE_DOUBLE, format, sizeof format);
    std::snprintf(text, sizeof text, format, charCode & 0xFF, charCode >> 8);
  } else if (charCode != 0) {
    LoadStringA(appInstance, IDS_CHAR_CODE_SINGLE, format, sizeof format);
    std::snprintf(text, sizeof text, format, charCode);
  }
  SendMessageA(statusBar, SB_SETTEXT, 2, reinterpret_cast<LPARAM>(text));
}
