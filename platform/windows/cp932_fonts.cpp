// Fonts by their wide descriptions: the program's face names are CP932 (so they
// are stored), and the system's narrow calls would read them in the user's code
// page, so a Japanese face would not be found by its name on a Western system.
#include <windows.h>
#include <commdlg.h>

#include <string>

#include "platform/windows/cp932_records.h"
#include "platform/windows/wide_text.h"

HFONT Cp932CreateFontIndirect(const LOGFONTA* logFont) {
  if (logFont == nullptr) return CreateFontIndirectA(logFont);
  LOGFONTW wide;
  MakeWideLogFont(*logFont, &wide);
  // Drawn with a Shift-JIS font, the view's CP932 bytes are read in code page 932
  // by the narrow text calls, whatever the system's code page.
  wide.lfCharSet = SHIFTJIS_CHARSET;
  return CreateFontIndirectW(&wide);
}

int Cp932GetObject(HANDLE object, int size, LPVOID buffer) {
  if (buffer == nullptr || size != sizeof(LOGFONTA) || GetObjectType(object) != OBJ_FONT) {
    return GetObjectA(object, size, buffer);
  }
  LOGFONTW wide;
  if (GetObjectW(object, sizeof wide, &wide) == 0) return 0;
  MakeNarrowLogFont(wide, static_cast<LOGFONTA*>(buffer));
  return size;
}

BOOL Cp932ChooseFont(LPCHOOSEFONTA narrow) {
  if (narrow == nullptr || narrow->lStructSize != sizeof(CHOOSEFONTA) || narrow->lpLogFont == nullptr) {
    return ChooseFontA(narrow);
  }
  LOGFONTW font;
  MakeWideLogFont(*narrow->lpLogFont, &font);
  CHOOSEFONTW wide{};
  wide.lStructSize = sizeof wide;
  wide.hwndOwner = narrow->hwndOwner;
  wide.hDC = narrow->hDC;
  wide.lpLogFont = &font;
  wide.iPointSize = narrow->iPointSize;
  wide.Flags = narrow->Flags;
  wide.rgbColors = narrow->rgbColors;
  wide.lCustData = narrow->lCustData;
  wide.lpfnHook = narrow->lpfnHook;
  std::wstring templateName;
  if (narrow->lpTemplateName != nullptr && !IS_INTRESOURCE(narrow->lpTemplateName)) {
    templateName = Cp932ToWideLossy(narrow->lpTemplateName);
    wide.lpTemplateName = templateName.c_str();
  } else {
    wide.lpTemplateName = reinterpret_cast<LPCWSTR>(narrow->lpTemplateName);
  }
  wide.hInstance = narrow->hInstance;
  std::wstring style(LF_FACESIZE, L'\0');
  if ((narrow->Flags & CF_USESTYLE) && narrow->lpszStyle != nullptr) {
    style = Cp932ToWideLossy(narrow->lpszStyle);
    style.resize(LF_FACESIZE);
    wide.lpszStyle = style.data();
  }
  wide.nFontType = narrow->nFontType;
  wide.nSizeMin = narrow->nSizeMin;
  wide.nSizeMax = narrow->nSizeMax;
  if (!ChooseFontW(&wide)) return FALSE;
  LOGFONTA chosen;
  // A face the program could not name again is not taken.
  if (!MakeNarrowLogFont(font, &chosen)) {
    MessageBeep(MB_OK);
    return FALSE;
  }
  *narrow->lpLogFont = chosen;
  narrow->iPointSize = wide.iPointSize;
  narrow->Flags = wide.Flags;
  narrow->rgbColors = wide.rgbColors;
  narrow->nFontType = wide.nFontType;
  return TRUE;
}
