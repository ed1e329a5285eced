// "EDIT": a single-line edit box holding CP932 text.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/control_state.h"
#include "platform/core/control_text.h"
#include "platform/core/cp932_convert.h"
#include "platform/core/dialog_manager.h"
#include "platform/win32_clipboard.h"
#include "platform/win32_dialog.h"
#include "platform/win32_window.h"

namespace {

constexpr DWORD kDefaultLimit = 30000;
constexpr DWORD kLargestLimit = 0x7FFFFFFE;

// Read afresh on each call, so a style bit changed by EM_SETREADONLY counts from the next message
// on.
DWORD Style(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }

DWORD SelStart(const ControlState& state) { return std::min(state.anchor, state.caret); }
DWORD SelEnd(const ControlState& state) { return std::max(state.anchor, state.caret); }

// The character boundary at or before offset.
DWORD BoundaryAtOrBefore(const std::string& text, DWORD offset) {
  // Walks from the start of the text, since a CP932 trail byte can have the value of a lead byte
  // or of an ASCII letter and cannot be told apart on its own. With bytes 82 A0 41, offset 1 gives
  // 0 and offset 2 stays 2.
  DWORD at = 0;
  while (at < text.size()) {
    DWORD step = (IsCp932LeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size()) ? 2 : 1;
    if (at + step > offset) {
      break;
    }
    at += step;
  }
  return at;
}

// Remembers the start of the last character that begins before offset. With bytes 82 A0 41, offset
// 3 gives 2 and offset 2 gives 0; at offset 0 the answer is 0.
DWORD PreviousBoundary(const std::string& text, DWORD offset) {
  DWORD previous = 0;
  for (DWORD at = 0; at < offset && at < text.size();) {
    previous = at;
    at += (IsCp932LeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size()) ? 2 : 1;
  }
  return offset == 0 ? 0 : previous;
}

// offset must lie on a character boundary, or a trail byte could be taken for a lead byte. At the
// end of the text the result is the text size.
DWORD NextBoundary(const std::string& text, DWORD offset) {
  if (offset >= text.size()) {
    return static_cast<DWORD>(text.size());
  }
  return offset + ((IsCp932LeadByte(static_cast<unsigned char>(text[offset])) && offset + 1 < text.size()) ? 2 : 1);
}

// Both ends are moved back to a character boundary, so callers may pass raw offsets. The parent
// gets no notification, because only the selection changes.
void Select(HWND window, ControlState& state, DWORD anchor, DWORD caret) {
  state.anchor = BoundaryAtOrBefore(state.text, anchor);
  state.caret = BoundaryAtOrBefore(state.text, caret);
  MirrorControl(window);
}

// Callers do this last: the parent's handlers run inside these calls, and one that reads the text
// must find the new one.
void NotifyChanged(HWND window) {
  NotifyParent(window, EN_UPDATE);
  NotifyParent(window, EN_CHANGE);
}

// Replaces the selection with text (cut to the limit); false when nothing fits.
bool ReplaceSelection(HWND window, ControlState& state, const std::string& text, bool keepLimit) {
  // anchor may lie after caret, so the replacement works on the ordered pair.
  DWORD start = SelStart(state);
  DWORD end = SelEnd(state);
  // The bytes that stay once the selection is gone. With 10 bytes of text, 4 selected and a limit
  // of 8, 6 stay and 2 more fit, so "abc" goes in as "ab".
  size_t room = state.text.size() - (end - start);
  size_t fits = text.size();
  if (keepLimit) {
    // The text may already be longer than the limit, because SetText does not cut it; without the
    // first test the unsigned subtraction would wrap to a huge number.
    fits = room >= state.limit ? 0 : Cp932FitLength(text, state.limit - room);
  }
  if (fits < text.size()) {
    NotifyParent(window, EN_MAXTEXT);
    // Nothing fits, so the selected text is kept as well. A partial fit goes on and counts as
    // success.
    if (fits == 0) {
      return false;
    }
  }
  // Empty text with a selection is a deletion and goes on; without one there is nothing to change
  // or announce.
  if (start == end && fits == 0) {
    return false;
  }
  state.text.replace(start, end - start, text, 0, fits);
  state.anchor = state.caret = start + static_cast<DWORD>(fits);
  state.modified = true;
  // Goes straight to the default procedure to update the window core's copy. Sent to the window
  // instead, it would reach SetText, which resets the caret and the modified flag.
  DefWindowProcA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(state.text.c_str()));
  MirrorControl(window);
  NotifyChanged(window);
  return true;
}

void DeleteSelectionOr(HWND window, ControlState& state, bool forward) {
  if (Style(window) & ES_READONLY) {
    MessageBeep(MB_OK);
    return;
  }
  // With no selection, the neighbouring character is made the selection, so that ReplaceSelection
  // can remove it whole, be it one byte or two.
  if (SelStart(state) == SelEnd(state)) {
    DWORD at = state.caret;
    if (forward) {
      state.caret = NextBoundary(state.text, at);
    } else {
      state.caret = PreviousBoundary(state.text, at);
    }
    state.anchor = at;
    // The caret is already at that end of the text: no change and no notification.
    if (state.caret == state.anchor) {
      return;
    }
  }
  ReplaceSelection(window, state, std::string(), false);
}

bool Accepts(HWND window, const std::string& character) {
  if (Style(window) & ES_READONLY) {
    return false;
  }
  if (Style(window) & ES_NUMBER) {
    // A double-byte character arrives here as two bytes, so the size test refuses it.
    return character.size() == 1 && character[0] >= '0' && character[0] <= '9';
  }
  return true;
}

void TypeCharacter(HWND window, ControlState& state, const std::string& character) {
  if (!Accepts(window, character)) {
    MessageBeep(MB_OK);
    return;
  }
  // A double-byte character with one byte of room left does not fit at all: the parent gets
  // EN_MAXTEXT and the user a beep.
  if (!ReplaceSelection(window, state, character, true)) {
    MessageBeep(MB_OK);
  }
}

void CopySelection(HWND window, const ControlState& state) {
  DWORD start = SelStart(state);
  DWORD end = SelEnd(state);
  // Opening comes last in the test, so an empty selection or a password box leaves the clipboard
  // as it was.
  if (start == end || (Style(window) & ES_PASSWORD) || !OpenClipboard(window)) {
    return;
  }
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, end - start + 1);
  if (char* bytes = block != nullptr ? static_cast<char*>(GlobalLock(block)) : nullptr) {
    std::memcpy(bytes, state.text.data() + start, end - start);
    bytes[end - start] = '\0';
    GlobalUnlock(block);
    // The clipboard owns the block from here on, so it is freed only on the path where locking
    // failed.
    SetClipboardData(CF_TEXT, block);
  } else if (block != nullptr) {
    GlobalFree(block);
  }
  CloseClipboard();
}

void Paste(HWND window, ControlState& state) {
  if ((Style(window) & ES_READONLY) || !OpenClipboard(window)) {
    return;
  }
  std::string text;
  HANDLE block = GetClipboardData(CF_TEXT);
  // The block stays the clipboard's: its bytes are copied out before CloseClipboard and it is not
  // freed here.
  if (const char* bytes = block != nullptr ? static_cast<const char*>(GlobalLock(block)) : nullptr) {
    // The block need not hold a NUL: read no further than its size.
    text.assign(bytes, strnlen(bytes, GlobalSize(block)));
    GlobalUnlock(block);
  }
  CloseClipboard();
  // One line only: the text stops at the first line end.
  text.resize(std::min(text.find_first_of("\r\n"), text.size()));
  // One wrong character refuses the whole paste: "12a" inserts nothing. "12", a line end and "abc"
  // passes, as only "12" is left by now.
  if (Style(window) & ES_NUMBER) {
    if (text.find_first_not_of("0123456789") != std::string::npos) {
      MessageBeep(MB_OK);
      return;
    }
  }
  // Empty text would make ReplaceSelection delete the selection.
  if (!text.empty()) {
    ReplaceSelection(window, state, text, true);
  }
}

// Each WM_CHAR brings one byte, so a double-byte character takes two calls, with its lead byte
// kept in pendingLead between them. 82 then A0 is typed as one character; 82 then 08 drops the
// lead and acts as BackSpace.
void OnChar(HWND window, ControlState& state, BYTE byte) {
  // Must come before the lead byte test, since many trail bytes are lead byte values too.
  if (state.pendingLead >= 0) {
    int lead = state.pendingLead;
    state.pendingLead = -1;
    if (byte >= 0x40 && byte != 0x7F && byte <= 0xFC) {
      TypeCharacter(window, state, std::string{static_cast<char>(lead), static_cast<char>(byte)});
      return;
    }
    // A lead byte without a trail byte is dropped; this byte stands alone.
  }
  if (IsCp932LeadByte(byte)) {
    state.pendingLead = byte;
    return;
  }
  switch (byte) {
    case 0x08:  // BackSpace
      DeleteSelectionOr(window, state, false);
      return;
    case 0x01:  // Ctrl+A
      Select(window, state, 0, static_cast<DWORD>(state.text.size()));
      return;
    case 0x03:  // Ctrl+C
      CopySelection(window, state);
      return;
    case 0x16:  // Ctrl+V
      Paste(window, state);
      return;
    case 0x18:  // Ctrl+X
      CopySelection(window, state);
      DeleteSelectionOr(window, state, false);
      return;
    default:
      break;
  }
  if (byte < 0x20 || byte == 0x7F) {
    return;  // other control characters are not text
  }
  TypeCharacter(window, state, std::string(1, static_cast<char>(byte)));
}

void OnKeyDown(HWND window, ControlState& state, WPARAM key) {
  // The high bit tells that Shift is down now.
  bool extend = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  DWORD caret = state.caret;
  switch (key) {
    case VK_LEFT:
      // Without Shift, a selection collapses to its edge instead of moving on from the caret. With
      // anchor 2 and caret 5, Left goes to 2 and Right to 5.
      caret = (!extend && state.anchor != state.caret) ? SelStart(state) : PreviousBoundary(state.text, caret);
      break;
    case VK_RIGHT:
      caret = (!extend && state.anchor != state.caret) ? SelEnd(state) : NextBoundary(state.text, caret);
      break;
    case VK_HOME:
      caret = 0;
      break;
    case VK_END:
      caret = static_cast<DWORD>(state.text.size());
      break;
    case VK_DELETE:
      DeleteSelectionOr(window, state, true);
      return;
    default:
      return;
  }
  // Shift keeps the anchor and moves only the caret; otherwise both land on the same offset, which
  // clears the selection.
  Select(window, state, extend ? state.anchor : caret, caret);
}

// Text set by the program is not cut to the limit and counts as unmodified, with the caret at the
// start. A half-typed character is dropped, so it cannot join the new text.
void SetText(HWND window, ControlState& state, const char* text) {
  state.text = text != nullptr ? text : "";
  state.anchor = state.caret = 0;
  state.pendingLead = -1;
  state.modified = false;
  DefWindowProcA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(state.text.c_str()));
  MirrorControl(window);
  NotifyChanged(window);
}

}  // namespace

LRESULT EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    ControlState& made = AddControlState(window);
    const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    made.kind = ControlKind::kEdit;
    made.text = create->lpszName != nullptr ? create->lpszName : "";
    made.limit = kDefaultLimit;
    return DefWindowProcA(window, message, wParam, lParam);
  }
  // The state exists from WM_NCCREATE to WM_NCDESTROY; outside that span messages get default
  // handling.
  ControlState* state = FindControlState(window);
  if (state == nullptr) {
    return DefWindowProcA(window, message, wParam, lParam);
  }
  LRESULT result = 0;
  // WM_NCDESTROY erases the state in this call, so state must not be used after it returns true.
  if (HandleCommonControlMessage(window, message, wParam, lParam, &result)) {
    return result;
  }
  switch (message) {
    case WM_SETTEXT:
      SetText(window, *state, reinterpret_cast<const char*>(lParam));
      return TRUE;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      HandleTextMessage(window, *state, message, wParam, lParam, &result);
      return result;
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_CHAR:
      OnChar(window, *state, static_cast<BYTE>(wParam & 0xFF));
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(window, *state, wParam);
      return 0;
    case WM_CUT:
      CopySelection(window, *state);
      DeleteSelectionOr(window, *state, false);
      return 0;
    case WM_COPY:
      CopySelection(window, *state);
      return 0;
    case WM_PASTE:
      Paste(window, *state);
      return 0;
    case WM_CLEAR:
      // Without this test, an empty selection would delete the character before the caret.
      if (SelStart(*state) != SelEnd(*state)) {
        DeleteSelectionOr(window, *state, false);
      }
      return 0;
    case EM_GETSEL: {
      DWORD start = SelStart(*state);
      DWORD end = SelEnd(*state);
      if (wParam != 0) {
        *reinterpret_cast<DWORD*>(wParam) = start;
      }
      if (lParam != 0) {
        *reinterpret_cast<DWORD*>(lParam) = end;
      }
      // The result has 16 bits for each offset, so larger ones show as 65535; the pointers receive
      // the full values.
      return MAKELRESULT(std::min<DWORD>(start, 0xFFFF), std::min<DWORD>(end, 0xFFFF));
    }
    case EM_SETSEL: {
      // Start -1 removes the selection; an end of -1 (or past the text) is the end.
      long start = static_cast<long>(static_cast<int>(wParam));
      // Going through int keeps a 32-bit -1 negative where long is wider.
      long end = static_cast<long>(static_cast<int>(lParam));
      DWORD length = static_cast<DWORD>(state->text.size());
      if (start < 0) {
        Select(window, *state, state->caret, state->caret);
        return 0;
      }
      DWORD from = std::min<DWORD>(static_cast<DWORD>(start), length);
      // With 5 bytes of text, 0 and -1 select 0 to 5, and 2 and 9 select 2 to 5. A start after the
      // end is kept as an anchor after the caret.
      DWORD to = end < 0 ? length : std::min<DWORD>(static_cast<DWORD>(end), length);
      Select(window, *state, from, to);
      return 0;
    }
    case EM_REPLACESEL: {
      const char* text = reinterpret_cast<const char*>(lParam);
      // Null counts as empty text and so deletes the selection. The read-only style is not tested
      // here: it holds back the user, not the program.
      ReplaceSelection(window, *state, text != nullptr ? text : "", true);
      return 0;
    }
    case EM_LIMITTEXT:
      // Zero asks for the largest limit. Text already longer than the new limit stays whole.
      state->limit = wParam == 0 ? kLargestLimit : static_cast<DWORD>(std::min<WPARAM>(wParam, kLargestLimit));
      MirrorControl(window);
      return 0;
    case EM_GETLIMITTEXT:
      return state->limit;
    case EM_GETMODIFY:
      return state->modified ? TRUE : FALSE;
    case EM_SETMODIFY:
      state->modified = wParam != 0;
      return 0;
    case EM_GETLINECOUNT:
      return 1;
    case EM_LINELENGTH:
      return static_cast<LRESULT>(state->text.size());
    case EM_SETREADONLY: {
      LONG style = GetWindowLongA(window, GWL_STYLE);
      SetWindowLongA(window, GWL_STYLE, wParam ? (style | ES_READONLY) : (style & ~ES_READONLY));
      MirrorControl(window);
      return TRUE;
    }
    case EM_CANUNDO:
      return FALSE;
    case WM_LBUTTONDOWN:
      SetFocus(window);
      return 0;
    case WM_SETFOCUS:
      NoteDialogFocus(window);
      NotifyParent(window, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      // Otherwise the first byte typed after the focus returns could be joined to the old lead
      // byte.
      state->pendingLead = -1;
      NotifyParent(window, EN_KILLFOCUS);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Takes the whole text after an edit in the widget and applies the read-only, digit and limit
// rules to it, as there is no single keystroke to check.
void ControlTextEdited(HWND edit, const char* text) {
  ControlState* state = FindControlState(edit);
  if (state == nullptr || state->kind != ControlKind::kEdit) {
    return;
  }
  std::string typed = text != nullptr ? text : "";
  DWORD style = Style(edit);
  bool refused = (style & ES_READONLY) ||
                 ((style & ES_NUMBER) && typed.find_first_not_of("0123456789") != std::string::npos);
  if (refused) {
    MessageBeep(MB_OK);
    MirrorControl(edit);  // the widget shows the text the core kept
    return;
  }
  typed.resize(Cp932FitLength(typed, state->limit));
  // Cutting may give back the old text: with limit 4 and "abcd" kept, "abcde" ends here. The
  // widget is put right and the parent hears nothing.
  if (typed == state->text) {
    MirrorControl(edit);
    return;
  }
  state->text = typed;
  // The widget's caret position is not passed in, so the caret goes to the end.
  state->anchor = state->caret = static_cast<DWORD>(typed.size());
  state->pendingLead = -1;
  state->modified = true;
  DefWindowProcA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(state->text.c_str()));
  MirrorControl(edit);
  NotifyChanged(edit);
}

void ControlClicked(HWND button) { SendMessageA(button, BM_CLICK, 0, 0); }
