// PropertySheetA: a modal dialog holding a tab control, one child dialog per
// page (made when its tab is first chosen) and the OK, Cancel and, unless the
// header says otherwise, Apply buttons. Pages learn of the buttons through
// WM_NOTIFY: PSN_APPLY on OK or Apply to every page made, PSN_RESET on Cancel.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/commdlg_texts.h"
#include "platform/core/control_state.h"
#include "platform/core/dialog_manager.h"
#include "platform/core/propsheet_classes.h"
#include "platform/core/resource_load.h"
#include "platform/win32_dialog.h"
#include "platform/win32_menu.h"
#include "platform/win32_propsheet.h"
#include "platform/win32_window.h"

namespace {

// 適用(&A)
constexpr char kApplyLabel[] = "\x93K\x97p(&A)";
// のプロパティ
constexpr char kPropertiesSuffix[] = "\x82\xCC\x83v\x83\x8D\x83p\x83" "e\x83" "B";

// Layout in dialog units of the pages' font.
constexpr int kMargin = 7;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 4;
constexpr int kTabHeader = 14;
// More pages than any sheet has; a larger count is taken for a broken header.
constexpr UINT kMostPages = 64;

// One page, from the header to the end of the sheet. Its dialog gets the address of record, so the
// vector of pages must not grow or move once a page window has been made.
struct Page {
  PROPSHEETPAGEA record{};  // the caller's record, as the page's WM_INITDIALOG gets it
  ResDialog childTemplate{};
  std::string title;
  // Null until the page is first shown. A page without a window gets no notifications.
  HWND window = nullptr;
};

// The state of one running sheet, reached from its window through DWLP_USER. The sheet template
// points into caption and tabItem, so the object must stay where it is, with both unchanged, once
// BuildTemplate has run.
struct Sheet {
  DWORD flags = 0;
  PFNPROPSHEETCALLBACK callback = nullptr;
  HINSTANCE instance = nullptr;
  std::vector<Page> pages;
  std::string caption;
  ResDialogItem tabItem{};
  ResDialog sheetTemplate{};
  // Index of the page shown, equal to its tab's index; -1 while no page has been shown.
  int current = -1;
  HWND window = nullptr;
  // Set by Layout and used by MakePage, so Layout has to come first.
  RECT pageArea{};  // client coordinates of the sheet
};

// A text given by a pointer or as a string number of the program's resources.
std::string TextOrString(HINSTANCE instance, LPCSTR text) {
  if (text == nullptr) return "";
  // A value below 0x10000 is a string number and not an address: 0x0065 asks for string 101. The
  // buffer starts as an empty string, so a load that writes nothing gives an empty text.
  if ((reinterpret_cast<ULONG_PTR>(text) >> 16) == 0) {
    char loaded[256] = "";
    LoadStringA(instance, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(text)), loaded, sizeof loaded);
    return loaded;
  }
  return text;
}

// The page as a child of the sheet: no frame or caption of its own, and its
// controls take part in the sheet's keyboard navigation.
ResDialog AsChild(const ResDialog& source) {
  ResDialog child = source;
  // WS_VISIBLE goes because ShowPage decides when a page is seen, and DS_CENTER because MakePage
  // places it in the tab's display area.
  child.style = (source.style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME | WS_VISIBLE |
                                  WS_DISABLED | DS_CENTER)) |
                WS_CHILD | DS_CONTROL;
  child.exStyle = source.exStyle & ~(WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE);
  child.x = 0;
  child.y = 0;
  return child;
}

// Checks the header and copies what the sheet needs from it. False may leave the sheet half
// filled; PropertySheetA then returns -1 before it has made a window or disabled the owner.
bool ReadHeader(const PROPSHEETHEADERA* header, Sheet* sheet) {
  if (header == nullptr || header->dwSize < sizeof(PROPSHEETHEADERA)) return false;
  // Only the form the program uses: page records, modal, no wizard.
  if (!(header->dwFlags & PSH_PROPSHEETPAGE) || (header->dwFlags & (PSH_MODELESS | PSH_WIZARD))) return false;
  if (header->nPages == 0 || header->nPages > kMostPages || header->ppsp == nullptr) return false;
  sheet->flags = header->dwFlags;
  sheet->instance = header->hInstance;
  // The callback field counts only when its flag is set; otherwise it may hold anything.
  sheet->callback = (header->dwFlags & PSH_USECALLBACK) ? header->pfnCallback : nullptr;
  sheet->caption = TextOrString(header->hInstance, header->pszCaption);
  if (header->dwFlags & PSH_PROPTITLE) sheet->caption += kPropertiesSuffix;

  const auto* at = reinterpret_cast<const BYTE*>(header->ppsp);
  for (UINT i = 0; i < header->nPages; ++i) {
    const auto* record = reinterpret_cast<const PROPSHEETPAGEA*>(at);
    if (record->dwSize < sizeof(PROPSHEETPAGEA) || (record->dwFlags & PSP_DLGINDIRECT)) return false;
    int id = 0;
    const ResDialog* source = nullptr;
    // The page's template must be a numbered dialog resource of the program itself. A page that
    // cannot be resolved rejects the whole sheet, as tab indexes and page indexes have to agree.
    if (IsProgramInstance(record->hInstance) && ResourceNumber(record->pszTemplate, &id)) {
      source = FindDialogResource(id);
    }
    if (source == nullptr) return false;
    Page page;
    std::memcpy(&page.record, record, sizeof(PROPSHEETPAGEA));
    page.childTemplate = AsChild(*source);
    page.title = (record->dwFlags & PSP_USETITLE) ? TextOrString(record->hInstance, record->pszTitle)
                                                  : std::string(source->caption != nullptr ? source->caption : "");
    sheet->pages.push_back(page);
    // Each record states its own size, which may be larger than the structure known here. Plain
    // indexing would then miss: with 8 extra bytes per record, the second would be read 8 bytes
    // too early.
    at += record->dwSize;
  }

  sheet->current = 0;
  if (header->dwFlags & PSH_USEPSTARTPAGE) {
    std::string wanted = TextOrString(header->hInstance, header->pStartPage);
    // The search runs to the end, so of several equal titles the last wins. Without a match the
    // first page stays chosen.
    for (size_t i = 0; i < sheet->pages.size(); ++i) {
      if (sheet->pages[i].title == wanted) sheet->current = static_cast<int>(i);
    }
  } else if (header->nStartPage < header->nPages) {
    sheet->current = static_cast<int>(header->nStartPage);
  }
  return true;
}

// Gives the frame a first size in dialog units, taken from the widest and the tallest page; Layout
// later sets the exact one in pixels. A largest page of 200 by 100 makes a tab control of 204 by
// 114 and a frame of 218 by 149.
void BuildTemplate(Sheet* sheet) {
  short width = 0;
  short height = 0;
  for (const Page& page : sheet->pages) {
    if (page.childTemplate.cx > width) width = page.childTemplate.cx;
    if (page.childTemplate.cy > height) height = page.childTemplate.cy;
  }
  const ResDialog& first = sheet->pages.front().childTemplate;
  // The tab control is the template's single item. The buttons are added by Layout, once the tab
  // control's real size is known.
  sheet->tabItem = ResDialogItem{WC_TABCONTROLA, "", IDC_PS_TABCONTROL,
                                 WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, 0,
                                 kMargin, kMargin, static_cast<short>(width + 4), static_cast<short>(height + kTabHeader)};
  ResDialog& frame = sheet->sheetTemplate;
  frame.id = 0;
  frame.caption = sheet->caption.c_str();
  frame.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_CLIPCHILDREN;
  // The platform offers a help button in the caption; a set-up procedure may take it away.
  frame.exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | WS_EX_CONTEXTHELP;
  // With the first page's font, the dialog units that Layout converts through the sheet's window
  // match those the pages were designed in.
  frame.fontName = first.fontName;
  frame.pointSize = first.pointSize;
  frame.x = 0;
  frame.y = 0;
  frame.cx = static_cast<short>(width + 4 + 2 * kMargin);
  frame.cy = static_cast<short>(height + kTabHeader + 3 * kMargin + kButtonHeight);
  frame.items = &sheet->tabItem;
  frame.count = 1;
}

// Null before WM_INITDIALOG has stored the pointer, so SheetProc leaves earlier messages to the
// default handling.
Sheet* SheetOf(HWND window) { return reinterpret_cast<Sheet*>(GetWindowLongPtrA(window, DWLP_USER)); }

// Sends a page one notification and returns its answer. A page never made, or already destroyed,
// answers 0, which the callers read as consent, so they can address every page without checking
// for a window.
LRESULT NotifyPage(const Sheet& sheet, HWND page, UINT code, LPARAM lParam) {
  if (page == nullptr || !IsWindow(page)) return 0;
  SetWindowLongPtrA(page, DWLP_MSGRESULT, 0);  // never an answer left from another message
  PSHNOTIFY notice{};
  notice.hdr.hwndFrom = sheet.window;
  notice.hdr.idFrom = 0;
  notice.hdr.code = code;
  notice.lParam = lParam;
  return SendMessageA(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
}

HWND TabOf(const Sheet& sheet) { return GetDlgItem(sheet.window, IDC_PS_TABCONTROL); }

// Returns the page's window, making it at the first request. The dialog places itself by its
// template, so it is then moved to pageArea. Null when it could not be made; the next request
// tries again.
HWND MakePage(Sheet& sheet, int index) {
  Page& page = sheet.pages[static_cast<size_t>(index)];
  if (page.window != nullptr && IsWindow(page.window)) return page.window;
  page.window = CreateDialogFromTemplate(&page.childTemplate, page.record.hInstance, sheet.window,
                                         page.record.pfnDlgProc, reinterpret_cast<LPARAM>(&page.record), false);
  if (page.window != nullptr) {
    const RECT& area = sheet.pageArea;
    SetWindowPos(page.window, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return page.window;
}

bool IsInside(HWND container, HWND window) {
  return window != nullptr && container != nullptr && (window == container || IsChild(container, window));
}

// Shows page index in place of the current one; the current page may refuse
// to be left. False when nothing changed.
bool ShowPage(Sheet& sheet, int index, bool askCurrent) {
  if (index < 0 || index >= static_cast<int>(sheet.pages.size())) return false;
  // Null at the first show, when current is -1: there is then nobody to ask and nothing to hide.
  HWND old = sheet.current >= 0 ? sheet.pages[static_cast<size_t>(sheet.current)].window : nullptr;
  if (index == sheet.current && old != nullptr) return false;
  if (askCurrent && old != nullptr && NotifyPage(sheet, old, PSN_KILLACTIVE, 0) != 0) return false;
  HWND page = MakePage(sheet, index);
  if (page == nullptr) return false;
  // Looked up before the old page is hidden, as the focus would otherwise be left on a window that
  // cannot be seen.
  bool focusWasOnOld = IsInside(old, GetFocus());
  sheet.current = index;
  // TCM_SETCURSEL sends no TCN_SELCHANGING or TCN_SELCHANGE by its contract, so this does not lead
  // back into ShowPage.
  SendMessageA(TabOf(sheet), TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  // Sent while the page is still hidden, so it can bring its controls up to date before they are
  // seen. The answer is not used.
  NotifyPage(sheet, page, PSN_SETACTIVE, 0);
  ShowWindow(page, SW_SHOW);
  // The new page is already up when the old one goes, so the display area is not bare in between.
  if (old != nullptr && old != page) ShowWindow(old, SW_HIDE);
  if (focusWasOnOld) SetFocus(TabOf(sheet));
  return true;
}

// OK and Apply: the current page must agree to be left, then every page made
// takes the changes. False when a page refused.
bool Apply(Sheet& sheet, bool closing) {
  HWND current = sheet.pages[static_cast<size_t>(sheet.current)].window;
  if (NotifyPage(sheet, current, PSN_KILLACTIVE, 0) != 0) return false;
  for (size_t i = 0; i < sheet.pages.size(); ++i) {
    // The last argument tells OK (1) from Apply (0). Pages never made answer 0 and so do not hold
    // up the others.
    LRESULT answer = NotifyPage(sheet, sheet.pages[i].window, PSN_APPLY, closing ? 1 : 0);
    if (answer == PSNRET_INVALID) {
      // The page that refused comes to the front, without asking the current one, so the user sees
      // what to correct. Pages before it in the order have already applied their changes.
      ShowPage(sheet, static_cast<int>(i), false);
      return false;
    }
    if (answer == PSNRET_INVALID_NOCHANGEPAGE) return false;
  }
  HWND apply = GetDlgItem(sheet.window, ID_APPLY_NOW);
  // Nothing is left to apply until a page sends PSM_CHANGED. A sheet with PSH_NOAPPLYNOW has no
  // such button.
  if (apply != nullptr) EnableWindow(apply, FALSE);
  return true;
}

// Asks only the current page whether it agrees; any answer but 0 keeps the sheet open. Then every
// page made learns of the cancel before the dialog ends with 0, where OK ends it with 1.
void Cancel(Sheet& sheet) {
  HWND current = sheet.pages[static_cast<size_t>(sheet.current)].window;
  if (NotifyPage(sheet, current, PSN_QUERYCANCEL, 0) != 0) return;
  for (const Page& page : sheet.pages) NotifyPage(sheet, page.window, PSN_RESET, 0);
  EndDialog(sheet.window, 0);
}

// Tab control over the largest page, buttons under it on the right; the sheet
// is sized to fit and centred over its owner.
void Layout(Sheet& sheet) {
  short width = 0;
  short height = 0;
  for (const Page& page : sheet.pages) {
    if (page.childTemplate.cx > width) width = page.childTemplate.cx;
    if (page.childTemplate.cy > height) height = page.childTemplate.cy;
  }
  // MapDialogRect needs the dialog's own font, so the sizes can be turned into pixels only now
  // that the window exists.
  RECT pageSize{0, 0, width, height};
  MapDialogRect(sheet.window, &pageSize);
  RECT margins{0, 0, kMargin, kMargin};
  MapDialogRect(sheet.window, &margins);
  HWND tab = TabOf(sheet);
  // First the page at the margin, then shifted by the tab control's offsets. With a margin of 10,
  // a page of 300 by 200 and offsets of 4 and 24, the display area becomes 14,34 to 314,234, and
  // the control's own corner comes back to 10,10.
  RECT display{margins.right, margins.bottom, margins.right + pageSize.right, margins.bottom + pageSize.bottom};
  RECT tabRect{0, 0, 0, 0};
  SendMessageA(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&tabRect));
  // tabRect now holds the offsets from the control's edges to its display area.
  int offsetX = tabRect.left;
  int offsetY = tabRect.top;
  display.left += offsetX;
  display.top += offsetY;
  display.right += offsetX;
  display.bottom += offsetY;
  RECT outer = display;
  // With TRUE the control works the other way, from a display area to the window rectangle that
  // holds it.
  SendMessageA(tab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&outer));
  SetWindowPos(tab, nullptr, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  sheet.pageArea = display;

  RECT button{0, 0, kButtonWidth, kButtonHeight};
  MapDialogRect(sheet.window, &button);
  RECT gap{0, 0, kButtonGap, 0};
  MapDialogRect(sheet.window, &gap);
  int buttons = (sheet.flags & PSH_NOAPPLYNOW) ? 2 : 3;
  int y = outer.bottom + margins.bottom;
  int clientWidth = outer.right + margins.right;
  int clientHeight = y + button.bottom + margins.bottom;
  // Counted back from the tab control's right edge. With that edge at 318 and three buttons of 75
  // with gaps of 6, the first starts at 81 and the third at 243, ending at 318.
  int x = outer.right - buttons * button.right - (buttons - 1) * gap.right;

  RECT window;
  RECT client;
  GetWindowRect(sheet.window, &window);
  GetClientRect(sheet.window, &client);
  // The difference between window and client size is the frame and caption, added so that the
  // client area comes out at the size computed above.
  int frameWidth = (window.right - window.left) - client.right;
  int frameHeight = (window.bottom - window.top) - client.bottom;
  int fullWidth = clientWidth + frameWidth;
  int fullHeight = clientHeight + frameHeight;
  // Without an owner the sheet is centred on the screen: 400 wide on 1024 starts at 312.
  RECT over{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  HWND owner = GetWindow(sheet.window, GW_OWNER);
  if (owner != nullptr) GetWindowRect(owner, &over);
  SetWindowPos(sheet.window, nullptr, over.left + (over.right - over.left - fullWidth) / 2,
               over.top + (over.bottom - over.top - fullHeight) / 2, fullWidth, fullHeight,
               SWP_NOZORDER | SWP_NOACTIVATE);

  // Buttons in pixels, placed as dialog units scale.
  auto place = [&](const char* text, int id, DWORD style, int at) {
    RECT pixels{at, y, at + button.right, y + button.bottom};
    HWND made = CreateWindowExA(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, pixels.left,
                                pixels.top, button.right, button.bottom, sheet.window,
                                reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), sheet.instance, nullptr);
    // These buttons do not come from the template, so they are given the dialog's font by hand to
    // match the other controls.
    std::shared_ptr<DialogState> state = FindDialogState(sheet.window);
    if (made != nullptr && state != nullptr && state->font != nullptr) {
      SendMessageA(made, WM_SETFONT, reinterpret_cast<WPARAM>(state->font), FALSE);
    }
    return made;
  };
  int step = button.right + gap.right;
  place("OK", IDOK, BS_DEFPUSHBUTTON, x);
  place(kCancelLabel, IDCANCEL, BS_PUSHBUTTON, x + step);
  if (buttons == 3) place(kApplyLabel, ID_APPLY_NOW, BS_PUSHBUTTON | WS_DISABLED, x + 2 * step);
}

// Dialog procedure of the sheet. TRUE only says that a message was handled; an answer for the
// sender goes into DWLP_MSGRESULT.
INT_PTR CALLBACK SheetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* sheet = reinterpret_cast<Sheet*>(lParam);
    sheet->window = window;
    // Stored before anything else is done, because the steps below send messages that can come
    // back to this procedure.
    SetWindowLongPtrA(window, DWLP_USER, lParam);
    HWND tab = TabOf(*sheet);
    // Inserted in page order, so that a tab's index is also its page's index; ShowPage and the
    // TCN_SELCHANGE case rely on that.
    for (size_t i = 0; i < sheet->pages.size(); ++i) {
      TCITEMA item{};
      item.mask = TCIF_TEXT | TCIF_PARAM;
      item.pszText = sheet->pages[i].title.data();
      item.lParam = static_cast<LPARAM>(i);
      SendMessageA(tab, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
    Layout(*sheet);
    int start = sheet->current;
    // No page is shown yet. If the first one cannot be made, the dialog ends with -1, which
    // PropertySheetA returns.
    sheet->current = -1;
    if (!ShowPage(*sheet, start, false)) {
      EndDialog(window, -1);
      return FALSE;
    }
    // Called last, when tabs, buttons and the first page exist and the callback can change them.
    if (sheet->callback != nullptr) sheet->callback(window, PSCB_INITIALIZED, 0);
    return FALSE;  // the focus is placed once the sheet shows
  }
  Sheet* sheet = SheetOf(window);
  if (sheet == nullptr) return FALSE;
  switch (message) {
    case WM_COMMAND: {
      int id = LOWORD(wParam);
      if (id == IDOK) {
        if (Apply(*sheet, true)) EndDialog(window, 1);
        return TRUE;
      }
      if (id == IDCANCEL) {
        Cancel(*sheet);
        return TRUE;
      }
      if (id == ID_APPLY_NOW) {
        Apply(*sheet, false);
        return TRUE;
      }
      return FALSE;
    }
    case WM_NOTIFY: {
      const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
      if (notice == nullptr || notice->idFrom != IDC_PS_TABCONTROL) return FALSE;
      if (notice->code == TCN_SELCHANGING) {
        // The tab control asks before it changes its selection; TRUE as the answer keeps the old
        // tab.
        HWND current = sheet->pages[static_cast<size_t>(sheet->current)].window;
        LRESULT refuse = NotifyPage(*sheet, current, PSN_KILLACTIVE, 0) != 0 ? TRUE : FALSE;
        SetWindowLongPtrA(window, DWLP_MSGRESULT, refuse);
        return TRUE;
      }
      if (notice->code == TCN_SELCHANGE) {
        int chosen = static_cast<int>(SendMessageA(TabOf(*sheet), TCM_GETCURSEL, 0, 0));
        // The old page has agreed in TCN_SELCHANGING, so it is not asked twice. The tab control
        // has already moved on; when no page could be shown, its selection is put back.
        if (!ShowPage(*sheet, chosen, false)) {
          SendMessageA(TabOf(*sheet), TCM_SETCURSEL, static_cast<WPARAM>(sheet->current), 0);
        }
        return TRUE;
      }
      return FALSE;
    }
    case PSM_SETCURSEL:
      // The answer is FALSE for a bad index, for a refusal and also when the page is already the
      // one shown.
      SetWindowLongPtrA(window, DWLP_MSGRESULT, ShowPage(*sheet, static_cast<int>(wParam), true) ? TRUE : FALSE);
      return TRUE;
    case PSM_GETCURRENTPAGEHWND:
      SetWindowLongPtrA(window, DWLP_MSGRESULT,
                        reinterpret_cast<LONG_PTR>(sheet->pages[static_cast<size_t>(sheet->current)].window));
      return TRUE;
    case PSM_GETTABCONTROL:
      SetWindowLongPtrA(window, DWLP_MSGRESULT, reinterpret_cast<LONG_PTR>(TabOf(*sheet)));
      return TRUE;
    case PSM_CHANGED: {
      HWND apply = GetDlgItem(window, ID_APPLY_NOW);
      if (apply != nullptr) EnableWindow(apply, TRUE);
      return TRUE;
    }
    case PSM_PRESSBUTTON: {
      int id = wParam == PSBTN_OK ? IDOK : wParam == PSBTN_CANCEL ? IDCANCEL : wParam == PSBTN_APPLYNOW ? ID_APPLY_NOW : 0;
      // Posted and not sent, so a page pressing a button from its own handler gets to finish it
      // before the sheet applies or closes.
      if (id != 0) PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// Ctrl+Tab and Ctrl+Page Down go to the next page, with Shift or Page Up back.
bool SwitchPageKey(Sheet& sheet, const MSG& message) {
  // The modal loop calls this before IsDialogMessageA, which would take the Tab key for moving
  // between controls.
  if (message.message != WM_KEYDOWN || !(GetKeyState(VK_CONTROL) & 0x8000)) return false;
  if (!IsInside(sheet.window, message.hwnd)) return false;
  int step = 0;
  if (message.wParam == VK_TAB) step = (GetKeyState(VK_SHIFT) & 0x8000) ? -1 : 1;
  if (message.wParam == VK_NEXT) step = 1;
  if (message.wParam == VK_PRIOR) step = -1;
  if (step == 0) return false;
  int count = static_cast<int>(sheet.pages.size());
  // Adding count before the second remainder keeps the index from going negative: with 3 pages,
  // back from 0 gives 2, and on from 2 gives 0.
  int next = ((sheet.current + step) % count + count) % count;
  HWND tab = TabOf(sheet);
  // As a click on that tab: the current page may refuse.
  NMHDR changing{tab, IDC_PS_TABCONTROL, TCN_SELCHANGING};
  if (SendMessageA(sheet.window, WM_NOTIFY, IDC_PS_TABCONTROL, reinterpret_cast<LPARAM>(&changing)) != 0) return true;
  // The selection has to be moved first, since the TCN_SELCHANGE handler reads the new page from
  // the tab control.
  SendMessageA(tab, TCM_SETCURSEL, static_cast<WPARAM>(next), 0);
  NMHDR changed{tab, IDC_PS_TABCONTROL, TCN_SELCHANGE};
  SendMessageA(sheet.window, WM_NOTIFY, IDC_PS_TABCONTROL, reinterpret_cast<LPARAM>(&changed));
  return true;
}

}  // namespace

// Runs the sheet in a message loop of its own and returns 1 for OK, 0 for Cancel and -1 when the
// header is rejected or the sheet cannot be made. The Sheet object outlives its window, which is
// destroyed before the return.
INT_PTR PropertySheetA(LPCPROPSHEETHEADERA header) {
  auto sheet = std::make_unique<Sheet>();
  if (!ReadHeader(header, sheet.get())) return -1;
  BuildTemplate(sheet.get());
  // Both sets of classes must be registered before the templates create controls of them.
  RegisterStandardControls();
  RegisterSheetControlClasses();

  HWND owner = header->hwndParent;
  HWND previousFocus = GetFocus();
  // The owner may itself be a child window, so its top-level window is disabled. It is enabled
  // again only if it was enabled before, which leaves an outer modal state alone.
  HWND root = owner != nullptr ? GetAncestor(owner, GA_ROOT) : nullptr;
  if (root == nullptr) root = owner;
  bool disabled = root != nullptr && IsWindowEnabled(root);
  if (disabled) EnableWindow(root, FALSE);

  HWND window = CreateDialogFromTemplate(&sheet->sheetTemplate, sheet->instance, owner, SheetProc,
                                         reinterpret_cast<LPARAM>(sheet.get()), true);
  std::shared_ptr<DialogState> state = window != nullptr ? FindDialogState(window) : nullptr;
  INT_PTR result = -1;
  // The dialog can already have ended inside WM_INITDIALOG, when the first page failed; then there
  // is no loop to run.
  if (state != nullptr && !state->ended) {
    HWND page = sheet->pages[static_cast<size_t>(sheet->current)].window;
    // The focus starts on the page's first control and not on the tabs; SheetProc returned FALSE
    // to leave this to us.
    HWND first = GetNextDlgTabItem(page, nullptr, FALSE);
    if (first != nullptr) FocusDialogControl(first);
    MSG message{};
    while (!state->ended && IsWindow(window)) {
      // No window filter, so the thread's other windows go on getting their messages while the
      // sheet is open.
      BOOL got = GetMessageA(&message, nullptr, 0, 0);
      if (got == 0) {
        PostQuitMessage(static_cast<int>(message.wParam));  // the quit message belongs to the outer loop
        break;
      }
      if (got == -1) break;
      if (SwitchPageKey(*sheet, message)) continue;
      if (!IsDialogMessageA(window, &message)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
      }
    }
    // The shared state stays readable after the window is gone. A loop left by a quit message or a
    // destroyed window counts as Cancel.
    result = state->ended ? state->result : 0;
  } else if (state != nullptr) {
    result = state->result;
  }
  // Enabled before the sheet is destroyed; otherwise the system would find the owner disabled and
  // activate some other window.
  if (disabled && IsWindow(root)) EnableWindow(root, TRUE);
  if (window != nullptr && IsWindow(window)) DestroyWindow(window);
  if (previousFocus != nullptr && IsWindow(previousFocus)) {
    SetFocus(previousFocus);
  } else if (root != nullptr && IsWindow(root)) {
    SetActiveWindow(root);
  }
  return result;
}
