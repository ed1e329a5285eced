// The view font: its metrics on the column grid, the font chooser and the
// font command.
#include "view/view_internal.h"

int MeasureFont(HWND window, HFONT font, int* charWidth, int* lineHeight) {
  HDC dc = GetDC(window);
  HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(font));
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  *charWidth = metrics.tmAveCharWidth;
  *lineHeight = metrics.tmHeight;
  int extra = 0;
  if (metrics.tmCharSet == SHIFTJIS_CHARSET) {
    // Two grid columns minus the advance of a double-byte glyph.
    if (metrics.tmWeight == FW_BOLD && metrics.tmOverhang == 0) {
      extra = 2 * metrics.tmAveCharWidth - metrics.tmMaxCharWidth;
    } else {
      // The glyph is first taken to be as wide as the font is high: an average width of 8 and a
      // height of 16 give 0. A height of 18 would give -2, so the maximum width is used instead.
      extra = 2 * metrics.tmAveCharWidth - metrics.tmHeight - metrics.tmOverhang;
      if (extra < 0) extra = 2 * metrics.tmAveCharWidth - metrics.tmMaxCharWidth;
    }
  }
  // The old font goes back before the device context is released, as GDI requires.
  SelectObject(dc, oldFont);
  ReleaseDC(window, dc);
  return extra;
}

int ChooseViewFont(HWND owner) {
  CHOOSEFONTA record{};
  record.lStructSize = sizeof record;
  record.hwndOwner = owner;
  record.lpLogFont = &settings.logFont;
  record.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_FIXEDPITCHONLY;
  return ChooseFontA(&record);
}

LRESULT FontCommand(HWND view) {
  if (ChooseViewFont(mainWindow)) {
    if (viewState.viewFont) DeleteObject(reinterpret_cast<HGDIOBJ>(viewState.viewFont));
    viewState.viewFont = CreateFontIndirectA(&settings.logFont);
    viewState.charExtra =
        MeasureFont(view, viewState.viewFont, &viewState.charWidth, &viewState.lineHeight);
    int cols = viewState.clientWidth / viewState.charWidth;
    int rows = viewState.clientHeight / viewState.lineHeight;
    // A window smaller than one cell still counts as one column and one row.
    viewState.pageCols = cols > 1 ? cols : 1;
    viewState.pageLines = rows > 1 ? rows : 1;
    SendMessageA(view, VM_RESETVIEW, 0, 0);
    RefreshCaret(view);
  } else {
    // The dialog works directly on settings.logFont, so after a cancel the record is filled again
    // from the font still in use.
    GetObjectA(viewState.viewFont, sizeof(LOGFONTA), &settings.logFont);
  }
  return 0;
}
