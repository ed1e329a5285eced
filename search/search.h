// Find and replace: the one search state, the engine that finds a pattern from
// the caret and replaces it, and the find, replace and jump dialogs.
#pragma once

#include <cstdint>

#include "document/line_list.h"
#include "platform/win32.h"

// Buffer size of the pattern and of the replacement: 255 bytes and a NUL.
#define SEARCH_TEXT_SIZE 256

struct SearchState {
  DWORD flags;                        // the dialog's FR_* word; the engine reads FR_MATCHCASE
  char findWhat[SEARCH_TEXT_SIZE];     // pattern, NUL-terminated Shift-JIS
  char replaceWith[SEARCH_TEXT_SIZE];  // replacement; empty deletes the match
  HWND dialog;                        // the open find or replace dialog, or null
  int32_t limitActive;                // set only while ReplaceAll works in a selection
  int32_t limitEndLineNo;             // last line of that selection
  int32_t limitEndCol;                // exclusive end column on that line
};

extern SearchState searchState;

// The one record handed to the find and replace dialogs.
extern FINDREPLACE findReplace;

// ---- Engine ----------------------------------------------------------------------
// Both select the match (anchor to caret in the search direction) and return its
// length in characters; 0 leaves the view state untouched.
int FindForward();
int FindBackward();
// Reverses a NUL-terminated Shift-JIS text in place, character by character.
int ReverseChars(char* text);
// The replacement, or null when it is empty; replaceChars (may be null) gets
// its number of characters.
const char* GetReplaceText(int* replaceChars);
// Replaces every occurrence from the caret on (inside the limit when one is
// active) as one edit group; the number replaced. view may be null.
int ReplaceEvery(HWND view);
// True when the replacement ends in a lead byte of its own, which in a line
// pairs with the byte after it and so changes how the rest of the line reads.
bool ReplacementPairsWithWhatFollows();
// The work of ReplaceEvery when the replacement does not pair with what
// follows: one pass per line that builds its new text once. The caret and
// anchor end after the last replacement (at the caret when there was none);
// caretByte (may be null) gets the caret's byte offset when there was one.
int ReplaceInLines(int group, uint32_t* caretByte);
// Replaces every occurrence in the document, or in a multi-line selection, and
// shows the count in a message box owned by owner.
void ReplaceAll(HWND owner);

// The view's commands IDM_SEARCH_FIND_NEXT, IDM_SEARCH_FIND_PREV and
// IDM_SEARCH_REPLACE_NEXT; view is the text view. Each returns the length of
// the occurrence found or replaced, 0 when none.
LRESULT FindNextCommand(HWND view);
LRESULT FindPrevCommand(HWND view);
LRESULT ReplaceNextCommand(HWND view);

// ---- Dialogs ---------------------------------------------------------------------
// Where the open dialog's handle lives (searchState.dialog).
HWND* SearchDialogSlot();
// Seeds the pattern from a selection inside one line; 1 when it did.
int SetFindTextFromSelection(const char* lineText, TextRange* range);
HWND OpenFindDialog(HWND owner);
HWND OpenReplaceDialog(HWND owner);
// The main window's handling of the registered find message; always 0.
LRESULT OnFindReplaceNotify(HWND owner, FINDREPLACE* record);
// Dialog 108: its result is the line number typed, or 0.
INT_PTR JumpDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
