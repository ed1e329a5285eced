// The headless window backend, for tests: fixed font metrics, a record of what
// each window drew, a manual clock, key state set by the test, and input as a
// user would give it. Input helpers only queue messages; the program handles
// them when its loop runs (see scenario.h, which also runs it).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/backend_window.h"
#include "platform/win32_types.h"
#include "platform/win32_gdi.h"

// ---- Fonts ------------------------------------------------------------------------
// Every font: 8 pixels per column (tmAveCharWidth), 16 high, tmMaxCharWidth 16,
// tmOverhang 0, the weight of its LOGFONTA, the character set of its LOGFONTA
// (DEFAULT_CHARSET counts as SHIFTJIS_CHARSET). A test may change the rule.
inline constexpr int kHeadlessCharWidth = 8;
inline constexpr int kHeadlessLineHeight = 16;
TEXTMETRICA HeadlessDefaultMetrics(const LOGFONTA& font);
void SetHeadlessFontMetrics(std::function<TEXTMETRICA(const LOGFONTA&)> rule);
// The face name of the stock fixed font.
inline constexpr const char* kHeadlessFixedFace = "IPAGothic";

// ---- What windows drew ------------------------------------------------------------------
struct DrawOp {
  enum class Kind { kText, kFill, kLine, kScroll };
  Kind kind;
  // kText: the run at (x, y). kFill: rect with colour. kLine: from, to, colour, width.
  // kScroll: rect is the area moved by (dx, dy).
  int x = 0, y = 0;
  std::string bytes;  // CP932
  LOGFONTA font{};
  COLORREF textColor = 0, bkColor = 0;
  int bkMode = 0;
  int charExtra = 0;
  RECT rect{};
  COLORREF colour = 0;
  POINT from{}, to{};
  int width = 0;
  int dx = 0, dy = 0;
  RECT clip{};
};

// Every drawing operation of the window since the last clear, in order.
const std::vector<DrawOp>& DrawingOf(HWND window);
void ClearDrawing(HWND window);
void ClearAllDrawing();
// The text runs of the picture on the row starting at pixel y, left to right,
// concatenated (what a reader of that row would see, marks left out).
std::string PictureRowText(HWND window, int y);

// ---- What the backend was told to show ---------------------------------------------------
CaretView ShownCaret();
ScrollBarView ShownScrollBar(HWND window, int bar);
HCURSOR ShownCursor();
// Every cursor the program set since the last check, in order.
std::vector<HCURSOR> TakeCursorChanges();
bool ShownImeOpen(HWND window);
POINT ShownCompositionPoint(HWND window);

// ---- The clock ---------------------------------------------------------------------------
DWORD HeadlessClock();
// Moves the clock on; timers become due but fire only when the loop runs.
void AdvanceHeadlessClock(DWORD ms);
void SetHeadlessClock(DWORD ms);

// ---- Keyboard ----------------------------------------------------------------------------
// Holds or releases a key now: GetAsyncKeyState and GetKeyState both see it.
void SetKeyDown(int virtualKey, bool down);
void ReleaseAllKeys();
// Queues the key's down and up messages with these modifiers (chars: the CP932
// bytes it types, null for the key's usual characters).
void PressKey(int virtualKey, KeyModifiers modifiers = {}, const char* chars = nullptr);
// Queues key presses that type the CP932 text, one character per key (a
// double-byte character gives its two bytes, lead then trail).
void TypeText(const char* cp932);

// ---- Mouse ---------------------------------------------------------------------------------
// Client coordinates of the window; the pointer moves there first (GetCursorPos).
// Separate presses never combine into a double click; DoubleClick gives one.
void MouseDown(HWND window, int x, int y, WPARAM keyFlags = 0);
void MouseMove(HWND window, int x, int y, WPARAM keyFlags = MK_LBUTTON);
void MouseUp(HWND window, int x, int y, WPARAM keyFlags = 0);
void Click(HWND window, int x, int y, WPARAM keyFlags = 0);
void DoubleClick(HWND window, int x, int y, WPARAM keyFlags = 0);
void RightClick(HWND window, int x, int y, WPARAM keyFlags = 0);

// ---- Scroll bars, input method, windows ----------------------------------------------------
void ScrollBarAction(HWND window, int bar, int code, int thumbPosition = 0);
// A composition at the focus window committing the CP932 string.
void ImeCommit(const char* cp932);
// Without an input method ImmGetContext gives no context.
void SetInputMethodAvailable(bool available);
// The user closes the top-level window (close box, Alt+F4).
void CloseBox(HWND window);

// ---- Lifetime --------------------------------------------------------------------------------
// The scenario harness takes over the waits of the program's thread.
void SetHeadlessWaitHook(std::function<bool(DWORD timeoutMs)> hook);
// Forgets every record and state above (the clock goes back to its start).
void ResetHeadlessWindowBackend();
