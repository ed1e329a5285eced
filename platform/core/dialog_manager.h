// The dialog manager's own records and helpers, shared by the dialog calls,
// the standard controls and the dialogs the core builds itself (find and
// replace) or that other parts of the platform build from templates.
#pragma once

#include <memory>
#include <string>

#include "platform/core/resource_tables.h"
#include "platform/win32_types.h"

struct DialogState {
  bool modal = false;
  bool ended = false;
  INT_PTR result = 0;
  int baseWidth = 8;   // pixels per 4 horizontal dialog units
  int baseHeight = 16;  // pixels per 8 vertical dialog units
  HWND lastFocus = nullptr;
  HFONT font = nullptr;
  std::string fontName;  // CP932
  int pointSize = 0;
  int defaultId = 0;  // set by DM_SETDEFID; 0: the first BS_DEFPUSHBUTTON
};

// null when window is not a dialog.
std::shared_ptr<DialogState> FindDialogState(HWND window);
// At WM_NCDESTROY of a dialog.
void ForgetDialog(HWND window);

// A dialog from a template: created hidden, controls made, WM_INITDIALOG sent,
// then shown when the template says WS_VISIBLE (or when modal). null on failure.
HWND CreateDialogFromTemplate(const ResDialog* dialogTemplate, HINSTANCE instance, HWND owner,
                              DLGPROC procedure, LPARAM initParam, bool modal);
// DialogBoxParamA over a template: -1 when the dialog cannot be made.
INT_PTR DialogBoxFromTemplate(const ResDialog* dialogTemplate, HINSTANCE instance, HWND owner,
                              DLGPROC procedure, LPARAM initParam);

// The first control of the group holding control (the last one at or before it
// with WS_GROUP).
HWND GroupStart(HWND dialog, HWND control);
// Called by a control that got the focus: its dialog remembers it.
void NoteDialogFocus(HWND control);
// Focus to a control as the dialog keys do: an edit box gets its text selected.
void FocusDialogControl(HWND control);
