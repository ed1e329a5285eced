// Reading and setting dialog controls by id.
#include <cstdio>
#include <string>

#include "platform/win32_dialog.h"
#include "platform/win32_window.h"

namespace {

std::string ItemText(HWND control) {
  // One byte more than the length, for the NUL; the resize then drops it by keeping only the count
  // actually copied.
  std::string text(static_cast<size_t>(GetWindowTextLengthA(control)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A decimal number with blanks around it; false for anything else, and for a
// value outside 32 bits (unsigned) or outside int (signed).
bool ParseNumber(const std::string& text, bool isSigned, UINT* value) {
  size_t at = 0;
  while (at < text.size() && IsBlank(text[at])) {
    ++at;
  }
  bool negative = false;
  if (isSigned && at < text.size() && text[at] == '-') {
    negative = true;
    ++at;
  }
  size_t digitsStart = at;
  unsigned long long number = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    number = number * 10 + static_cast<unsigned>(text[at] - '0');
    // Checked after each digit, so the 64-bit number cannot overflow however long the text is.
    if (number > 0xFFFFFFFFull) {
      return false;
    }
  }
  // No digits at all, as in an empty text or a lone minus sign.
  if (at == digitsStart) {
    return false;
  }
  while (at < text.size() && IsBlank(text[at])) {
    ++at;
  }
  if (at != text.size()) {
    return false;
  }
  if (isSigned) {
    // The negative side reaches one further: -2147483648 is accepted, 2147483648 is not.
    if (number > (negative ? 0x80000000ull : 0x7FFFFFFFull)) {
      return false;
    }
    // Negated in 64 bits, where 2147483648 still fits. The result travels as unsigned, so -1 is
    // returned as 0xFFFFFFFF.
    long long signedValue = negative ? -static_cast<long long>(number) : static_cast<long long>(number);
    *value = static_cast<UINT>(static_cast<int>(signedValue));
    return true;
  }
  *value = static_cast<UINT>(number);
  return true;
}

}  // namespace

int GetDlgCtrlID(HWND control) { return GetWindowLongA(control, GWL_ID); }

// Searches direct children only, not controls nested deeper. If several share an id, the first in
// sibling order is returned.
HWND GetDlgItem(HWND dialog, int id) {
  if (dialog == nullptr) {
    return nullptr;
  }
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (GetDlgCtrlID(child) == id) {
      return child;
    }
  }
  return nullptr;
}

// A missing control gives 0, which the caller can't tell from a control that answered 0.
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(dialog, id);
  return control != nullptr ? SendMessageA(control, message, wParam, lParam) : 0;
}

// Returns 0 both for a failure and for a real zero; only translated tells them apart. It is
// cleared first, so each early return leaves it FALSE.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  if (translated != nullptr) {
    *translated = FALSE;
  }
  HWND control = GetDlgItem(dialog, id);
  UINT value = 0;
  if (control == nullptr || !ParseNumber(ItemText(control), isSigned != FALSE, &value)) {
    return 0;
  }
  if (translated != nullptr) {
    *translated = TRUE;
  }
  return value;
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  // The longest text, -2147483648, needs 12 bytes with its NUL.
  char text[16];
  if (isSigned) {
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  } else {
    std::snprintf(text, sizeof text, "%u", value);
  }
  return SetDlgItemTextA(dialog, id, text);
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR text, int maxCount) {
  HWND control = GetDlgItem(dialog, id);
  if (control == nullptr) {
    // A missing control still leaves an empty string, so the caller does not read an uninitialized
    // buffer.
    if (text != nullptr && maxCount > 0) {
      text[0] = '\0';
    }
    return 0;
  }
  int copied = GetWindowTextA(control, text, maxCount);
  return copied > 0 ? static_cast<UINT>(copied) : 0;
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
  HWND control = GetDlgItem(dialog, id);
  return control != nullptr ? SetWindowTextA(control, text) : FALSE;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND control = GetDlgItem(dialog, id);
  if (control == nullptr) {
    return FALSE;
  }
  SendMessageA(control, BM_SETCHECK, check, 0);
  return TRUE;
}

// A missing button gives 0 and so reads as unchecked.
UINT IsDlgButtonChecked(HWND dialog, int id) {
  return static_cast<UINT>(SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
  // Both ends are included and ids without a control are passed over. If checkId lies outside the
  // range, the whole group ends up unchecked.
  for (int id = firstId; id <= lastId; ++id) {
    SendDlgItemMessageA(dialog, id, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}
