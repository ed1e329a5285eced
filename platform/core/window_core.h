// The window core's own state: classes, window objects, the message queue,
// timers, focus, caret and key state. Only platform/core uses this header.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/backend_window.h"
#include "platform/win32_window.h"
#include "platform/win32_ime.h"

struct WindowClass {
  std::string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC procedure = nullptr;
  int classExtra = 0;
  int windowExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON smallIcon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  // A menu named by a number is kept as that number; a named one points into menuNameText.
  LPCSTR menuName = nullptr;
  std::string menuNameText;
};

struct ScrollBarState {
  int nMin = 0;
  int nMax = 0;
  UINT nPage = 0;
  int nPos = 0;
  int nTrackPos = 0;
  bool tracking = false;
  bool shown = false;
};

struct ImeState {
  bool open = false;
  COMPOSITIONFORM form{};
  LOGFONTA font{};
  bool hasFont = false;
  std::string result;       // the last committed string
  std::string composition;  // the string being composed
};

struct Window {
  HWND handle = nullptr;
  uint64_t sequence = 0;  // creation order
  std::shared_ptr<WindowClass> windowClass;
  WNDPROC procedure = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;  // WS_CHILD windows
  HWND owner = nullptr;   // other windows
  int id = 0;
  HINSTANCE instance = nullptr;
  LONG_PTR userData = 0;
  std::vector<BYTE> extraBytes;
  std::string text;
  RECT rect{};  // in the parent's client coordinates, or the screen's
  bool hasInvalid = false;
  RECT invalid{};  // client coordinates, the union of what must be repainted
  bool eraseNeeded = false;
  bool beganPaint = false;
  ScrollBarState bars[2];  // SB_HORZ, SB_VERT
  ImeState ime;
  bool alive = true;
  bool destroying = false;
  int running = 0;  // window procedures of this window on the stack
};

// A message waiting in the queue, with what came with it from the backend.
struct QueuedMessage {
  MSG msg{};
  bool hasChars = false;  // key messages: the bytes the key types
  std::string chars;
  bool hasModifiers = false;  // key messages: the modifier state to take on
  KeyModifiers modifiers{};
  bool hasImeText = false;  // WM_IME_COMPOSITION: the string it carries
  std::string imeText;
  int trackBar = -1;  // WM_VSCROLL / WM_HSCROLL thumb messages: the bar and position
  int trackPos = 0;
  bool setCursorFirst = false;  // mouse input: WM_SETCURSOR goes first
};

struct Timer {
  HWND window = nullptr;
  UINT_PTR id = 0;
  UINT interval = 0;
  DWORD due = 0;
  TIMERPROC routine = nullptr;
};

struct CaretState {
  HWND owner = nullptr;
  int width = 0, height = 0;
  int x = 0, y = 0;
  int hideCount = 0;
};

struct LastPress {
  HWND window = nullptr;
  UINT message = 0;
  DWORD time = 0;
  int x = 0, y = 0;
  bool valid = false;
};

struct WindowCore {
  std::vector<std::shared_ptr<WindowClass>> classes;
  ATOM nextAtom = 0xC000;
  std::map<uintptr_t, std::unique_ptr<Window>> windows;
  uint64_t nextSequence = 1;
  uint32_t nextCounter = 1;
  std::deque<QueuedMessage> queue;
  bool quitPosted = false;
  int quitCode = 0;
  std::vector<Timer> timers;
  UINT_PTR nextThreadTimerId = 1;
  std::vector<std::pair<std::string, UINT>> registeredMessages;
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  CaretState caret;
  BYTE keyState[256] = {};
  MSG lastFetched{};
  bool lastFetchedHasChars = false;
  std::string lastFetchedChars;
  std::string currentImeText;
  int handlerDepth = 0;
  LastPress lastPress;
  HCURSOR cursor = nullptr;
  bool imeComposing = false;
};

WindowCore& Core();

// The registered class of that name (or atom), or null.
std::shared_ptr<WindowClass> FindClass(LPCSTR name);

// The live window of a handle, or null.
Window* FindWindowObject(HWND window);
// Calls the window procedure, keeping the window object alive meanwhile.
LRESULT CallProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Geometry helpers.
RECT ClientRectOf(const Window& window);       // client coordinates: (0, 0, w, h)
RECT ClientAreaInWindow(const Window& window);  // the client area inside the window rectangle
POINT ClientOriginOnScreen(const Window& window);
// Recomputes the client size after a non-client change and sends WM_SIZE when it changed.
void ClientSizeMayHaveChanged(HWND window, int oldWidth, int oldHeight);
HWND RootOf(HWND window);

// Queue helpers.
void Enqueue(const QueuedMessage& message, bool front = false);
void InsertCharsAtFront(HWND window, UINT message, const std::string& bytes, LPARAM lParam);

// Key state helpers.
void SetSynchronousKey(int virtualKey, bool down);
std::string DefaultKeyChars(int virtualKey, bool shift, bool control, bool alt);

// Paint helpers.
void InvalidateClient(HWND window, const RECT* rect, bool erase);
void InvalidateTree(HWND window);
void ForgetWindowTimers(HWND window);
void ForgetWindowMessages(HWND window);
void CaretWindowGone(HWND window);
void ShowCaretChange();

// Drawing objects.
// A device context drawing on the window's client area inside clip (client
// coordinates); a null window gives a context for metrics only.
HDC CreateWindowDc(HWND window, const RECT& clip);
bool FreeDc(HDC dc);
// Draws a small image through a device context (see PixelArtDraw; its clip is the
// context's); false for a context that draws nowhere.
bool DrawPixelArtOnDc(HDC dc, const RECT& box, int columns, int rows, const COLORREF* pixels);
void ResetGdiObjects();
COLORREF BrushColour(HBRUSH brush, bool* paints);

// Rectangle arithmetic on plain values.
RECT Intersection(const RECT& a, const RECT& b);
RECT Union(const RECT& a, const RECT& b);
bool Empty(const RECT& r);
RECT Offset(RECT r, int dx, int dy);
bool Contains(const RECT& outer, const RECT& inner);
