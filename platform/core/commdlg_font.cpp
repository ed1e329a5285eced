// The font and colour dialogs.
#include <cstdlib>
#include <cstring>

#include "platform/core/backend_ui.h"
#include "platform/core/commdlg_error.h"
#include "platform/win32_commdlg.h"

// A refusal by the backend returns FALSE with the error still 0 and the caller's font untouched.
// On success the size follows from the height: -16 gives 16 * 720 / 96 = 120, which is 12 points.
BOOL ChooseFontA(LPCHOOSEFONTA record) {
  SetCommDlgError(0);
  if (record == nullptr || record->lpLogFont == nullptr) {
    SetCommDlgError(CDERR_INITIALIZATION);
    return FALSE;
  }
  FontDialogRequest request{};
  request.owner = record->hwndOwner;
  request.hasInitial = (record->Flags & CF_INITTOLOGFONTSTRUCT) != 0;
  if (request.hasInitial) {
    request.initial = *record->lpLogFont;
    // The caller's name may fill the whole array, so the last byte is forced to be a terminator.
    request.initial.lfFaceName[LF_FACESIZE - 1] = '\0';
  }
  request.flags = record->Flags;
  LOGFONTA chosen{};
  if (!TheUiBackend().ChooseFont(request, &chosen)) {
    return FALSE;
  }
  chosen.lfFaceName[LF_FACESIZE - 1] = '\0';
  *record->lpLogFont = chosen;
  // Tenths of a point at 96 pixels per inch.
  record->iPointSize = std::abs(chosen.lfHeight) * 720 / 96;
  // Weights from 700 up count as bold; italic is added independently.
  record->nFontType = SCREEN_FONTTYPE | (chosen.lfWeight >= 700 ? BOLD_FONTTYPE : REGULAR_FONTTYPE) |
                      (chosen.lfItalic ? ITALIC_FONTTYPE : 0);
  return TRUE;
}

BOOL ChooseColorA(LPCHOOSECOLORA record) {
  SetCommDlgError(0);
  if (record == nullptr || record->lpCustColors == nullptr) {
    SetCommDlgError(CDERR_INITIALIZATION);
    return FALSE;
  }
  ColorDialogRequest request{};
  request.owner = record->hwndOwner;
  request.hasInitial = (record->Flags & CC_RGBINIT) != 0;
  request.initial = request.hasInitial ? record->rgbResult : 0;
  // The backend works on this copy, so the caller's colours stay as they were when it returns
  // false.
  std::memcpy(request.custom, record->lpCustColors, sizeof(request.custom));
  request.flags = record->Flags;
  COLORREF chosen = 0;
  if (!TheUiBackend().ChooseColor(&request, &chosen)) {
    return FALSE;
  }
  // The custom colours the user set are kept for the next use.
  std::memcpy(record->lpCustColors, request.custom, sizeof(request.custom));
  // Only the three colour bytes are kept: 0xFF123456 becomes 0x00123456.
  record->rgbResult = chosen & 0x00FFFFFF;
  return TRUE;
}
