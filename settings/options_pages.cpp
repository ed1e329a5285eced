// The dialog procedures of the Options sheet's pages: each fills its controls
// from `settings` when made and writes them back on PSN_APPLY (OK) only.
#include "shared/shell_handles.h"
#include "document/line_list.h"
#include "resources/resource.h"
#include "settings/options_sheet.h"
#include "settings/settings.h"
#include "shared/view_messages.h"

namespace {

// Ties a check box to the int setting it shows, so one loop can serve every box in a table.
struct CheckField {
  int id;
  int* field;
};

const CheckField kDisplayMarks[] = {
    {IDC_SHOW_TAB, &settings.showTab},
    {IDC_SHOW_CRLF, &settings.showCrlf},
    {IDC_SHOW_EOF, &settings.showEof},
    {IDC_SHOW_DBSP, &settings.showDbsp},
    {IDC_WRAP_LINES, &settings.wrapLines},
};

const CheckField kBehaviour[] = {
    {IDC_AUTO_INDENT, &settings.autoIndent},
    {IDC_AUTO_DELETE_SPACES, &settings.autoDeleteSpaces},
    {IDC_AUTO_IM_OPEN, &settings.autoImOpen},
};

void ShowChecks(HWND page, const CheckField* fields, int count) {
  for (int i = 0; i < count; ++i) CheckDlgButton(page, fields[i].id, *fields[i].field ? BST_CHECKED : BST_UNCHECKED);
}

// Writes straight into `settings`, so a caller that must know an old value copies it before the
// call.
void TakeChecks(HWND page, const CheckField* fields, int count) {
  for (int i = 0; i < count; ++i) *fields[i].field = IsDlgButtonChecked(page, fields[i].id) == BST_CHECKED ? 1 : 0;
}

bool IsApply(LPARAM lParam) {
  const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
  return notice != nullptr && notice->code == PSN_APPLY;
}

void ApplyDisplayPage(HWND page) {
  // Both old values are taken before TakeChecks and the clamp overwrite them; the comparisons
  // below decide which parts of the view need refreshing.
  int oldTabCount = settings.tabCount;
  int oldWrap = settings.wrapLines;
  TakeChecks(page, kDisplayMarks, 5);
  // An empty box reads 0; anything outside 1..16 is brought into it.
  int n = static_cast<int>(GetDlgItemInt(page, IDC_TAB_COUNT, nullptr, FALSE));
  if (n < 1) n = 1;
  if (n > 16) n = 16;
  settings.tabCount = n;
  // A box reading 40 becomes 16 and, with 4 stored before, triggers the re-measure; a box still
  // reading 4 skips it and leaves the caret where it was.
  if (n != oldTabCount) {
    RecomputeWidestLine(n);
    SendMessageA(mainWindow, VM_RESETVIEW, 0, 0);
  }
  // The view's command turns wrapping over itself, so that it re-lays at once.
  if (settings.wrapLines != oldWrap) {
    // TakeChecks has already stored the new state, so the old one goes back first. Going from 0 to
    // 1, the field returns to 0 and the command flips it to 1; left at 1, it would be flipped back
    // to 0.
    settings.wrapLines = oldWrap;
    SendMessageA(mainWindow, WM_COMMAND, IDM_VIEW_WRAP, 0);
  }
  // WM_INITDIALOG seeded this with the stored colour, so OK without a new choice changes nothing.
  settings.markColor = pendingMarkColor;
  settings.fullPathName = IsDlgButtonChecked(page, IDC_FULL_PATH_NAME) == BST_CHECKED ? 1 : 0;
}

}  // namespace

INT_PTR DisplayPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      ShowChecks(page, kDisplayMarks, 5);
      // The low word is the upper bound and the high word the lower one.
      SendMessageA(GetDlgItem(page, IDC_TAB_COUNT_UPDOWN), UDM_SETRANGE, 0, MAKELONG(16, 1));
      // Two digits still allow 0 and 17 to 99, which is why ApplyDisplayPage clamps.
      SendMessageA(GetDlgItem(page, IDC_TAB_COUNT), EM_LIMITTEXT, 2, 0);
      SetDlgItemInt(page, IDC_TAB_COUNT, static_cast<UINT>(settings.tabCount), FALSE);
      pendingMarkColor = settings.markColor;
      CheckDlgButton(page, IDC_FULL_PATH_NAME, settings.fullPathName ? BST_CHECKED : BST_UNCHECKED);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDC_MARK_COLOR && ChooseMarkColor(page)) pendingMarkColor = markColorChoice.rgbResult;
      return TRUE;
    case WM_NOTIFY:
      if (IsApply(lParam)) ApplyDisplayPage(page);
      return TRUE;
    default:
      return FALSE;
  }
}

INT_PTR BehaviourPageProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      ShowChecks(page, kBehaviour, 3);
      return TRUE;
    case WM_NOTIFY:
      if (IsApply(lParam)) TakeChecks(page, kBehaviour, 3);
      return TRUE;
    case WM_COMMAND:
      return TRUE;
    default:
      return FALSE;
  }
}
