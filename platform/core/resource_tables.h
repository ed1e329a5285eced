// The program's resources as compiled tables. resources/ruvo.rc is the one source;
// a build step turns it into these tables (texts already in CP932), and the
// resource calls (LoadMenuA, LoadAcceleratorsA, LoadStringA, DialogBoxParamA,
// LoadIcon/LoadImageA) read them through the lookups at the end.
#pragma once

#include "platform/win32_types.h"

// One menu item in a flattened tree: a pop-up's children follow it with depth + 1.
struct ResMenuItem {
  int depth;         // 0 for items of the menu bar
  UINT flags;        // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_CHECKED as written
  UINT id;           // command id; 0 for pop-ups and separators
  const char* text;  // CP932, with "&" mnemonics and "\t" before shortcut texts
};

struct ResMenu {
  int id;
  const ResMenuItem* items;
  int count;
};

struct ResAccel {
  BYTE fVirt;  // FVIRTKEY | FCONTROL | FSHIFT | FALT | FNOINVERT
  WORD key;
  WORD cmd;
};

struct ResAccelTable {
  int id;
  const ResAccel* entries;
  int count;
};

struct ResString {
  UINT id;
  const char* text;  // CP932
};

struct ResDialogItem {
  const char* className;  // "BUTTON", "EDIT", "STATIC", "msctls_updown32", ...
  const char* text;       // CP932; for an icon control the icon's id as decimal text
  int id;
  DWORD style;  // full window style, WS_CHILD | WS_VISIBLE included
  DWORD exStyle;
  short x, y, cx, cy;  // dialog units
};

struct ResDialog {
  int id;
  const char* caption;  // CP932
  DWORD style;
  DWORD exStyle;
  const char* fontName;  // CP932
  int pointSize;
  short x, y, cx, cy;  // dialog units
  const ResDialogItem* items;
  int count;
};

struct ResIcon {
  int id;
  const unsigned char* data;  // the icon image (PNG bytes)
  size_t size;
};

// Lookups over the compiled tables; null when the id is not there.
const ResMenu* FindMenuResource(int id);
const ResAccelTable* FindAccelResource(int id);
const ResString* FindStringResource(UINT id);
const ResDialog* FindDialogResource(int id);
const ResIcon* FindIconResource(int id);
