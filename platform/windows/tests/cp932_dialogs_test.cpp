// The system's find dialog and tool bar in their wide forms, driven as the user
// would, with an ANSI owner as the program's main window is. They need windows:
// under Wine without a display they skip.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/win32.h"

#include <dlgs.h>

namespace {

// Stays 0 until SetUp registers the message; OwnerProc tests for that, because WM_NULL is 0 too
// and would otherwise be taken for a find report.
UINT findMessage = 0;
// The record's address as the last report carried it. A test sets it to null before an action to
// see whether a new report comes.
FINDREPLACEA* reported = nullptr;
// A copy taken while the report is handled, since the record's buffer changes with later actions.
std::string reportedText;
DWORD reportedFlags = 0;
LPARAM hookStartedWith = 0;

std::string reportedReplacement;
std::string actionsSeen;
HWND closeFromInside = nullptr;

// Plays the program's main window: an ANSI window that knows only the narrow notification codes,
// so a wide question gets an answer here only if it was translated on the way.
LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != 0 && message == findMessage) {
    reported = reinterpret_cast<FINDREPLACEA*>(lParam);
    reportedText = reported->lpstrFindWhat;
    reportedFlags = reported->Flags;
    // A find dialog's record has no replacement buffer, so the pointer is null there.
    if (reported->lpstrReplaceWith != nullptr) reportedReplacement = reported->lpstrReplaceWith;
    actionsSeen += (reportedFlags & FR_REPLACEALL) ? "all " : (reportedFlags & FR_DIALOGTERM) ? "end " : "other ";
    // As the program's replace all does: the dialog is closed from inside.
    if ((reportedFlags & FR_REPLACEALL) && closeFromInside != nullptr) {
      // Sent, not posted: the closing report re-enters this procedure and adds "end " before the
      // next line runs. The inner call also overwrites reportedFlags.
      SendMessageA(closeFromInside, WM_CLOSE, 0, 0);
      actionsSeen += IsWindow(closeFromInside) ? "(still there) " : "(gone) ";
    }
    return 0;
  }
  if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == TTN_GETDISPINFOA) {
    auto* tip = reinterpret_cast<NMTTDISPINFOA*>(lParam);
    std::strcpy(tip->szText, "\x95\xdb\x91\xb6");  // 保存
    return 0;
  }
  if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == TBN_GETBUTTONINFOA) {
    auto* info = reinterpret_cast<NMTOOLBARA*>(lParam);
    // Only button 0 exists; 0 as the answer means there is no button at that index.
    if (info->iItem != 0) return 0;
    std::strncpy(info->pszText, "\x95\xdb\x91\xb6", static_cast<size_t>(info->cchText));
    info->tbButton.idCommand = 40003;
    return 1;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Returning 0 leaves each message to the dialog's own handling.
UINT_PTR CALLBACK ProgramHook(HWND, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) hookStartedWith = lParam;
  return 0;
}

class WideDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = OwnerProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "ruvo dialog test owner";
    // The class stays registered for the life of the process, so in later tests this call fails
    // and the first registration serves. Whether a window can be made is judged by the handle
    // below.
    RegisterClassExA(&windowClass);
    owner_ = CreateWindowExA(0, windowClass.lpszClassName, "owner", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                             nullptr, windowClass.hInstance, nullptr);
    // The skip keeps the test body from running, but TearDown still runs, hence its null check.
    if (owner_ == nullptr) GTEST_SKIP() << "no window can be made here (no display)";
    findMessage = RegisterWindowMessageA(FINDMSGSTRINGA);
    // The other recorded values carry over from test to test; a test that depends on a fresh one
    // clears it itself.
    reported = nullptr;
  }
  void TearDown() override {
    if (owner_ != nullptr) DestroyWindow(owner_);
  }
  HWND owner_ = nullptr;
};

// Seen by the options page once the sheet is up, which it then cancels.
std::wstring sheetCaption;
std::wstring tabText;

INT_PTR CALLBACK PageProc(HWND page, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) {
    // Posted, so that the texts are read from the message loop after this initialization has
    // returned.
    PostMessageW(page, WM_APP, 0, 0);
    return TRUE;
  }
  if (message == WM_APP) {
    HWND sheet = GetParent(page);
    WCHAR text[64] = L"";
    GetWindowTextW(sheet, text, 64);
    sheetCaption = text;
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 64;
    // The buffer still holds the caption; emptied, it cannot pass for the tab's text if the query
    // fails.
    text[0] = L'\0';
    SendMessageW(reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0)), TCM_GETITEMW, 0,
                 reinterpret_cast<LPARAM>(&item));
    tabText = text;
    // Ends the modal sheet, so that PropertySheetA returns to the test without a user.
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    return TRUE;
  }
  return FALSE;
}

// Sent, so the reports a click causes have reached OwnerProc by the time this returns.
void Click(HWND dialog, int id) {
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

}  // namespace

TEST_F(WideDialogs, TheFindDialogShowsAndReportsTheProgramsTextsInCp932) {
  char findWhat[64] = "\x93\xfa\x96\x7b";  // 日本
  FINDREPLACEA record{};
  record.lStructSize = sizeof record;
  record.hwndOwner = owner_;
  record.Flags = FR_DOWN | FR_ENABLEHOOK;
  record.lpfnHook = ProgramHook;
  record.lpstrFindWhat = findWhat;
  record.wFindWhatLen = sizeof findWhat;
  HWND dialog = FindTextA(&record);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(IsWindowUnicode(dialog));
  // The hook must be given the program's own narrow record, not a wide copy of it.
  EXPECT_EQ(hookStartedWith, reinterpret_cast<LPARAM>(&record));
  WCHAR shown[64] = L"";
  GetDlgItemTextW(dialog, edt1, shown, 64);
  EXPECT_EQ(std::wstring(shown), L"\u65e5\u672c");

  // One two-byte character and one half-width katakana of a single byte: three bytes in the
  // report, 8C EA B1.
  SetDlgItemTextW(dialog, edt1, L"\u8a9e\uff71");  // 語ｱ
  Click(dialog, IDOK);
  ASSERT_EQ(reported, &record);
  EXPECT_EQ(reportedText, "\x8c\xea\xb1");
  EXPECT_TRUE(reportedFlags & FR_FINDNEXT);

  // What no document can hold is found nowhere; the program is not asked.
  reported = nullptr;
  SetDlgItemTextW(dialog, edt1, L"\u00e9");
  Click(dialog, IDOK);
  EXPECT_EQ(reported, nullptr);
  // The refused text left the program's buffer as the previous search had set it.
  EXPECT_STREQ(findWhat, "\x8c\xea\xb1");

  // Closing reaches the program whatever the box holds.
  Click(dialog, IDCANCEL);
  ASSERT_EQ(reported, &record);
  EXPECT_TRUE(reportedFlags & FR_DIALOGTERM);
  EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(WideDialogs, TheToolBarAsksForItsTipsInUtf16AndTheProgramAnswersInCp932) {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  TBBUTTON button{};
  button.iBitmap = STD_FILESAVE;
  button.idCommand = 40003;
  button.fsState = TBSTATE_ENABLED;
  HWND bar = CreateToolbarEx(owner_, WS_CHILD | TBSTYLE_TOOLTIPS, 1, 15, HINST_COMMCTRL, IDB_STD_SMALL_COLOR, &button,
                             1, 0, 0, 0, 0, sizeof(TBBUTTON));
  ASSERT_NE(bar, nullptr);
  // The bar asks in UTF-16 although its owner is an ANSI window.
  EXPECT_TRUE(SendMessageW(bar, TB_GETUNICODEFORMAT, 0, 0));
  EXPECT_FALSE(IsWindowUnicode(owner_));  // still the program's ANSI window

  NMTTDISPINFOW tip{};
  tip.hdr.hwndFrom = reinterpret_cast<HWND>(SendMessageW(bar, TB_GETTOOLTIPS, 0, 0));
  tip.hdr.idFrom = 40003;
  tip.hdr.code = TTN_GETDISPINFOW;
  // The answer may be written into szText or given by another pointer, so the check reads through
  // lpszText.
  tip.lpszText = tip.szText;
  // As the tool tip asks: the tool bar passes the question on to its owner.
  SendMessageW(bar, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&tip));
  EXPECT_EQ(std::wstring(tip.lpszText), L"\u4fdd\u5b58");

  // The customize dialog's question for a button's name.
  WCHAR name[16] = L"";
  NMTOOLBARW info{};
  info.hdr.hwndFrom = bar;
  info.hdr.idFrom = 1;
  info.hdr.code = TBN_GETBUTTONINFOW;
  info.pszText = name;
  info.cchText = 16;
  // Goes straight to the owner, so the translation has to happen at that window. iItem is 0 from
  // the initializer, the one index OwnerProc answers.
  EXPECT_EQ(SendMessageW(owner_, WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&info)), 1);
  EXPECT_EQ(std::wstring(name), L"\u4fdd\u5b58");
  EXPECT_EQ(info.tbButton.idCommand, 40003);
}

TEST_F(WideDialogs, ReplaceAllClosingTheDialogFromInsideItsNotification) {
  char findWhat[64] = "a";
  char replaceWith[64] = "";
  FINDREPLACEA record{};
  record.lStructSize = sizeof record;
  record.hwndOwner = owner_;
  record.lpstrFindWhat = findWhat;
  record.wFindWhatLen = sizeof findWhat;
  record.lpstrReplaceWith = replaceWith;
  record.wReplaceWithLen = sizeof replaceWith;
  HWND dialog = ReplaceTextA(&record);
  ASSERT_NE(dialog, nullptr);
  SetDlgItemTextW(dialog, edt2, L"\u8a9e");  // 語
  closeFromInside = dialog;
  actionsSeen.clear();
  Click(dialog, psh2);
  // The handle is dead by now and the variable outlives the test.
  closeFromInside = nullptr;
  EXPECT_EQ(reportedReplacement, "\x8c\xea");
  // "all " comes from the click, "end " from the close nested in it, and "(still there) " from the
  // check after that: the window must outlast the notification it is closed from.
  EXPECT_EQ(actionsSeen, "all end (still there) ");
  EXPECT_FALSE(IsWindow(dialog));
}

namespace {

BOOL modalWasUnicode = FALSE;

INT_PTR CALLBACK ModalProc(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_INITDIALOG) return FALSE;
  modalWasUnicode = IsWindowUnicode(dialog);
  // The start parameter becomes the dialog's result, so the 42 passed in must come back from
  // DialogBoxParamA.
  EndDialog(dialog, lParam);
  return TRUE;
}

}  // namespace

TEST_F(WideDialogs, AModalDialogFromATemplateIsAWideDialog) {
  // The system's own find template serves as the resource, so the test program needs none.
  HMODULE system = GetModuleHandleW(L"comdlg32.dll");
  EXPECT_EQ(DialogBoxParamA(system, MAKEINTRESOURCEA(FINDDLGORD), owner_, ModalProc, 42), 42);
  EXPECT_TRUE(modalWasUnicode);
}

TEST_F(WideDialogs, ThePropertySheetShowsItsCp932CaptionAndPageTitle) {
  // An empty page: a template in memory, as the program's come from its resources.
  struct {
    DLGTEMPLATE head;
    // Three zero words must directly follow the header: no menu, the standard dialog class, an
    // empty title.
    WORD menu, windowClass, title;
  } page = {{WS_CHILD | WS_CAPTION, 0, 0, 0, 0, 100, 50}, 0, 0, 0};
  PROPSHEETPAGEA pages[1] = {};
  pages[0].dwSize = sizeof pages[0];
  // These flags make the sheet take the template from pResource and the tab's text from pszTitle.
  pages[0].dwFlags = PSP_DLGINDIRECT | PSP_USETITLE;
  pages[0].pResource = &page.head;
  pages[0].pszTitle = "\x95\x5c\x8e\xa6";  // 表示
  pages[0].pfnDlgProc = PageProc;
  PROPSHEETHEADERA header = {};
  header.dwSize = sizeof header;
  header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW;
  header.hwndParent = owner_;
  header.pszCaption = "\x83\x49\x83\x76\x83\x56\x83\x87\x83\x93";  // オプション
  header.nPages = 1;
  header.ppsp = pages;
  sheetCaption.clear();
  tabText.clear();
  // Blocks until PageProc has read both texts and pressed Cancel.
  PropertySheetA(&header);
  EXPECT_NE(sheetCaption.find(L"\u30aa\u30d7\u30b7\u30e7\u30f3"), std::wstring::npos) << sheetCaption.size();
  EXPECT_EQ(tabText, L"\u8868\u793a");
}
