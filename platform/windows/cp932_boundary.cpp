// The program's texts are CP932; the system's ...A calls read and write texts in
// the user's code page, which need not be 932. At these calls the text crosses as
// UTF-16 through the wide forms instead, so it reaches the screen, and typing
// reaches the program, the same on any code page. Only the system's headers are
// included here, so the calls below are the system's own.
#include <windows.h>
#include <commctrl.h>
#include <imm.h>

#include <cstring>
#include <deque>
#include <string>

#include "platform/windows/wide_text.h"

namespace {

// The second byte of a double-byte character typed, delivered on the next call.
std::deque<MSG> pendingChars;

bool IsProgramWindow(HWND window) {
  char name[16] = "";
  GetClassNameA(window, name, sizeof name);
  return std::strcmp(name, "ruvo") == 0 || std::strcmp(name, "ruvo client") == 0;
}

// A character for a Unicode window (the system's dialogs and controls) stays in
// its UTF-16 form: the loop's narrow calls pass this one on in the wide form.
MSG wideChar = {};
bool wideCharPending = false;

bool IsWideChar(const MSG* message) {
  return wideCharPending && message != nullptr && message->hwnd == wideChar.hwnd &&
         message->message == wideChar.message && message->wParam == wideChar.wParam &&
         message->lParam == wideChar.lParam && message->time == wideChar.time;
}

// A character message read in its UTF-16 form, turned into the bytes an ANSI
// window expects: CP932 for the program's windows, the system's code page for
// the system's other ANSI windows.
void NarrowCharMessage(MSG* message) {
  WCHAR unit = static_cast<WCHAR>(message->wParam);
  if (unit < 0x80) return;
  bool program = IsProgramWindow(message->hwnd);
  if (!program && IsWindowUnicode(message->hwnd)) {
    wideChar = *message;
    wideCharPending = true;
    return;
  }
  char bytes[4] = {};
  UINT codePage = program ? 932 : CP_ACP;
  int length = WideCharToMultiByte(codePage, 0, &unit, 1, bytes, sizeof bytes, nullptr, nullptr);
  if (length <= 0) {
    message->wParam = '?';
    return;
  }
  message->wParam = static_cast<BYTE>(bytes[0]);
  if (length == 2) {
    MSG trail = *message;
    trail.wParam = static_cast<BYTE>(bytes[1]);
    pendingChars.push_back(trail);
  }
}

std::wstring Wide(LPCSTR text) { return text == nullptr ? std::wstring() : Cp932ToWideLossy(text); }

// Copies CP932 text into a buffer of size bytes, never cutting a character.
int CopyCp932(const std::string& text, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  size_t room = static_cast<size_t>(size - 1);
  size_t length = 0;
  while (length < text.size()) {
    BYTE byte = static_cast<BYTE>(text[length]);
    size_t step = ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC)) ? 2 : 1;
    if (length + step > room) break;
    length += step;
  }
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

}  // namespace

BOOL Cp932GetMessage(LPMSG message, HWND window, UINT filterMin, UINT filterMax) {
  wideCharPending = false;
  if (!pendingChars.empty()) {
    *message = pendingChars.front();
    pendingChars.pop_front();
    return TRUE;
  }
  BOOL got = GetMessageW(message, window, filterMin, filterMax);
  if (got > 0 && (message->message == WM_CHAR || message->message == WM_IME_CHAR)) {
    if (message->message == WM_IME_CHAR) message->message = WM_CHAR;
    NarrowCharMessage(message);
  }
  return got;
}

BOOL Cp932IsDialogMessage(HWND dialog, LPMSG message) {
  return IsWideChar(message) ? IsDialogMessageW(dialog, message) : IsDialogMessageA(dialog, message);
}

LRESULT Cp932DispatchMessage(const MSG* message) {
  return IsWideChar(message) ? DispatchMessageW(message) : DispatchMessageA(message);
}

int Cp932LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
  const WCHAR* text = nullptr;
  int length = LoadStringW(instance, id, reinterpret_cast<LPWSTR>(&text), 0);
  std::string cp932;
  if (length <= 0 || text == nullptr || !WideToCp932(std::wstring_view(text, length), &cp932)) {
    if (buffer != nullptr && size > 0) buffer[0] = '\0';
    return 0;
  }
  return CopyCp932(cp932, buffer, size);
}

BOOL Cp932SetWindowText(HWND window, LPCSTR text) {
  std::wstring wide = Wide(text);
  // A window of the program's own classes is an ANSI window: the system would hand
  // it the text in the user's code page. The default handling stores it as it is.
  if (!IsWindowUnicode(window)) {
    return DefWindowProcW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str())) != 0;
  }
  return SetWindowTextW(window, wide.c_str());
}

int Cp932MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  return MessageBoxW(owner, Wide(text).c_str(), caption == nullptr ? nullptr : Wide(caption).c_str(), type);
}

LRESULT Cp932SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETTEXT && lParam != 0) return Cp932SetWindowText(window, reinterpret_cast<LPCSTR>(lParam));
  if (message == SB_SETTEXTA && lParam != 0 && !(wParam & SBT_OWNERDRAW)) {
    std::wstring wide = Wide(reinterpret_cast<LPCSTR>(lParam));
    return SendMessageW(window, SB_SETTEXTW, wParam, reinterpret_cast<LPARAM>(wide.c_str()));
  }
  if (message == TB_ADDSTRINGA && wParam == 0 && !IS_INTRESOURCE(lParam)) {
    // A list of texts, each ended by a NUL, the list by another.
    std::wstring list;
    for (LPCSTR text = reinterpret_cast<LPCSTR>(lParam); *text != '\0'; text += std::strlen(text) + 1) {
      list += Wide(text);
      list += L'\0';
    }
    list += L'\0';
    return SendMessageW(window, TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(list.c_str()));
  }
  return SendMessageA(window, message, wParam, lParam);
}

// Menu items with a text take it in UTF-16; other items are left to the narrow call.
BOOL Cp932InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR text) {
  if (flags & (MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR)) return InsertMenuA(menu, position, flags, id, text);
  return InsertMenuW(menu, position, flags, id, Wide(text).c_str());
}

BOOL Cp932ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR text) {
  if (flags & (MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR)) return ModifyMenuA(menu, position, flags, id, text);
  return ModifyMenuW(menu, position, flags, id, Wide(text).c_str());
}

BOOL Cp932AppendMenu(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text) {
  if (flags & (MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR)) return AppendMenuA(menu, flags, id, text);
  return AppendMenuW(menu, flags, id, Wide(text).c_str());
}

// Counts and copies in CP932 bytes, as the narrow call counts in its code page's.
int Cp932GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
  int length = GetMenuStringW(menu, item, nullptr, 0, flags);
  if (length <= 0) {
    if (buffer != nullptr && size > 0) buffer[0] = '\0';
    return 0;
  }
  std::wstring wide(static_cast<size_t>(length) + 1, L'\0');
  GetMenuStringW(menu, item, wide.data(), length + 1, flags);
  wide.resize(static_cast<size_t>(length));
  std::string cp932;
  if (!WideToCp932(wide, &cp932)) cp932.assign(static_cast<size_t>(length), '?');
  if (buffer == nullptr) return static_cast<int>(cp932.size());
  return CopyCp932(cp932, buffer, size);
}

LONG Cp932ImmGetCompositionString(HIMC context, DWORD index, LPVOID buffer, DWORD size) {
  if (index != GCS_RESULTSTR && index != GCS_COMPSTR) {
    return ImmGetCompositionStringA(context, index, buffer, size);
  }
  LONG bytes = ImmGetCompositionStringW(context, index, nullptr, 0);
  if (bytes <= 0) return bytes;
  std::wstring wide(static_cast<size_t>(bytes) / sizeof(WCHAR), L'\0');
  ImmGetCompositionStringW(context, index, wide.data(), static_cast<DWORD>(bytes));
  std::string cp932;
  if (!WideToCp932(wide, &cp932)) return IMM_ERROR_GENERAL;
  if (buffer == nullptr || size == 0) return static_cast<LONG>(cp932.size());
  size_t copied = cp932.size() < size ? cp932.size() : size;
  std::memcpy(buffer, cp932.data(), copied);
  return static_cast<LONG>(copied);
}
