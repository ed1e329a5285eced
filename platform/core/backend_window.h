// What a backend provides for windows, painting, the caret, scroll bars, the
// clock and input, and what it reports back to the core. The core keeps every
// window's state; a backend shows it. Each backend library defines
// TheWindowBackend(); the one linked in is used.
#pragma once

#include <string>

#include "platform/win32_types.h"
#include "platform/win32_gdi.h"
#include "platform/win32_window.h"

// One run of text to draw, in client coordinates of the window.
struct TextRunDraw {
  int x, y;
  const char* bytes;  // CP932, not NUL-terminated
  int length;
  LOGFONTA font;
  COLORREF textColor;
  COLORREF bkColor;
  int bkMode;     // TRANSPARENT or OPAQUE
  int charExtra;  // pixels after each character
  RECT clip;      // nothing is drawn outside
};

// A small image as rows of colours (kClearPixel: left as it is), scaled into box.
inline constexpr COLORREF kClearPixel = 0xFFFFFFFFu;
struct PixelArtDraw {
  RECT box;
  int columns, rows;
  const COLORREF* pixels;  // rows * columns, row after row
  RECT clip;               // nothing is drawn outside
};

struct CaretView {
  HWND owner;  // null: no caret
  int width, height;
  int x, y;      // client coordinates of owner
  bool visible;  // created and not hidden
};

struct ScrollBarView {
  int nMin, nMax;
  UINT nPage;
  int nPos;
  bool shown;
};

class WindowBackend {
 public:
  virtual ~WindowBackend() = default;

  // ---- Native peers: the window exists, went away, or one of its attributes
  // changed. Read the rest through the usual calls (GetWindowRect, styles).
  virtual void WindowCreated(HWND window) = 0;
  virtual void WindowDestroyed(HWND window) = 0;
  virtual void WindowShown(HWND window, bool visible) = 0;
  // New window rectangle (parent client or screen coordinates) and client size.
  virtual void WindowMoved(HWND window, const RECT& rect, int clientWidth, int clientHeight) = 0;
  virtual void WindowTextChanged(HWND window, const char* text) = 0;
  virtual void WindowEnabled(HWND window, bool enabled) = 0;
  // The keyboard focus or the active top-level window changed (may be null).
  virtual void FocusChanged(HWND window) = 0;
  virtual void ActiveChanged(HWND window) = 0;
  // The window has something to paint now; a backend with its own loop wakes it.
  virtual void PaintPending(HWND window) = 0;

  // ---- Drawing onto the window's picture, in client coordinates.
  virtual void DrawTextRun(HWND window, const TextRunDraw& run) = 0;
  virtual void FillRectangle(HWND window, const RECT& rect, COLORREF colour, const RECT& clip) = 0;
  // A one-pixel (or width) line leaving out the end point.
  virtual void DrawLine(HWND window, POINT from, POINT to, COLORREF colour, int width,
                        const RECT& clip) = 0;
  // Moves the picture inside area by (dx, dy); what leaves area is lost.
  virtual void ScrollPicture(HWND window, const RECT& area, int dx, int dy) = 0;
  // A small image drawn in code, scaled into its box. A backend whose pictures have
  // more pixels than the program's coordinates draws it at its own pixels; this one
  // fills a rectangle for each run of one colour.
  virtual void DrawPixelArt(HWND window, const PixelArtDraw& art);
  // A BeginPaint / EndPaint pair finished: the picture may be shown.
  virtual void PaintFinished(HWND window) = 0;

  // ---- Fonts: metrics of a font described by a LOGFONTA (never zero sizes),
  // the size of a run in it, and the description of the stock fixed font.
  virtual TEXTMETRICA FontMetrics(const LOGFONTA& font) = 0;
  virtual SIZE TextExtent(const LOGFONTA& font, const char* bytes, int length) = 0;
  virtual LOGFONTA StockFixedFont() = 0;
  // A proportional font for dialogs and controls (DEFAULT_GUI_FONT, SYSTEM_FONT).
  virtual LOGFONTA StockGuiFont() = 0;

  // ---- Caret, scroll bars and cursor as the core wants them shown.
  virtual void CaretChanged(const CaretView& caret) = 0;
  virtual void ScrollBarChanged(HWND window, int bar, const ScrollBarView& view) = 0;
  virtual void CursorChanged(HCURSOR cursor) = 0;

  // ---- Environment.
  virtual int SystemMetric(int index) = 0;
  // Milliseconds of the backend's clock.
  virtual DWORD Milliseconds() = 0;
  // The key's state right now: 0x8000 down, 1 toggled.
  virtual SHORT AsyncKeyState(int virtualKey) = 0;
  // The pointer in screen coordinates.
  virtual POINT CursorPosition() = 0;
  virtual void MoveCursor(POINT screen) = 0;
  // Whether the program's windows have an input method at all (ImmGetContext
  // gives no context without one).
  virtual bool HasInputMethod() { return true; }
  // The input method's open state of a window and where its composition goes.
  virtual void ImeOpenChanged(HWND window, bool open) = 0;
  virtual void ImeCompositionPlaced(HWND window, POINT client, const LOGFONTA* font) = 0;

  // ---- Waiting. Blocks until input arrives (reported through the functions
  // below) or timeoutMs passes (INFINITE_WAIT: no limit; 0: only polls).
  // Returns false when no input can ever arrive.
  virtual bool WaitForInput(DWORD timeoutMs) = 0;
};

inline void WindowBackend::DrawPixelArt(HWND window, const PixelArtDraw& art) {
  int width = art.box.right - art.box.left;
  int height = art.box.bottom - art.box.top;
  if (art.columns <= 0 || art.rows <= 0 || width <= 0 || height <= 0) return;
  for (int r = 0; r < art.rows; ++r) {
    int top = art.box.top + r * height / art.rows;
    int bottom = art.box.top + (r + 1) * height / art.rows;
    if (bottom <= top) continue;
    const COLORREF* row = art.pixels + r * art.columns;
    for (int c = 0; c < art.columns;) {
      int end = c + 1;
      while (end < art.columns && row[end] == row[c]) ++end;
      RECT run = {art.box.left + c * width / art.columns, top, art.box.left + end * width / art.columns, bottom};
      bool inside = run.left < art.clip.right && art.clip.left < run.right && run.top < art.clip.bottom &&
                    art.clip.top < run.bottom;
      if (row[c] != kClearPixel && run.right > run.left && inside) {
        FillRectangle(window, run, row[c], art.clip);
      }
      c = end;
    }
  }
}

#define INFINITE_WAIT 0xFFFFFFFFu

WindowBackend& TheWindowBackend();

// ---- What a backend reports to the core ------------------------------------------
// Each of these may be called only from the program's thread, inside
// WaitForInput or while the program is idle.

// A key went down or up at the focus window (WM_KEYDOWN / WM_KEYUP, or the
// WM_SYS* forms while Alt is held or for F10). chars: the CP932 bytes the key
// types, which TranslateMessage turns into WM_CHAR; null for the usual
// characters of the key as the core knows them (letters, digits, Enter, Tab,
// BackSpace, Esc, Space and the Ctrl forms). The modifier state travels with
// the message and becomes GetKeyState's answer when the message is fetched.
struct KeyModifiers {
  bool shift, control, alt;
};
void ReportKey(bool down, int virtualKey, KeyModifiers modifiers, const char* chars, int repeat = 1);
// A mouse message at a window, client coordinates; capture redirects it, a
// second press soon after the first at the same place becomes a double click
// for classes with CS_DBLCLKS. keyFlags are MK_* (for WM_MOUSEWHEEL the wheel
// delta in the high word; it goes to the focus window with screen coordinates).
void ReportMouse(HWND window, UINT message, WPARAM keyFlags, int x, int y);
// The next press starts afresh: it does not make a double click with the last one.
void ForgetLastPress();
// The user worked a scroll bar of the window: WM_VSCROLL / WM_HSCROLL with the
// code; for SB_THUMBTRACK and SB_THUMBPOSITION the thumb position.
void ReportScrollBar(HWND window, int bar, int code, int thumbPosition);
// An input-method composition committed a CP932 string at the focus window.
void ReportImeResult(const char* cp932, int length);
// A composition began, changed its text (CP932) or was abandoned.
void ReportImeComposing(const char* cp932, int length);
void ReportImeCancelled();
// The user asked to close a top-level window (WM_SYSCOMMAND SC_CLOSE).
void ReportCloseRequest(HWND window);
// The user resized or moved a top-level window (outer rectangle, screen).
void ReportWindowRect(HWND window, const RECT& rect);
// The user activated a top-level window or clicked into a window.
void ReportActivate(HWND window);
// Another program took the activation: the active window gets WM_ACTIVATE with
// WA_INACTIVE and none is active until one is activated again, so coming back
// is an activation the program sees.
void ReportDeactivated();
// The session ends: WM_QUERYENDSESSION to every top-level window, then
// WM_ENDSESSION with the answer. Returns whether the session may end.
bool ReportSessionEnd(bool logoff);
