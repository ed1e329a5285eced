// The Options sheet: two pages given as records, no Apply button, and a set-up
// procedure that takes the help button out of the caption.
#include "settings/options_sheet.h"

#include "shared/shell_handles.h"
#include "resources/resource.h"
#include "settings/settings.h"

COLORREF pendingMarkColor = 0;
// Kept outside markColorChoice because that record is cleared on every call, while the dialog
// writes edited custom colours back here.
COLORREF customColors[16] = {};
CHOOSECOLORA markColorChoice = {};

INT_PTR ShowOptionsSheet(HWND owner) {
  char caption[32] = "";
  LoadStringA(appInstance, IDS_OPTIONS_CAPTION, caption, sizeof caption);

  PROPSHEETPAGEA pages[2] = {};
  const int templates[2] = {IDD_OPTIONS_DISPLAY, IDD_OPTIONS_BEHAVIOUR};
  const DLGPROC procedures[2] = {DisplayPageProc, BehaviourPageProc};
  // The two arrays are matched by index, and their order is the order of the tabs.
  for (int i = 0; i < 2; ++i) {
    pages[i].dwSize = sizeof pages[i];
    pages[i].dwFlags = PSP_DEFAULT;
    pages[i].hInstance = appInstance;
    pages[i].pszTemplate = MAKEINTRESOURCEA(templates[i]);
    pages[i].pfnDlgProc = procedures[i];
  }
  PROPSHEETHEADERA header = {};
  header.dwSize = sizeof header;
  // PSH_PROPSHEETPAGE makes ppsp be read as page records instead of page handles, and without
  // PSH_USECALLBACK the callback would be ignored.
  header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_USECALLBACK;
  header.hwndParent = owner;
  header.hInstance = appInstance;
  header.pszCaption = caption;
  header.nPages = 2;
  header.nStartPage = 0;
  header.ppsp = pages;
  header.pfnCallback = OptionsSheetCallback;
  // The sheet is modal, so the local page records and caption outlive it.
  return PropertySheetA(&header);
}

int OptionsSheetCallback(HWND sheet, UINT message, LPARAM) {
  // This message comes once the sheet's window exists, so its style can be changed.
  if (message == PSCB_INITIALIZED) {
    SetWindowLongA(sheet, GWL_EXSTYLE, GetWindowLongA(sheet, GWL_EXSTYLE) ^ WS_EX_CONTEXTHELP);
  }
  return 0;
}

BOOL ChooseMarkColor(HWND owner) {
  markColorChoice = CHOOSECOLORA{};
  markColorChoice.lStructSize = sizeof markColorChoice;
  markColorChoice.hwndOwner = owner;
  markColorChoice.hInstance = nullptr;
  // The stored colour, not one chosen since the sheet opened.
  markColorChoice.rgbResult = settings.markColor;
  markColorChoice.lpCustColors = customColors;
  // Without this flag the dialog would ignore the rgbResult set above.
  markColorChoice.Flags = CC_RGBINIT;
  return ChooseColorA(&markColorChoice);
}
