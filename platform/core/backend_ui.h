// What a backend provides for menus, message boxes, common dialogs and the
// standard controls, and what it reports back to the core. The core keeps all
// state (menus, control texts and checks); a backend only shows it. Each
// backend library defines TheUiBackend(); the one linked in is used.
#pragma once

#include <string>
#include <vector>

#include "platform/win32_types.h"
#include "platform/win32_gdi.h"

struct MessageBoxRequest {
  HWND owner;
  std::string text;     // CP932; "\n" breaks the line
  std::string caption;  // CP932
  UINT type;            // MB_* buttons, icon and default button
};

struct FileFilter {
  std::string description;  // CP932
  std::string pattern;      // "*.txt", or several separated by ';'
};

struct FileDialogRequest {
  HWND owner;
  bool save;                  // Save As, else Open
  std::string proposedPath;   // CP932, may be empty
  std::string initialFolder;  // CP932, may be empty
  std::string title;          // CP932; empty: the backend's own title
  std::vector<FileFilter> filters;
  int filterIndex;  // 1-based filter shown first
  std::string defaultExtension;
  DWORD flags;  // OFN_*: read-only box, overwrite question, must exist
};

struct FileDialogAnswer {
  std::string path;  // CP932 full path
  bool readOnly;     // the read-only box was ticked
  int filterIndex;   // 1-based filter chosen last
};

struct FontDialogRequest {
  HWND owner;
  LOGFONTA initial;  // valid when hasInitial
  bool hasInitial;
  DWORD flags;  // CF_*: fixed pitch only, screen fonts
};

struct ColorDialogRequest {
  HWND owner;
  COLORREF initial;  // valid when hasInitial
  bool hasInitial;
  COLORREF custom[16];  // the caller's custom colours; the backend may change them
  DWORD flags;
};

class UiBackend {
 public:
  virtual ~UiBackend() = default;

  // Runs a message box modally; returns IDOK, IDCANCEL, IDYES, IDNO ... or 0
  // when it cannot be shown. Closing the box answers IDCANCEL (IDOK for MB_OK).
  virtual int ShowMessageBox(const MessageBoxRequest& request) = 0;
  virtual void Beep(UINT type) = 0;

  // Modal file, font and colour dialogs; false when cancelled.
  virtual bool ChooseFile(const FileDialogRequest& request, FileDialogAnswer* answer) = 0;
  virtual bool ChooseFont(const FontDialogRequest& request, LOGFONTA* chosen) = 0;
  virtual bool ChooseColor(ColorDialogRequest* request, COLORREF* chosen) = 0;

  // The menu bar of a top-level window was set, replaced or should be redrawn
  // (menu null: no bar). The backend reads the items through MenuItems().
  virtual void ShowMenuBar(HWND window, HMENU menu) = 0;
  // Shows a pop-up at a screen point and runs until it closes, reporting
  // highlights through MenuItemHighlighted. Returns the chosen command, 0 when
  // none. The core sends WM_INITMENUPOPUP before and WM_MENUSELECT (closed) after.
  virtual UINT TrackPopup(HWND owner, HMENU popup, int x, int y, UINT flags) = 0;

  // Average character width and height in pixels of a dialog font, for
  // dialog units (4 horizontal and 8 vertical units per character).
  virtual void DialogBaseUnits(const char* faceName, int pointSize, int* width, int* height) = 0;

  // Native widgets for standard controls, if the backend wants them: a control
  // was made, changed (text, check, enabled, selection) or is going away. Read
  // its state with DescribeControl.
  virtual void ControlCreated(HWND control) { (void)control; }
  virtual void ControlChanged(HWND control) { (void)control; }
  virtual void ControlDestroyed(HWND control) { (void)control; }
};

UiBackend& TheUiBackend();

// ---- Reading menus ---------------------------------------------------------------
struct MenuItemView {
  UINT flags;  // MF_SEPARATOR, MF_POPUP, MF_GRAYED, MF_DISABLED, MF_CHECKED, MFT_RADIOCHECK
  UINT id;     // command id; 0 for separators and pop-ups
  HMENU popup;  // the pop-up of an MF_POPUP item
  std::string text;  // CP932, "&" mnemonics, "\t" before a shortcut text
};
std::vector<MenuItemView> MenuItems(HMENU menu);

// ---- What the backend reports about menus ----------------------------------------
// Before a pop-up of the menu bar (or one of its sub-menus) opens:
// WM_INITMENUPOPUP to owner with the pop-up and its position in its parent.
void MenuPopupOpening(HWND owner, HMENU popup, int position);
// An item is highlighted: WM_MENUSELECT with its id (a pop-up item: its
// position), its flags and the menu holding it.
void MenuItemHighlighted(HWND owner, HMENU menu, int position);
// The menu closed: WM_MENUSELECT with flags 0xFFFF and a null menu.
void MenuClosed(HWND owner);
// A command was chosen from the menu bar: WM_COMMAND posted to owner.
void MenuCommandChosen(HWND owner, UINT id);

// ---- Standard controls --------------------------------------------------------
enum class ControlKind { kNone, kPushButton, kCheckBox, kRadioButton, kGroupBox, kEdit, kStatic, kIcon };

struct ControlView {
  ControlKind kind;
  DWORD style;
  std::string text;  // CP932
  UINT check;        // BST_* for check boxes and radio buttons
  bool isDefault;    // the dialog's default push button
  DWORD selStart, selEnd;  // edit selection in bytes
  DWORD limit;             // edit limit in bytes
  HICON icon;              // SS_ICON
};
// kind kNone when control is not a standard control.
ControlView DescribeControl(HWND control);
// The user changed an edit box's text in a native widget: the core takes it
// (applying the control's rules) and notifies the dialog (EN_UPDATE, EN_CHANGE).
void ControlTextEdited(HWND edit, const char* text);
// The user clicked a button in a native widget: as BM_CLICK.
void ControlClicked(HWND button);

// ---- Icons ---------------------------------------------------------------------
struct IconImage {
  int resourceId;
  const unsigned char* png;  // image bytes of the resource
  size_t size;
  int width, height;  // the size asked for; 0 for the image's own size
};
// null when icon is not an icon the core loaded.
const IconImage* IconFromHandle(HICON icon);
