// The Options property sheet: the display page (marks, their colour, tab
// width, caption path form) and the behaviour page (indent, trailing blanks,
// input method). Pages edit `settings` in memory; OK applies, Cancel drops.
#pragma once

#include "platform/win32.h"

// The colour chosen on the display page, applied only by OK.
extern COLORREF pendingMarkColor;
// The colour dialog's custom colours, kept for the run and never saved.
extern COLORREF customColors[16];

// Above 0 after OK, 0 after Cancel, -1 when the sheet cannot be made.
INT_PTR ShowOptionsSheet(HWND owner);
// Takes the context-help button away from the sheet's caption; always 0.
int OptionsSheetCallback(HWND sheet, UINT message, LPARAM lParam);
INT_PTR DisplayPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR BehaviourPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
// Nonzero when the user chose a colour; it is then markColorChoice.rgbResult.
BOOL ChooseMarkColor(HWND owner);
// The colour dialog's record, kept between calls.
extern CHOOSECOLORA markColorChoice;
