// What the program's windows tell the desktop's accessibility tree, which screen
// readers read: a window's name, the text of a document window, and the parts of
// the standard bars. The core keeps these; a backend with such a tree reads them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32_types.h"

// The name a screen reader says for the window (CP932). Windows without one are
// named by their text.
void SetAccessibleName(HWND window, const char* cp932Name);
std::string AccessibleNameOf(HWND window);

// A document window's answers, registered for its class. Offsets count characters
// of the text, in which every line but the last ends with one '\n'.
struct AccessibleTextAnswers {
  std::string (*text)(HWND window);  // CP932
  // A number that changes whenever the text does, and never comes back.
  uint64_t (*version)(HWND window);
  void (*selection)(HWND window, int* anchor, int* caret);
  // The character's cell in client coordinates; empty when it is out of sight.
  RECT (*characterCell)(HWND window, int offset);
  // The character shown at a client point; -1 where none is.
  int (*offsetAt)(HWND window, POINT client);
  // Puts the selection from anchor to caret (equal: the caret alone) and shows it.
  void (*select)(HWND window, int anchor, int caret);
};
void RegisterAccessibleText(const char* className, const AccessibleTextAnswers& answers);
// null when the window is not a document window.
const AccessibleTextAnswers* AccessibleTextOf(HWND window);

enum class AccessibleBar { kNone, kToolBar, kStatusBar };
AccessibleBar AccessibleBarOf(HWND window);

// A tool bar button or a status bar part.
struct AccessiblePart {
  std::string name;  // CP932: a button's tool tip or text, a part's text
  RECT rect;         // client coordinates of the bar
  bool button;
  bool enabled;
  bool checked;
};
std::vector<AccessiblePart> AccessiblePartsOf(HWND bar);
// Works the button as a click would (the bar's owner gets its command).
void PressAccessiblePart(HWND bar, int index);
