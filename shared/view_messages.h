// The text view's private messages, numbered from WM_USER. The view sends them
// to itself; the main window passes any it receives on to the view.
#pragma once

#define VM_RESETVIEW 1025       // no parameters: caret, anchor and scroll back to the start
#define VM_SCROLLCARET 1026     // wParam before, lParam after: characters to keep in view
#define VM_CARETFROMPOINT 1027  // wParam extend flag, lParam client point (x low, y high)
#define VM_FITSCROLL 1028       // no parameters: refit both scroll ranges
#define VM_GOTOLINE 1029        // wParam 1-based column (0 is 1), lParam 1-based line
