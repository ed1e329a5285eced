// The tool bar reports to its owner in UTF-16: its tool tips and the customize
// dialog's button names reach the screen as the program's CP932 texts on any code
// page. The program answers in its narrow form; the answer is turned here.
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>

#include "platform/windows/cp932_records.h"
#include "platform/windows/cp932_relay.h"
#include "platform/windows/wide_text.h"

namespace {

bool IsToolBar(HWND window) {
  WCHAR name[32] = L"";
  GetClassNameW(window, name, 32);
  return std::wcscmp(name, TOOLBARCLASSNAMEW) == 0;
}

LRESULT AskForToolTip(HWND owner, WPARAM wParam, NMTTDISPINFOW* wide, WNDPROC next) {
  NMTTDISPINFOA narrow;
  MakeNarrowToolTip(*wide, &narrow);
  LRESULT result = CallWindowProcA(next, owner, WM_NOTIFY, wParam, reinterpret_cast<LPARAM>(&narrow));
  AnswerWideToolTip(narrow, wide);
  return result;
}

LRESULT AskForButtonInfo(HWND owner, WPARAM wParam, NMTOOLBARW* wide, WNDPROC next) {
  NMTOOLBARA narrow{};
  narrow.hdr = wide->hdr;
  narrow.hdr.code = TBN_GETBUTTONINFOA;
  narrow.iItem = wide->iItem;
  narrow.tbButton = wide->tbButton;
  narrow.rcButton = wide->rcButton;
  // As many bytes as the wide buffer has units: every CP932 text turned fits it.
  std::string text(wide->pszText != nullptr && wide->cchText > 0 ? static_cast<size_t>(wide->cchText) : 0, '\0');
  narrow.pszText = text.empty() ? nullptr : text.data();
  narrow.cchText = static_cast<int>(text.size());
  LRESULT result = CallWindowProcA(next, owner, WM_NOTIFY, wParam, reinterpret_cast<LPARAM>(&narrow));
  wide->tbButton = narrow.tbButton;
  if (narrow.pszText != nullptr) {
    std::wstring name = Cp932ToWideLossy(std::string_view(text.c_str()));
    CopyWideWhole(name, wide->pszText, static_cast<size_t>(wide->cchText));
  }
  return result;
}

}  // namespace

HWND Cp932CreateToolbarEx(HWND owner, DWORD style, UINT id, int bitmaps, HINSTANCE bitmapInstance,
                          UINT_PTR bitmapId, LPCTBBUTTON buttons, int buttonCount, int buttonWidth,
                          int buttonHeight, int bitmapWidth, int bitmapHeight, UINT buttonSize) {
  // The tool bar asks its owner in which form to report while it is being made.
  RelayOwnerMessages(owner);
  HWND bar = CreateToolbarEx(owner, style, id, bitmaps, bitmapInstance, bitmapId, buttons, buttonCount, buttonWidth,
                             buttonHeight, bitmapWidth, bitmapHeight, buttonSize);
  if (bar != nullptr) SendMessageW(bar, TB_SETUNICODEFORMAT, TRUE, 0);
  return bar;
}

bool RelayToolBarNotice(HWND owner, UINT message, WPARAM wParam, LPARAM lParam, WNDPROC next, LRESULT* result) {
  if (message == WM_NOTIFYFORMAT && lParam == NF_QUERY && IsToolBar(reinterpret_cast<HWND>(wParam))) {
    *result = NFR_UNICODE;
    return true;
  }
  if (message != WM_NOTIFY || lParam == 0) return false;
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header->code == TTN_GETDISPINFOW) {
    *result = AskForToolTip(owner, wParam, reinterpret_cast<NMTTDISPINFOW*>(lParam), next);
    return true;
  }
  if (header->code == TBN_GETBUTTONINFOW && IsToolBar(header->hwndFrom)) {
    *result = AskForButtonInfo(owner, wParam, reinterpret_cast<NMTOOLBARW*>(lParam), next);
    return true;
  }
  return false;
}
