// The window backend on Qt Widgets: peers of the core's windows and their layout,
// fonts, the caret, scroll bars, the clock and the key state. Drawing is in
// qt_picture.cpp, the wait for input in qt_wait.cpp.
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QtMath>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWindow>
#include <map>
#include <set>

#include "platform/core/backend_window.h"
#include "platform/core/window_objects.h"
#include "platform/qt/qt_accessible.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_peers.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_widgets.h"
#include "platform/win32_menu.h"
#include "platform/win32_window.h"

namespace {

// The map owns the Peer records, while the widgets belong to Qt's parent tree and go when the
// outer frame is deleted. The backend's methods reach a peer by its handle through PeerOf, so an
// entry must be in the map before any of them can work on it.
std::map<HWND, std::unique_ptr<Peer>>& Peers() {
  static std::map<HWND, std::unique_ptr<Peer>> peers;
  return peers;
}

// A copy of the last view the core sent. A null owner means there is no caret to paint or update.
CaretView caret{};
bool blinkOn = true;
QTimer* blinkTimer = nullptr;

// Virtual keys now held, as recorded by NoteKey. AsyncKeyState reads the set for keys other than
// modifiers and mouse buttons.
std::set<int>& KeysDown() {
  static std::set<int> keys;
  return keys;
}

// Where and in which font a window wants its composition drawn. The two flags are separate because
// a window can place the point without ever giving a font.
struct Composition {
  bool placed = false;
  POINT point{};
  bool hasFont = false;
  LOGFONTA font{};
};
std::map<HWND, Composition>& Compositions() {
  static std::map<HWND, Composition> compositions;
  return compositions;
}

HCURSOR shownCursor = nullptr;
// Qt keeps override cursors on a stack. This flag holds us to one entry, so each push in
// CursorChanged is matched by a single restore.
bool waitCursorOverride = false;

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }
DWORD ExStyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)); }

void UpdateCaretArea() {
  if (caret.owner == nullptr) return;
  if (Peer* peer = PeerOf(caret.owner)) {
    // At least one pixel is updated in each direction, because an empty rectangle would repaint
    // nothing.
    peer->client->update(QRect(caret.x, caret.y, std::max(caret.width, 1), std::max(caret.height, 1)));
  }
}

void StartBlinking() {
  if (blinkTimer == nullptr) {
    blinkTimer = new QTimer(qApp);
    QObject::connect(blinkTimer, &QTimer::timeout, [] {
      blinkOn = !blinkOn;
      UpdateCaretArea();
    });
  }
  // The blink starts over in its visible phase, so a caret that has just moved is seen at once. It
  // also stays visible when the timer is stopped below.
  blinkOn = true;
  // The flash time is a full on and off cycle: 1000 ms gives a toggle every 500 ms.
  int interval = QApplication::cursorFlashTime() / 2;
  if (interval <= 0) {
    blinkTimer->stop();  // blinking is off on this desktop
  } else {
    blinkTimer->start(interval);
  }
}

int ScrollBarExtent() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

void OnScrollAction(HWND window, int bar, int action) {
  Peer* peer = PeerOf(window);
  // Changes made while the core's own values are being set are not actions of the user and must
  // not be reported back.
  if (peer == nullptr || peer->applying) return;
  QScrollBar* scrollBar = peer->bars[bar];
  int code = -1;
  int position = 0;
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
    case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
    case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
    case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
    case QAbstractSlider::SliderMove:
      code = SB_THUMBTRACK;
      // Qt sends this signal after moving the slider but before changing value(), so the slider
      // position is the one that holds the new place.
      position = scrollBar->sliderPosition();
      break;
    default: return;
  }
  Deliver([=] { ReportScrollBar(window, bar, code, position); });
  // A drag goes on until the slider is released, and the sliderReleased handler in MakeScrollBar
  // then sends its SB_ENDSCROLL. Other actions are complete at once.
  if (code != SB_THUMBTRACK) {
    Deliver([=] { ReportScrollBar(window, bar, SB_ENDSCROLL, 0); });
  }
  // The core decides the position: show its answer, not Qt's own step.
  QTimer::singleShot(0, scrollBar, [window, bar] {
    if (Peer* p = PeerOf(window)) {
      // While the user holds the slider it is left where the hand put it. The peer is looked up
      // again because the window may be gone when the timer fires.
      if (p->bars[bar] && !p->bars[bar]->isSliderDown()) {
        p->applying = true;
        p->bars[bar]->setValue(p->barViews[bar].nPos);
        p->applying = false;
      }
    }
  });
}

QScrollBar* MakeScrollBar(Peer& peer, int bar) {
  if (peer.bars[bar]) return peer.bars[bar];
  // The bar is a child of the outer frame, not of the client widget, because it lies beside the
  // client area. It is made on first need and then reused for that direction.
  auto* scrollBar = new QScrollBar(bar == SB_VERT ? Qt::Vertical : Qt::Horizontal, peer.outer);
  scrollBar->setFocusPolicy(Qt::NoFocus);
  HWND window = peer.hwnd;
  QObject::connect(scrollBar, &QAbstractSlider::actionTriggered,
                   [window, bar](int action) { OnScrollAction(window, bar, action); });
  QObject::connect(scrollBar, &QAbstractSlider::sliderReleased, [window, bar] {
    Peer* p = PeerOf(window);
    if (p == nullptr) return;
    int position = p->bars[bar]->sliderPosition();
    Deliver([=] {
      // The final position and the end of the scroll go in one delivery, so no other report comes
      // between them.
      ReportScrollBar(window, bar, SB_THUMBPOSITION, position);
      ReportScrollBar(window, bar, SB_ENDSCROLL, 0);
    });
  });
  peer.bars[bar] = scrollBar;
  return scrollBar;
}

Qt::CursorShape ShapeOf(HCURSOR cursor) {
  // The handle's own value is taken as the cursor's number, and nothing is read through it. A null
  // or unknown handle gives the arrow.
  switch (static_cast<int>(reinterpret_cast<uintptr_t>(cursor))) {
    case 32513: return Qt::IBeamCursor;
    case 32514: return Qt::WaitCursor;
    case 32515: return Qt::CrossCursor;
    case 32516: return Qt::UpArrowCursor;
    case 32642: return Qt::SizeFDiagCursor;
    case 32643: return Qt::SizeBDiagCursor;
    case 32644: return Qt::SizeHorCursor;
    case 32645: return Qt::SizeVerCursor;
    case 32646: return Qt::SizeAllCursor;
    case 32648: return Qt::ForbiddenCursor;
    case 32649: return Qt::PointingHandCursor;
    case 32650: return Qt::BusyCursor;
    case 32651: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
  }
}

// Platforms without a window stack (offscreen, VNC) only activate.
void Raise(QWidget* window) {
  static const bool stacks = QGuiApplication::platformName() != QLatin1String("offscreen") &&
                             QGuiApplication::platformName() != QLatin1String("minimal");
  if (stacks) window->raise();
  window->activateWindow();
}

QWidget* TopWidgetOwning(HWND window) {
  for (HWND at = window; at != nullptr; at = GetParent(at)) {
    Peer* peer = PeerOf(at);
    if (peer && peer->topLevel) return peer->outer;
    // The climb goes on only from child windows. For other windows GetParent can return the owner,
    // which would lead to a different top-level window.
    if (!(StyleOf(at) & WS_CHILD)) break;
  }
  return nullptr;
}

class QtWindowBackend : public WindowBackend {
 public:
  void WindowCreated(HWND window) override {
    auto peer = std::make_unique<Peer>();
    peer->hwnd = window;
    DWORD style = StyleOf(window);
    peer->topLevel = (style & WS_CHILD) == 0;
    if (peer->topLevel) {
      Qt::WindowFlags flags = Qt::Window;
      HWND owner = GetWindow(window, GW_OWNER);
      if (owner != nullptr) flags = Qt::Dialog;
      // WS_CAPTION is made of two bits, one of them WS_BORDER, so the whole mask is compared. A
      // window with only a border then counts as having no caption.
      if ((style & WS_CAPTION) != WS_CAPTION) flags |= Qt::FramelessWindowHint;
      if (style & WS_POPUP && (style & WS_CAPTION) != WS_CAPTION) flags |= Qt::Tool;
      if (style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
      if (style & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
      flags |= Qt::WindowCloseButtonHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
      if (style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint;
      peer->outer = new FrameWidget(window, nullptr, flags);
      peer->outer->setAttribute(Qt::WA_DeleteOnClose, false);
      peer->outer->setWindowTitle(FromCp932(StoredWindowText(window)));
      if (owner != nullptr) {
        // Kept above its owner without being its child, so that disabling the
        // owner leaves the dialog working.
        peer->outer->winId();
        if (QWidget* ownerWidget = TopWidgetOwning(owner)) {
          // windowHandle() is null until a widget has a native window, and winId() forces one to
          // be made. Both sides need it before the transient link can be set.
          ownerWidget->winId();
          peer->outer->windowHandle()->setTransientParent(ownerWidget->windowHandle());
        }
      }
    } else {
      Peer* parent = PeerOf(GetParent(window));
      QWidget* parentWidget = parent ? static_cast<QWidget*>(parent->client) : nullptr;
      // A child's frame sits in the parent's client widget, so its position is in the parent's
      // client coordinates and it moves and is clipped with the parent.
      peer->outer = new FrameWidget(window, parentWidget, Qt::Widget);
    }
    peer->client = new ClientWidget(window, peer->outer);
    // The peer must be in the map before WindowMoved below, which looks it up. The local pointer
    // is empty after the move, hence the new reference.
    Peers()[window] = std::move(peer);
    Peer& made = *Peers()[window];
    RECT rect{};
    GetWindowRect(window, &rect);
    RECT client{};
    GetClientRect(window, &client);
    if (!made.topLevel) {
      POINT origin{rect.left, rect.top};
      // GetWindowRect answers in screen coordinates. With the parent's client area at (100, 150),
      // a child at (110, 170) sized 100 by 20 becomes (10, 20, 110, 40).
      ScreenToClient(GetParent(window), &origin);
      rect = RECT{origin.x, origin.y, origin.x + (rect.right - rect.left), origin.y + (rect.bottom - rect.top)};
    }
    WindowMoved(window, rect, client.right, client.bottom);
    // An explicit hide keeps a child from appearing along with its parent. It shows only when
    // WindowShown asks for it.
    made.outer->setVisible(false);
  }

  void WindowDestroyed(HWND window) override {
    auto found = Peers().find(window);
    if (found == Peers().end()) return;
    std::unique_ptr<Peer> peer = std::move(found->second);
    // The entry leaves the map before the widgets are touched, so events caused by hiding the
    // frame find no peer and report nothing.
    Peers().erase(found);
    Compositions().erase(window);
    if (caret.owner == window) caret.owner = nullptr;
    // Child peers live inside this one's widgets: forget them first.
    for (auto it = Peers().begin(); it != Peers().end();) {
      // Qt's ancestor test stays within one window. Child windows are dropped here, while owned
      // dialogs, which have no parent widget, keep their peers.
      if (peer->outer->isAncestorOf(it->second->outer)) {
        it = Peers().erase(it);
      } else {
        ++it;
      }
    }
    peer->outer->hide();
    // Destruction may come from inside an event handler of this very widget, so the deletion waits
    // for the event loop.
    peer->outer->deleteLater();
  }

  void WindowShown(HWND window, bool visible) override {
    Peer* peer = PeerOf(window);
    if (peer == nullptr) return;
    // Showing a widget can send move and resize events, and the flag keeps ReportGeometry from
    // passing them on.
    peer->applying = true;
    peer->outer->setVisible(visible);
    peer->applying = false;
    if (visible && peer->topLevel) Raise(peer->outer);
  }

  void WindowMoved(HWND window, const RECT& rect, int clientWidth, int clientHeight) override {
    Peer* peer = PeerOf(window);
    if (peer == nullptr) return;
    peer->rect = rect;
    if (clientWidth != peer->clientWidth || clientHeight != peer->clientHeight) {
      peer->clientWidth = clientWidth;
      peer->clientHeight = clientHeight;
      // A window that has drawn keeps what it drew; one that has not stays without a picture.
      if (!peer->picture.isNull()) {
        QImage before = peer->picture;
        // The old image is held in before, since EnsurePicture replaces the stored one. Both carry
        // a pixel ratio, so drawing at (0, 0) keeps the content in place. Added room stays white,
        // and what no longer fits is cut off.
        QPainter painter(&EnsurePicture(*peer, true));
        painter.drawImage(0, 0, before);
      }
    }
    LayOutPeer(*peer);
  }

  void WindowTextChanged(HWND window, const char* text) override {
    Peer* peer = PeerOf(window);
    if (peer && peer->topLevel) peer->outer->setWindowTitle(FromCp932(text ? text : ""));
  }

  void WindowEnabled(HWND window, bool enabled) override {
    Peer* peer = PeerOf(window);
    if (peer == nullptr) return;
    peer->outer->setEnabled(enabled);
  }

  void FocusChanged(HWND window) override {
    Peer* peer = window ? PeerOf(window) : nullptr;
    if (peer == nullptr) return;
    // A native control, where there is one, covers the client area and takes the keys in its
    // place.
    QWidget* target = peer->control ? peer->control : static_cast<QWidget*>(peer->client);
    QWidget* top = target->window();
    // Keyboard focus takes effect only in an active window, so activation is asked for before
    // setFocus.
    if (!top->isActiveWindow() && top->isVisible()) top->activateWindow();
    if (QApplication::focusWidget() != target) target->setFocus(Qt::OtherFocusReason);
  }

  void ActiveChanged(HWND window) override {
    Peer* peer = window ? PeerOf(window) : nullptr;
    if (peer == nullptr || !peer->topLevel || !peer->outer->isVisible()) return;
    if (!peer->outer->isActiveWindow()) Raise(peer->outer);
  }

  void PaintPending(HWND window) override {
    // No drawing happens here. The wait for input is woken so that the pending paint can be taken
    // up.
    WakeWait();
    AccessibleWindowChanged(window);
  }

  void DrawTextRun(HWND window, const TextRunDraw& run) override { DrawTextOnPicture(window, run); }
  void FillRectangle(HWND window, const RECT& rect, COLORREF colour, const RECT& clip) override {
    FillOnPicture(window, rect, colour, clip);
  }
  void DrawLine(HWND window, POINT from, POINT to, COLORREF colour, int width, const RECT& clip) override {
    LineOnPicture(window, from, to, colour, width, clip);
  }
  void ScrollPicture(HWND window, const RECT& area, int dx, int dy) override {
    ScrollOnPicture(window, area, dx, dy);
  }
  void DrawPixelArt(HWND window, const PixelArtDraw& art) override { PixelArtOnPicture(window, art); }

  // One update for everything the painting drew.
  void PaintFinished(HWND window) override {
    Peer* peer = PeerOf(window);
    if (peer == nullptr || peer->drawn.isEmpty()) return;
    peer->client->update(peer->drawn);
    // The region is emptied after the update is asked for, so the next painting collects only its
    // own changes.
    peer->drawn = QRegion();
  }

  TEXTMETRICA FontMetrics(const LOGFONTA& font) override { return FontFor(font).metrics; }

  SIZE TextExtent(const LOGFONTA& font, const char* bytes, int length) override {
    return MeasureText(font, bytes, length);
  }

  LOGFONTA StockFixedFont() override { return FixedFontDescription(); }
  LOGFONTA StockGuiFont() override { return GuiFontDescription(); }

  void CaretChanged(const CaretView& view) override {
    // The old place is updated before the view is replaced and the new place after it. Without the
    // first call, the old caret would stay on the screen.
    UpdateCaretArea();
    caret = view;
    StartBlinking();
    UpdateCaretArea();
    if (auto* input = QGuiApplication::inputMethod()) input->update(Qt::ImCursorRectangle);
    AccessibleWindowChanged(view.owner);
  }

  void ScrollBarChanged(HWND window, int bar, const ScrollBarView& view) override {
    Peer* peer = PeerOf(window);
    if (peer == nullptr || (bar != SB_HORZ && bar != SB_VERT)) return;
    peer->barViews[bar] = view;
    QScrollBar* scrollBar = MakeScrollBar(*peer, bar);
    peer->applying = true;
    int page = static_cast<int>(view.nPage);
    // A Windows range counts the page in, while Qt's maximum is the last position the slider can
    // reach. Range 0 to 99 with page 10 gives 99 - 9 = 90, and page 0 leaves 99.
    int maximum = view.nMax - std::max(page - 1, 0);
    // A page larger than the range would put the maximum below the minimum. With range 0 to 5 and
    // page 10 it would be -4, and is raised to 0 so the bar has nowhere to go.
    scrollBar->setRange(view.nMin, std::max(maximum, view.nMin));
    scrollBar->setPageStep(std::max(page, 1));
    scrollBar->setSingleStep(1);
    // The user's drag has precedence: setting the value now would pull the slider from under the
    // pointer.
    if (!scrollBar->isSliderDown()) scrollBar->setValue(view.nPos);
    peer->applying = false;
    LayOutPeer(*peer);
  }

  void CursorChanged(HCURSOR cursor) override {
    shownCursor = cursor;
    bool wait = ShapeOf(cursor) == Qt::WaitCursor;
    if (wait && !waitCursorOverride) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      waitCursorOverride = true;
      // The work that follows keeps the event loop away: the display gets the cursor now.
      QGuiApplication::sync();
    } else if (!wait && waitCursorOverride) {
      QApplication::restoreOverrideCursor();
      waitCursorOverride = false;
    }
    // The pointer may rest without moving, so the widget under it gets the new shape at once. Only
    // client widgets do, and other widgets keep their own cursor.
    if (QWidget* under = QApplication::widgetAt(QCursor::pos())) {
      if (dynamic_cast<ClientWidget*>(under)) ApplyCursorTo(under);
    }
  }

  int SystemMetric(int index) override {
    QScreen* screen = QGuiApplication::primaryScreen();
    // A fixed size stands in when Qt knows no screen, so callers still get usable numbers.
    QRect full = screen ? screen->geometry() : QRect(0, 0, 1280, 800);
    QRect available = screen ? screen->availableGeometry() : full;
    switch (index) {
      case SM_CXSCREEN: return full.width();
      case SM_CYSCREEN: return full.height();
      case SM_CXFULLSCREEN: return available.width();
      case SM_CYFULLSCREEN: return available.height();
      case SM_CXVSCROLL:
      case SM_CYHSCROLL:
      case SM_CYVSCROLL:
      case SM_CXHSCROLL:
      case SM_CYVTHUMB:
      case SM_CXHTHUMB: return ScrollBarExtent();
      // The desktop's window manager draws captions and frames outside our widgets.
      case SM_CYCAPTION:
      case SM_CXFRAME:
      case SM_CYFRAME:
      case SM_CXDLGFRAME:
      case SM_CYDLGFRAME: return 0;
      case SM_CXBORDER:
      case SM_CYBORDER: return 1;
      case SM_CXEDGE:
      case SM_CYEDGE: return 2;
      case SM_CYMENU: return MenuBarHeight();
      case SM_CXICON:
      case SM_CYICON:
      case SM_CXCURSOR:
      case SM_CYCURSOR: return 32;
      case SM_CXSMICON:
      case SM_CYSMICON: return 16;
      case SM_CXSIZE:
      case SM_CYSIZE: return 18;
      case SM_CXMIN: return 112;
      case SM_CYMIN: return 27;
      case SM_CXDOUBLECLK:
      case SM_CYDOUBLECLK: return 4;
      case SM_CXDRAG:
      case SM_CYDRAG: return QApplication::startDragDistance();
      default: return 0;
    }
  }

  DWORD Milliseconds() override {
    static QElapsedTimer clock = [] {
      QElapsedTimer started;
      started.start();
      return started;
    }();
    // Time counts from the first call and wraps after 2^32 ms, about 49.7 days. Differences in
    // unsigned arithmetic stay right across one wrap.
    return static_cast<DWORD>(clock.elapsed());
  }

  SHORT AsyncKeyState(int vk) override {
    bool down = false;
    // This asks the platform for the present state, where keyboardModifiers() would give the state
    // as of the last event handled.
    Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
    Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    switch (vk) {
      case VK_SHIFT:
      case VK_LSHIFT:
      // Qt's modifiers do not tell left from right, so both sides answer with the same state.
      case VK_RSHIFT: down = mods & Qt::ShiftModifier; break;
      case VK_CONTROL:
      case VK_LCONTROL:
      case VK_RCONTROL: down = mods & Qt::ControlModifier; break;
      case VK_MENU:
      case VK_LMENU:
      case VK_RMENU: down = mods & Qt::AltModifier; break;
      case VK_LBUTTON: down = buttons & Qt::LeftButton; break;
      case VK_RBUTTON: down = buttons & Qt::RightButton; break;
      case VK_MBUTTON: down = buttons & Qt::MiddleButton; break;
      default: down = KeysDown().count(vk) > 0; break;
    }
    // Only the high bit is used. As a SHORT it makes the value negative, so tests for the bit and
    // for a negative number both work. The low bit is never set.
    return static_cast<SHORT>(down ? 0x8000 : 0);
  }

  POINT CursorPosition() override {
    QPoint at = QCursor::pos();
    return POINT{at.x(), at.y()};
  }

  void MoveCursor(POINT screen) override { QCursor::setPos(screen.x, screen.y); }

  void ImeOpenChanged(HWND, bool) override {
    // Qt offers no way to switch an input method on; the desktop's own key does.
  }

  void ImeCompositionPlaced(HWND window, POINT client, const LOGFONTA* font) override {
    Composition& place = Compositions()[window];
    place.placed = true;
    place.point = client;
    // Without a font, one given earlier for this window stays in force.
    if (font) {
      place.hasFont = true;
      place.font = *font;
    }
    if (auto* input = QGuiApplication::inputMethod()) input->update(Qt::ImCursorRectangle | Qt::ImFont);
  }

  bool WaitForInput(DWORD timeoutMs) override { return WaitForQtInput(timeoutMs); }
};

}  // namespace

WindowBackend& TheWindowBackend() {
  // The single backend of the process, built on the first call.
  static QtWindowBackend backend;
  return backend;
}

Peer* PeerOf(HWND window) {
  auto found = Peers().find(window);
  // An unknown or destroyed handle gives null, which callbacks that run later depend on. The
  // pointer is good only until WindowDestroyed removes the entry, so keep the handle across
  // deliveries and not the pointer.
  return found == Peers().end() ? nullptr : found->second.get();
}

QImage BlankPicture(const Peer& peer) {
  // The picture has the screen's own pixels, drawn in the program's coordinates.
  qreal ratio = std::max<qreal>(1, peer.outer->devicePixelRatioF());
  // Sizes are rounded up so that the last partial pixel is covered: 101 at ratio 1.5 is 151.5 and
  // becomes 152. At least one pixel is made, because an empty QImage is null and a null picture
  // means that nothing has been drawn yet.
  QImage blank(std::max(1, qCeil(peer.clientWidth * ratio)), std::max(1, qCeil(peer.clientHeight * ratio)),
               QImage::Format_RGB32);
  blank.setDevicePixelRatio(ratio);
  blank.fill(Qt::white);
  return blank;
}

QImage& EnsurePicture(Peer& peer, bool resized) {
  // A replaced picture starts out white. A caller that passes resized and wants the old content
  // must save it first, as WindowMoved does.
  if (peer.picture.isNull() || resized) peer.picture = BlankPicture(peer);
  return peer.picture;
}

bool HiddenUnderChildren(HWND window, const QRect& area) {
  // Without WS_CLIPCHILDREN a window may draw beneath its children, so nothing counts as hidden.
  if (!(StyleOf(window) & WS_CLIPCHILDREN)) return false;
  QRegion left(area);
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr && !left.isEmpty();
       child = GetWindow(child, GW_HWNDNEXT)) {
    Peer* peer = PeerOf(child);
    if (peer == nullptr || !(StyleOf(child) & WS_VISIBLE)) continue;
    // Each visible child is cut out of the area. Two children covering the left and right halves
    // of a 100 by 100 area leave nothing, and the answer is true. A one-pixel gap would make it
    // false.
    left -= QRect(peer->rect.left, peer->rect.top, peer->rect.right - peer->rect.left,
                  peer->rect.bottom - peer->rect.top);
  }
  return left.isEmpty();
}

const CaretView& CurrentCaret() { return caret; }
bool CaretBlinkOn() { return blinkOn; }

void NoteKey(int virtualKey, bool down) {
  if (down) {
    // A set makes repeated presses harmless: however often a held key repeats, one release clears
    // it.
    KeysDown().insert(virtualKey);
  } else {
    KeysDown().erase(virtualKey);
  }
}

QRect CompositionRectangle(HWND window) {
  int height = caret.height > 0 ? caret.height : 16;
  auto found = Compositions().find(window);
  if (found != Compositions().end() && found->second.placed) {
    // A point set by the program comes first, then the window's own caret, and last the corner of
    // the client area. The height follows the current caret, or is 16 when there is none.
    return QRect(found->second.point.x, found->second.point.y, 1, height);
  }
  if (caret.owner == window) return QRect(caret.x, caret.y, std::max(caret.width, 1), height);
  return QRect(0, 0, 1, height);
}

QFont CompositionFont(HWND window) {
  auto found = Compositions().find(window);
  if (found != Compositions().end() && found->second.hasFont) return FontFor(found->second.font).font;
  return FontFor(FixedFontDescription()).font;
}

void ApplyCursorTo(QWidget* widget) {
  Qt::CursorShape shape = ShapeOf(shownCursor);
  // This runs on every mouse move, so the shape is set only when it differs.
  if (widget->cursor().shape() != shape) widget->setCursor(shape);
}

void LayOutPeer(Peer& peer) {
  HWND window = peer.hwnd;
  RECT windowRect{};
  GetWindowRect(window, &windowRect);
  POINT clientOrigin{0, 0};
  ClientToScreen(window, &clientOrigin);
  int offsetX = clientOrigin.x - windowRect.left;
  int offsetY = clientOrigin.y - windowRect.top;
  int width = peer.rect.right - peer.rect.left;
  int height = peer.rect.bottom - peer.rect.top;
  bool menuShown = peer.menuBar && !peer.menuBar->isHidden();
  int menuHeight = menuShown ? MenuBarHeight() : 0;
  // The core's layout leaves offsetY above the client area, and only what the menu bar needs
  // beyond that is added. With a bar of 24 and an offset of 20, extraTop is 4: the widget starts 4
  // higher, and the client area keeps its place on the screen.
  peer.extraTop = menuShown ? std::max(0, menuHeight - offsetY) : 0;

  // Setting geometry sends move and resize events at once, and the flag keeps them from being
  // reported as the user's doing.
  peer.applying = true;
  if (peer.topLevel) {
    QRect wanted(peer.rect.left, peer.rect.top - peer.extraTop, width, height + peer.extraTop);
    if (peer.outer->geometry() != wanted) peer.outer->setGeometry(wanted);
    // A window without a sizing frame is held at this size. Setting it also brings the widget to
    // the new size where an earlier fixed size held setGeometry back.
    if (!(StyleOf(window) & WS_THICKFRAME)) peer.outer->setFixedSize(wanted.size());
    if (menuShown) peer.menuBar->setGeometry(0, 0, width, menuHeight);
  } else {
    QRect wanted(peer.rect.left, peer.rect.top, width, height);
    if (peer.outer->geometry() != wanted) peer.outer->setGeometry(wanted);
    // The smaller offset is taken as the border, so extra room on one side alone does not thicken
    // it.
    peer.outer->border = std::min(offsetX, offsetY);
    peer.outer->sunken = (ExStyleOf(window) & WS_EX_CLIENTEDGE) != 0;
  }
  int top = offsetY + peer.extraTop;
  peer.client->setGeometry(offsetX, top, peer.clientWidth, peer.clientHeight);
  if (peer.control) {
    // A native control fills the whole frame, edges included, so the frame's own border is
    // switched off.
    peer.control->setGeometry(0, 0, width, height);
    peer.outer->border = 0;
  }
  int extent = ScrollBarExtent();
  bool vertical = peer.bars[SB_VERT] && peer.barViews[SB_VERT].shown;
  bool horizontal = peer.bars[SB_HORZ] && peer.barViews[SB_HORZ].shown;
  if (peer.bars[SB_VERT]) {
    peer.bars[SB_VERT]->setVisible(vertical);
    // The bars lie just outside the client area. With offsetX 2 and a client width of 300, the
    // vertical bar starts at 302.
    if (vertical) peer.bars[SB_VERT]->setGeometry(offsetX + peer.clientWidth, top, extent, peer.clientHeight);
  }
  if (peer.bars[SB_HORZ]) {
    peer.bars[SB_HORZ]->setVisible(horizontal);
    if (horizontal) peer.bars[SB_HORZ]->setGeometry(offsetX, top + peer.clientHeight, peer.clientWidth, extent);
  }
  if (vertical && horizontal) {
    // Two visible bars leave an uncovered square where they meet. A plain filled widget covers it,
    // made on first need and hidden when either bar goes.
    if (!peer.corner) {
      peer.corner = new QWidget(peer.outer);
      peer.corner->setAutoFillBackground(true);
    }
    peer.corner->setGeometry(offsetX + peer.clientWidth, top + peer.clientHeight, extent, extent);
    peer.corner->show();
  } else if (peer.corner) {
    peer.corner->hide();
  }
  peer.outer->update();
  // The flag is a plain bool, not a count. It is false after this call whatever it was before, so
  // a caller that still needs it must set it again.
  peer.applying = false;
}

// ---- What the program and the tests reach ----------------------------------------

QWidget* ClientWidgetOf(HWND window) {
  Peer* peer = PeerOf(window);
  return peer ? peer->client : nullptr;
}

QWidget* TopWidgetOf(HWND window) {
  Peer* peer = PeerOf(window);
  return peer && peer->topLevel ? peer->outer : nullptr;
}

QImage PictureOfWindow(HWND window) {
  Peer* peer = PeerOf(window);
  if (peer == nullptr) return QImage();
  // The caller gets its own copy, which later drawing does not change. A window that has not drawn
  // gives a blank image that is not stored, so the peer still counts as having no picture.
  return peer->picture.isNull() ? BlankPicture(*peer) : peer->picture.copy();
}

std::string PreeditText() {
  for (const auto& [window, peer] : Peers()) {
    // The first composition found in handle order is returned, as UTF-8 and not in the code page
    // used for the reports.
    if (!peer->client->preedit.isEmpty()) return peer->client->preedit.toStdString();
  }
  return {};
}
