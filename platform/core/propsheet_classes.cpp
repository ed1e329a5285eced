/*
 * Provides what the sheet's controls share: the registration of the tab and up-down window classes
 * and a two-tone edge drawn with pens.
 */
#include "platform/core/propsheet_classes.h"

#include "platform/win32_gdi.h"
#include "platform/win32_propsheet.h"
#include "platform/win32_window.h"

namespace {

// Asks for the class by name first, so repeated calls do nothing more.
void RegisterOnce(const char* name, WNDPROC procedure) {
  WNDCLASSEXA existing{};
  if (GetClassInfoExA(nullptr, name, &existing)) return;
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_GLOBALCLASS | CS_DBLCLKS;
  windowClass.lpfnWndProc = procedure;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  // A class brush may be a system colour index plus one; the one keeps index 0 from looking like
  // no brush.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_BTNFACE + 1));
  windowClass.lpszClassName = name;
  RegisterClassExA(&windowClass);
}

void Line(HDC dc, int x0, int y0, int x1, int y1) {
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
}

}  // namespace

void RegisterSheetControlClasses() {
  RegisterOnce(WC_TABCONTROLA, TabControlProc);
  RegisterOnce(UPDOWN_CLASSA, UpDownProc);
}

void DrawRaisedEdge(HDC dc, const RECT& rect, bool sunken) {
  HPEN light = CreatePen(PS_SOLID, 0, GetSysColor(sunken ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT));
  HPEN dark = CreatePen(PS_SOLID, 0, GetSysColor(sunken ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW));
  HGDIOBJ old = SelectObject(dc, light);
  Line(dc, rect.left, rect.bottom - 1, rect.left, rect.top);
  Line(dc, rect.left, rect.top, rect.right - 1, rect.top);
  SelectObject(dc, dark);
  Line(dc, rect.right - 1, rect.top, rect.right - 1, rect.bottom - 1);
  // LineTo leaves out its end point, so the line runs one pixel past the corner: from 9 to -1
  // paints 9 down to 0.
  Line(dc, rect.right - 1, rect.bottom - 1, rect.left - 1, rect.bottom - 1);
  // A pen still selected into a device context must not be deleted, so the old one goes back
  // first.
  SelectObject(dc, old);
  DeleteObject(light);
  DeleteObject(dark);
}
