// The Qt widgets that show the core's windows. Every window has a peer: an outer
// widget (the top-level window, or a frame inside the parent's client area), the
// client widget that shows the window's picture and takes input, and the scroll bars.
// Only the Qt backend uses this header.
#pragma once

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/core/backend_window.h"
#include "platform/win32_types.h"

class QMenuBar;
class QScrollBar;
class ClientWidget;
class FrameWidget;

struct Peer {
  HWND hwnd = nullptr;
  bool topLevel = false;
  FrameWidget* outer = nullptr;
  QMenuBar* menuBar = nullptr;
  ClientWidget* client = nullptr;
  QScrollBar* bars[2] = {nullptr, nullptr};  // SB_HORZ, SB_VERT
  QWidget* corner = nullptr;
  QWidget* control = nullptr;  // a native widget standing for a standard control
  QImage picture;  // null until the window first draws: white
  QRegion drawn;  // painted since the last device context was given back
  ScrollBarView barViews[2] = {};
  RECT rect{};
  int clientWidth = 0;
  int clientHeight = 0;
  int extraTop = 0;       // menu bar height the core's rectangle does not hold
  bool applying = false;  // the backend is applying the core's geometry
};

Peer* PeerOf(HWND window);
// A white picture of the peer's client size, and the peer's own picture, made
// white when it has none yet or when `resized` asks for one of the new size.
QImage BlankPicture(const Peer& peer);
QImage& EnsurePicture(Peer& peer, bool resized = false);
// Whether the visible children of a window that clips its children cover the
// area (client coordinates) wholly: what it draws there is never seen.
bool HiddenUnderChildren(HWND window, const QRect& area);
// Lays out the peer's widgets from the core's rectangle, insets and bars.
void LayOutPeer(Peer& peer);

// Input from Qt reaches the core only inside WaitForInput or while the program is
// idle; anything else waits here until then (qt_wait.cpp).
void Deliver(std::function<void()> report);
// Blocks in Qt's event loop until input was reported, the program has something
// to paint, or the time is up; false when Qt is going away.
bool WaitForQtInput(DWORD timeoutMs);
// The program has something to do: a wait returns.
void WakeWait();
// Held while a toolkit-native modal window (message box, file, font or colour
// dialog, tracked pop-up menu) runs Qt's own loop: reports and the program's
// queued messages go on being delivered meanwhile.
class NativeModalScope {
 public:
  NativeModalScope();
  ~NativeModalScope();
  NativeModalScope(const NativeModalScope&) = delete;
  NativeModalScope& operator=(const NativeModalScope&) = delete;
};

// Drawing into the windows' pictures (qt_picture.cpp).
void DrawTextOnPicture(HWND window, const TextRunDraw& run);
void FillOnPicture(HWND window, const RECT& rect, COLORREF colour, const RECT& clip);
void LineOnPicture(HWND window, POINT from, POINT to, COLORREF colour, int width, const RECT& clip);
void ScrollOnPicture(HWND window, const RECT& area, int dx, int dy);
void PixelArtOnPicture(HWND window, const PixelArtDraw& art);
SIZE MeasureText(const LOGFONTA& font, const char* bytes, int length);

// The caret, drawn over the owner's client widget while the blink phase is on.
const CaretView& CurrentCaret();
bool CaretBlinkOn();

// Where the input method composes for a window (client coordinates), and the font.
QRect CompositionRectangle(HWND window);
QFont CompositionFont(HWND window);

// The cursor for a window's client widget.
void ApplyCursorTo(QWidget* widget);

// Key state from the key events that went through the backend.
void NoteKey(int virtualKey, bool down);

// Native standard controls (qt_controls.cpp).
void CreateNativeControl(HWND control);
void UpdateNativeControl(HWND control);
void DestroyNativeControl(HWND control);

// The menu bar of a top-level window (qt_menus.cpp).
void BuildMenuBar(Peer& peer, HMENU menu);
int MenuBarHeight();
