// The bar controls: initialisation of the common controls, the tool bar with
// its standard images, customize dialog and tool tips, the status bar, and the
// menu help that shows a menu item's text in the status bar.
#pragma once

#include "platform/win32_types.h"
#include "platform/win32_window.h"

// ---- Initialisation --------------------------------------------------------------
struct INITCOMMONCONTROLSEX {
  DWORD dwSize;  // 8
  DWORD dwICC;
};
typedef INITCOMMONCONTROLSEX* LPINITCOMMONCONTROLSEX;

#define ICC_LISTVIEW_CLASSES 0x00000001
#define ICC_TREEVIEW_CLASSES 0x00000002
#define ICC_BAR_CLASSES 0x00000004
#define ICC_TAB_CLASSES 0x00000008
#define ICC_UPDOWN_CLASS 0x00000010
#define ICC_PROGRESS_CLASS 0x00000020
#define ICC_WIN95_CLASSES 0x000000FF

// Registers the control classes named by dwICC; FALSE for a record of the wrong
// size or unknown bits.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* controls);

// ---- Styles common to the bars ---------------------------------------------------
#define CCS_TOP 0x00000001
#define CCS_NOMOVEY 0x00000002
#define CCS_BOTTOM 0x00000003
#define CCS_NORESIZE 0x00000004
#define CCS_NOPARENTALIGN 0x00000008
#define CCS_ADJUSTABLE 0x00000020
#define CCS_NODIVIDER 0x00000040

// ---- Tool bar --------------------------------------------------------------------
#define TOOLBARCLASSNAMEA "ToolbarWindow32"

// 20 bytes on 32-bit Windows; the pointer-sized fields make it larger here.
struct TBBUTTON {
  int iBitmap;
  int idCommand;
  BYTE fsState;
  BYTE fsStyle;
#if UINTPTR_MAX > 0xFFFFFFFFu
  BYTE bReserved[6];
#else
  BYTE bReserved[2];
#endif
  DWORD_PTR dwData;
  INT_PTR iString;
};
typedef TBBUTTON* LPTBBUTTON;
typedef const TBBUTTON* LPCTBBUTTON;

#define TBSTATE_CHECKED 0x01
#define TBSTATE_PRESSED 0x02
#define TBSTATE_ENABLED 0x04
#define TBSTATE_HIDDEN 0x08
#define TBSTATE_INDETERMINATE 0x10
#define TBSTATE_WRAP 0x20

#define TBSTYLE_BUTTON 0x0000
#define TBSTYLE_SEP 0x0001
#define TBSTYLE_CHECK 0x0002
#define TBSTYLE_GROUP 0x0004
#define TBSTYLE_CHECKGROUP (TBSTYLE_GROUP | TBSTYLE_CHECK)
#define TBSTYLE_TOOLTIPS 0x0100
#define TBSTYLE_WRAPABLE 0x0200
#define TBSTYLE_ALTDRAG 0x0400
#define TBSTYLE_FLAT 0x0800
#define TBSTYLE_LIST 0x1000

// Where a tool bar's images come from.
struct TBADDBITMAP {
  HINSTANCE hInst;
  UINT_PTR nID;
};
typedef TBADDBITMAP* LPTBADDBITMAP;

#define HINST_COMMCTRL ((HINSTANCE)(INT_PTR)-1)
#define IDB_STD_SMALL_COLOR 0
#define IDB_STD_LARGE_COLOR 1

// The images of the standard bitmap.
#define STD_CUT 0
#define STD_COPY 1
#define STD_PASTE 2
#define STD_UNDO 3
#define STD_REDOW 4
#define STD_DELETE 5
#define STD_FILENEW 6
#define STD_FILEOPEN 7
#define STD_FILESAVE 8
#define STD_PRINTPRE 9
#define STD_PROPERTIES 10
#define STD_HELP 11
#define STD_FIND 12
#define STD_REPLACE 13
#define STD_PRINT 14

#define TB_ENABLEBUTTON (WM_USER + 1)
#define TB_CHECKBUTTON (WM_USER + 2)
#define TB_PRESSBUTTON (WM_USER + 3)
#define TB_HIDEBUTTON (WM_USER + 4)
#define TB_ISBUTTONENABLED (WM_USER + 9)
#define TB_ISBUTTONCHECKED (WM_USER + 10)
#define TB_ISBUTTONHIDDEN (WM_USER + 12)
#define TB_SETSTATE (WM_USER + 17)
#define TB_GETSTATE (WM_USER + 18)
#define TB_ADDBITMAP (WM_USER + 19)
#define TB_ADDBUTTONSA (WM_USER + 20)
#define TB_INSERTBUTTONA (WM_USER + 21)
#define TB_DELETEBUTTON (WM_USER + 22)
#define TB_GETBUTTON (WM_USER + 23)
#define TB_BUTTONCOUNT (WM_USER + 24)
#define TB_COMMANDTOINDEX (WM_USER + 25)
#define TB_CUSTOMIZE (WM_USER + 27)
#define TB_ADDSTRINGA (WM_USER + 28)
#define TB_GETITEMRECT (WM_USER + 29)
#define TB_BUTTONSTRUCTSIZE (WM_USER + 30)
#define TB_SETBUTTONSIZE (WM_USER + 31)
#define TB_SETBITMAPSIZE (WM_USER + 32)
#define TB_AUTOSIZE (WM_USER + 33)
#define TB_GETTOOLTIPS (WM_USER + 35)
#define TB_GETBUTTONTEXTA (WM_USER + 45)
#define TB_GETBUTTONSIZE (WM_USER + 58)
#define TB_ADDBUTTONS TB_ADDBUTTONSA
#define TB_INSERTBUTTON TB_INSERTBUTTONA
#define TB_ADDSTRING TB_ADDSTRINGA

// Notifications the tool bar sends its owner through WM_NOTIFY.
#define TBN_FIRST (0U - 700U)
#define TBN_LAST (0U - 720U)
#define TBN_GETBUTTONINFOA (TBN_FIRST - 0)
#define TBN_BEGINDRAG (TBN_FIRST - 1)
#define TBN_ENDDRAG (TBN_FIRST - 2)
#define TBN_BEGINADJUST (TBN_FIRST - 3)
#define TBN_ENDADJUST (TBN_FIRST - 4)
#define TBN_RESET (TBN_FIRST - 5)
#define TBN_QUERYINSERT (TBN_FIRST - 6)
#define TBN_QUERYDELETE (TBN_FIRST - 7)
#define TBN_TOOLBARCHANGE (TBN_FIRST - 8)
#define TBN_CUSTHELP (TBN_FIRST - 9)
#define TBN_GETBUTTONINFO TBN_GETBUTTONINFOA

struct NMTOOLBARA {
  NMHDR hdr;
  int iItem;
  TBBUTTON tbButton;
  int cchText;
  LPSTR pszText;
};
typedef NMTOOLBARA* LPNMTOOLBARA;
typedef NMTOOLBARA TBNOTIFYA;
typedef NMTOOLBARA* LPTBNOTIFYA;
typedef NMTOOLBARA NMTOOLBAR;
typedef NMTOOLBARA TBNOTIFY;

// wID is the child id, nBitmaps the images of the bitmap wBMID in hBMInst;
// sizes of 0 take the control's defaults. uStructSize is sizeof(TBBUTTON).
HWND CreateToolbarEx(HWND parent, DWORD style, UINT wID, int nBitmaps, HINSTANCE hBMInst, UINT_PTR wBMID,
                     LPCTBBUTTON buttons, int numButtons, int dxButton, int dyButton, int dxBitmap,
                     int dyBitmap, UINT uStructSize);

// ---- Tool tips -------------------------------------------------------------------
#define TOOLTIPS_CLASSA "tooltips_class32"

#define TTN_FIRST (0U - 520U)
#define TTN_LAST (0U - 549U)
#define TTN_GETDISPINFOA (TTN_FIRST - 0)
#define TTN_SHOW (TTN_FIRST - 1)
#define TTN_POP (TTN_FIRST - 2)
#define TTN_NEEDTEXTA TTN_GETDISPINFOA
#define TTN_NEEDTEXT TTN_NEEDTEXTA

#define TTF_IDISHWND 0x0001

// hdr.idFrom is the button's command. The receiver sets lpszText to a text, or
// to MAKEINTRESOURCEA(string number) with hinst the module holding the string,
// or copies a text into szText.
struct NMTTDISPINFOA {
  NMHDR hdr;
  LPSTR lpszText;
  char szText[80];
  HINSTANCE hinst;
  UINT uFlags;
  LPARAM lParam;
};
typedef NMTTDISPINFOA* LPNMTTDISPINFOA;
typedef NMTTDISPINFOA TOOLTIPTEXTA;
typedef NMTTDISPINFOA* LPTOOLTIPTEXTA;
typedef NMTTDISPINFOA TOOLTIPTEXT;

// ---- Status bar ------------------------------------------------------------------
#define STATUSCLASSNAMEA "msctls_statusbar32"

#define SBARS_SIZEGRIP 0x0100

#define SB_SETTEXTA (WM_USER + 1)
#define SB_GETTEXTA (WM_USER + 2)
#define SB_GETTEXTLENGTHA (WM_USER + 3)
#define SB_SETPARTS (WM_USER + 4)
#define SB_GETPARTS (WM_USER + 6)
#define SB_GETBORDERS (WM_USER + 7)
#define SB_SETMINHEIGHT (WM_USER + 8)
#define SB_SIMPLE (WM_USER + 9)
#define SB_GETRECT (WM_USER + 10)
#define SB_ISSIMPLE (WM_USER + 14)
#define SB_SETTEXT SB_SETTEXTA
#define SB_GETTEXT SB_GETTEXTA
#define SB_GETTEXTLENGTH SB_GETTEXTLENGTHA

// In SB_SETTEXT's wParam beside the part number; part 255 is the simple text.
#define SBT_OWNERDRAW 0x1000
#define SBT_NOBORDERS 0x0100
#define SBT_POPOUT 0x0200
#define SBT_RTLREADING 0x0400
#define SB_SIMPLEID 0x00FF

// A status bar along the bottom of parent showing text in its one part.
HWND CreateStatusWindowA(LONG style, LPCSTR text, HWND parent, UINT wID);

// ---- Menu help -------------------------------------------------------------------
// For WM_MENUSELECT: shows a help string in the status bar's simple text while a
// menu is open, and its parts again when the menu closes (flags 0xFFFF and a
// null menu). ids is a list of words in pairs: for a command item ids[0] is
// added to the item's id to give the string number; for a pop-up item the
// list starts at the pop-up's menu handle and ids[1] is the string number. A
// string that does not exist shows an empty text. The words are 32 bits, as on
// the system: a menu handle is given by its low 32 bits, which is all it uses.
void MenuHelp(UINT message, WPARAM wParam, LPARAM lParam, HMENU mainMenu, HINSTANCE instance,
              HWND statusBar, UINT* ids);
