// The open and save dialogs in their wide form: the filter texts show right on
// any code page, and a chosen name reaches the program in CP932, or not at all.
#include <windows.h>
#include <commdlg.h>

#include <string>

#include "platform/windows/cp932_records.h"
#include "platform/windows/file_dialog_texts.h"
#include "platform/windows/wide_text.h"

namespace {

// A name with no CP932 form is one the program cannot open or write: it says so,
// and the dialog counts as cancelled.
void SayNameUnusable(HWND owner, UINT textId) {
  const WCHAR* text = nullptr;
  const WCHAR* caption = nullptr;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  int textLength = LoadStringW(instance, textId, reinterpret_cast<LPWSTR>(&text), 0);
  int captionLength = LoadStringW(instance, fileDialogTextIds.caption, reinterpret_cast<LPWSTR>(&caption), 0);
  if (textLength <= 0 || captionLength <= 0) return;
  MessageBoxW(owner, std::wstring(text, textLength).c_str(), std::wstring(caption, captionLength).c_str(),
              MB_OK | MB_ICONEXCLAMATION);
}

BOOL RunWide(LPOPENFILENAMEA narrow, bool save) {
  if (narrow == nullptr || narrow->lStructSize < OPENFILENAME_SIZE_VERSION_400A) {
    return save ? GetSaveFileNameA(narrow) : GetOpenFileNameA(narrow);
  }
  WideFileRecord wide;
  MakeWideFileRecord(*narrow, &wide);
  BOOL chosen = save ? GetSaveFileNameW(&wide.record) : GetOpenFileNameW(&wide.record);
  if (!chosen) {
    narrow->nFilterIndex = wide.record.nFilterIndex;
    return FALSE;
  }
  if (!UpdateNarrowFileRecord(wide.record, narrow)) {
    SayNameUnusable(narrow->hwndOwner, save ? fileDialogTextIds.saveNameNotCp932 : fileDialogTextIds.openNameNotCp932);
    return FALSE;
  }
  return TRUE;
}

}  // namespace

BOOL Cp932GetOpenFileName(LPOPENFILENAMEA record) { return RunWide(record, false); }

BOOL Cp932GetSaveFileName(LPOPENFILENAMEA record) { return RunWide(record, true); }
