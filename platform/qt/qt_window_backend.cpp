// The window backend on Qt Widgets: peers of the core's windows, their pictures,
// fonts, the caret, scroll bars, the clock and the wait for input.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QtMath>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QScreen>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <deque>
#include <map>
#include <set>

#include "platform/core/backend_window.h"
#include "platform/core/ipc_watch.h"
#include "platform/core/window_objects.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_peers.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_widgets.h"
#include "platform/win32_menu.h"
#include "platform/win32_window.h"

namespace {

std::map<HWND, std::unique_ptr<Peer>>& Peers() {
  static std::map<HWND, std::unique_ptr<Peer>> peers;
  return peers;
}

std::deque<std::function<void()>>& PendingReports() {
  static std::deque<std::function<void()>> pending;
  return pending;
}

int waitDepth = 0;
bool wakeRequested = false;
std::function<void()> idleHook;
bool inIdleHook = false;

CaretView caret{};
bool blinkOn = true;
QTimer* blinkTimer = nullptr;

std::set<int>& KeysDown() {
  static std::set<int> keys;
  return keys;
}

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
bool waitCursorOverride = false;

// Descriptors the program watches (its message channel) wake the wait like input.
void RefreshDescriptorNotifiers() {
  static unsigned generation = ~0u;
  static std::map<int, std::unique_ptr<QSocketNotifier>> notifiers;
  if (generation == WatchedDescriptorsGeneration()) return;
  generation = WatchedDescriptorsGeneration();
  std::vector<int> watched = WatchedDescriptors();
  for (auto it = notifiers.begin(); it != notifiers.end();) {
    if (std::find(watched.begin(), watched.end(), it->first) == watched.end()) {
      it = notifiers.erase(it);
    } else {
      ++it;
    }
  }
  for (int fd : watched) {
    if (notifiers.count(fd)) continue;
    auto notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QSocketNotifier* raw = notifier.get();
    QObject::connect(raw, &QSocketNotifier::activated, [fd, raw] {
      // Quiet until the handler has read what is there.
      raw->setEnabled(false);
      Deliver([fd] {
        DescriptorReadable(fd);
        auto found = notifiers.find(fd);
        if (found != notifiers.end()) found->second->setEnabled(true);
      });
    });
    notifiers[fd] = std::move(notifier);
  }
}

bool FlushReports() {
  bool any = false;
  // Each report may queue more (a nested wait flushes them itself).
  while (!PendingReports().empty()) {
    std::function<void()> report = std::move(PendingReports().front());
    PendingReports().pop_front();
    report();
    any = true;
  }
  return any;
}

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }
DWORD ExStyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)); }

void UpdateCaretArea() {
  if (caret.owner == nullptr) return;
  if (Peer* peer = PeerOf(caret.owner)) {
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
  blinkOn = true;
  int interval = QApplication::cursorFlashTime() / 2;
  if (interval <= 0) {
    blinkTimer->stop();  // blinking is off on this desktop
  } else {
    blinkTimer->start(interval);
  }
}

// The font's own glyphs, for drawing them at positions of our choosing.
const QRawFont& RawFontOf(const DeskFont& font) {
  static std::map<const DeskFont*, QRawFont> raws;
  auto found = raws.find(&font);
  if (found == raws.end()) found = raws.emplace(&font, QRawFont::fromFont(font.font)).first;
  return found->second;
}

// Paints into the window's picture; the client widget shows the changed part.
template <typename Draw>
void PaintInto(HWND window, const RECT& clip, Draw draw) {
  Peer* peer = PeerOf(window);
  if (peer == nullptr || peer->picture.isNull()) return;
  QRect clipRect(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
  clipRect &= QRect(0, 0, peer->clientWidth, peer->clientHeight);
  if (clipRect.isEmpty()) return;
  {
    QPainter painter(&peer->picture);
    painter.setClipRect(clipRect);
    draw(painter);
  }
  peer->client->update(clipRect);
}

int ScrollBarExtent() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

void OnScrollAction(HWND window, int bar, int action) {
  Peer* peer = PeerOf(window);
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
      position = scrollBar->sliderPosition();
      break;
    default: return;
  }
  Deliver([=] { ReportScrollBar(window, bar, code, position); });
  if (code != SB_THUMBTRACK) {
    Deliver([=] { ReportScrollBar(window, bar, SB_ENDSCROLL, 0); });
  }
  // The core decides the position: show its answer, not Qt's own step.
  QTimer::singleShot(0, scrollBar, [window, bar] {
    if (Peer* p = PeerOf(window)) {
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
      ReportScrollBar(window, bar, SB_THUMBPOSITION, position);
      ReportScrollBar(window, bar, SB_ENDSCROLL, 0);
    });
  });
  peer.bars[bar] = scrollBar;
  return scrollBar;
}

Qt::CursorShape ShapeOf(HCURSOR cursor) {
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
          ownerWidget->winId();
          peer->outer->windowHandle()->setTransientParent(ownerWidget->windowHandle());
        }
      }
    } else {
      Peer* parent = PeerOf(GetParent(window));
      QWidget* parentWidget = parent ? static_cast<QWidget*>(parent->client) : nullptr;
      peer->outer = new FrameWidget(window, parentWidget, Qt::Widget);
    }
    peer->client = new ClientWidget(window, peer->outer);
    Peers()[window] = std::move(peer);
    Peer& made = *Peers()[window];
    RECT rect{};
    GetWindowRect(window, &rect);
    RECT client{};
    GetClientRect(window, &client);
    if (!made.topLevel) {
      POINT origin{rect.left, rect.top};
      ScreenToClient(GetParent(window), &origin);
      rect = RECT{origin.x, origin.y, origin.x + (rect.right - rect.left), origin.y + (rect.bottom - rect.top)};
    }
    WindowMoved(window, rect, client.right, client.bottom);
    made.outer->setVisible(false);
  }

  void WindowDestroyed(HWND window) override {
    auto found = Peers().find(window);
    if (found == Peers().end()) return;
    std::unique_ptr<Peer> peer = std::move(found->second);
    Peers().erase(found);
    Compositions().erase(window);
    if (caret.owner == window) caret.owner = nullptr;
    // Child peers live inside this one's widgets: forget them first.
    for (auto it = Peers().begin(); it != Peers().end();) {
      if (peer->outer->isAncestorOf(it->second->outer)) {
        it = Peers().erase(it);
      } else {
        ++it;
      }
    }
    peer->outer->hide();
    peer->outer->deleteLater();
  }

  void WindowShown(HWND window, bool visible) override {
    Peer* peer = PeerOf(window);
    if (peer == nullptr) return;
    peer->applying = true;
    peer->outer->setVisible(visible);
    peer->applying = false;
    if (visible && peer->topLevel) Raise(peer->outer);
  }

  void WindowMoved(HWND window, const RECT& rect, int clientWidth, int clientHeight) override {
    Peer* peer = PeerOf(window);
    if (peer == nullptr) return;
    peer->rect = rect;
    if (clientWidth != peer->clientWidth || clientHeight != peer->clientHeight || peer->picture.isNull()) {
      // The picture has the screen's own pixels, drawn in the program's coordinates.
      qreal ratio = std::max<qreal>(1, peer->outer->devicePixelRatioF());
      QImage next(std::max(1, qCeil(clientWidth * ratio)), std::max(1, qCeil(clientHeight * ratio)),
                  QImage::Format_RGB32);
      next.setDevicePixelRatio(ratio);
      next.fill(Qt::white);
      if (!peer->picture.isNull()) {
        QPainter painter(&next);
        painter.drawImage(0, 0, peer->picture);
      }
      peer->picture = next;
      peer->clientWidth = clientWidth;
      peer->clientHeight = clientHeight;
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
    QWidget* target = peer->control ? peer->control : static_cast<QWidget*>(peer->client);
    QWidget* top = target->window();
    if (!top->isActiveWindow() && top->isVisible()) top->activateWindow();
    if (QApplication::focusWidget() != target) target->setFocus(Qt::OtherFocusReason);
  }

  void ActiveChanged(HWND window) override {
    Peer* peer = window ? PeerOf(window) : nullptr;
    if (peer == nullptr || !peer->topLevel || !peer->outer->isVisible()) return;
    if (!peer->outer->isActiveWindow()) Raise(peer->outer);
  }

  void PaintPending(HWND) override {
    wakeRequested = true;
    if (waitDepth > 0) {
      if (auto* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
    }
  }

  void DrawTextRun(HWND window, const TextRunDraw& run) override {
    const DeskFont& font = FontFor(run.font);
    PaintInto(window, run.clip, [&](QPainter& painter) {
      painter.setFont(font.font);
      QColor text = ColourOf(run.textColor);
      if (!font.grid) {
        QString decoded = FromCp932(std::string_view(run.bytes, run.length));
        int width = painter.fontMetrics().horizontalAdvance(decoded) + run.charExtra * decoded.size();
        if (run.bkMode == OPAQUE) {
          painter.fillRect(QRect(run.x, run.y, width, font.metrics.tmHeight), ColourOf(run.bkColor));
        }
        painter.setPen(text);
        if (run.charExtra == 0) {
          painter.drawText(QPoint(run.x, run.y + font.ascent), decoded);
        } else {
          qreal x = run.x;
          for (QChar c : decoded) {
            painter.drawText(QPointF(x, run.y + font.ascent), QString(c));
            x += painter.fontMetrics().horizontalAdvance(c) + run.charExtra;
          }
        }
        return;
      }
      // The grid: each character is drawn in its own cells, so that whatever the
      // glyphs measure, columns stay where the view counts them.
      int x = run.x;
      struct Cell {
        int x, width;
        const QString* text;
      };
      std::vector<Cell> cells;
      ForEachCp932Char(run.bytes, run.length, [&](const Cp932Char& c) {
        int advance = (c.length == 2 ? font.doubleAdvance : font.cellWidth) + run.charExtra;
        int width = c.length == 2 ? font.doubleAdvance + run.charExtra : font.cellWidth;
        cells.push_back(Cell{x, std::max(width, 1), c.text});
        x += advance;
      });
      int height = font.metrics.tmHeight;
      if (run.bkMode == OPAQUE && !cells.empty()) {
        painter.fillRect(QRect(run.x, run.y, x - run.x, height), ColourOf(run.bkColor));
      }
      painter.setPen(text);
      QFontMetricsF metrics(font.font);
      QFont markFont = font.font;
      markFont.setPixelSize(std::max(6, height / 2));
      markFont.setUnderline(false);
      // Glyphs the font has go out in one glyph run at their cells; the others
      // (drawn by a fallback font) one by one.
      QString characters;
      for (const Cell& cell : cells) characters += cell.text ? *cell.text : QString(QChar(' '));
      const QRawFont& raw = RawFontOf(font);
      QList<quint32> glyphs = raw.isValid() ? raw.glyphIndexesForString(characters) : QList<quint32>();
      bool oneEach = glyphs.size() == static_cast<qsizetype>(cells.size());
      QList<QPointF> advances = oneEach ? raw.advancesForGlyphIndexes(glyphs) : QList<QPointF>();
      QList<quint32> runGlyphs;
      QList<QPointF> runPositions;
      for (size_t i = 0; i < cells.size(); ++i) {
        const Cell& cell = cells[i];
        if (cell.text == nullptr) {
          // Bytes that are no CP932 character: a box with a small question mark.
          QRect box(cell.x + 1, run.y + 2, cell.width - 2, height - 4);
          painter.drawRect(box.adjusted(0, 0, -1, -1));
          painter.setFont(markFont);
          painter.drawText(box, Qt::AlignCenter, QStringLiteral("?"));
          painter.setFont(font.font);
          continue;
        }
        if (oneEach && glyphs[i] != 0 && cell.text->size() == 1) {
          qreal advance = advances[i].x();
          qreal offset = advance < cell.width ? (cell.width - advance) / 2 : 0;
          runGlyphs.push_back(glyphs[i]);
          runPositions.push_back(QPointF(cell.x + offset, run.y + font.ascent));
          continue;
        }
        qreal advance = metrics.horizontalAdvance(*cell.text);
        qreal offset = advance < cell.width ? (cell.width - advance) / 2 : 0;
        painter.drawText(QPointF(cell.x + offset, run.y + font.ascent), *cell.text);
      }
      if (!runGlyphs.isEmpty()) {
        QGlyphRun glyphRun;
        glyphRun.setRawFont(raw);
        glyphRun.setGlyphIndexes(runGlyphs);
        glyphRun.setPositions(runPositions);
        glyphRun.setUnderline(font.font.underline());
        glyphRun.setStrikeOut(font.font.strikeOut());
        painter.drawGlyphRun(QPointF(0, 0), glyphRun);
      }
    });
  }

  void FillRectangle(HWND window, const RECT& rect, COLORREF colour, const RECT& clip) override {
    PaintInto(window, clip, [&](QPainter& painter) {
      painter.fillRect(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top), ColourOf(colour));
    });
  }

  void DrawLine(HWND window, POINT from, POINT to, COLORREF colour, int width, const RECT& clip) override {
    PaintInto(window, clip, [&](QPainter& painter) {
      QColor c = ColourOf(colour);
      int w = std::max(width, 1);
      if (from.x == to.x && from.y == to.y) return;
      if (w == 1 && (from.x == to.x || from.y == to.y)) {
        // Straight lines as the pixels they cover, the end point left out.
        int x0 = std::min(from.x, to.x), y0 = std::min(from.y, to.y);
        if (from.x == to.x) {
          int y1 = to.y > from.y ? to.y - 1 : from.y;
          if (to.y < from.y) y0 = to.y + 1;
          painter.fillRect(QRect(from.x, y0, 1, y1 - y0 + 1), c);
        } else {
          int x1 = to.x > from.x ? to.x - 1 : from.x;
          if (to.x < from.x) x0 = to.x + 1;
          painter.fillRect(QRect(x0, from.y, x1 - x0 + 1, 1), c);
        }
        return;
      }
      // Diagonals pixel by pixel (Bresenham), leaving out the end point.
      int x = from.x, y = from.y;
      int dx = std::abs(to.x - from.x), dy = -std::abs(to.y - from.y);
      int sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
      int error = dx + dy;
      while (x != to.x || y != to.y) {
        painter.fillRect(QRect(x - (w - 1) / 2, y - (w - 1) / 2, w, w), c);
        int e2 = 2 * error;
        if (e2 >= dy) {
          error += dy;
          x += sx;
        }
        if (e2 <= dx) {
          error += dx;
          y += sy;
        }
      }
    });
  }

  void ScrollPicture(HWND window, const RECT& area, int dx, int dy) override {
    Peer* peer = PeerOf(window);
    if (peer == nullptr || peer->picture.isNull()) return;
    QRect box(area.left, area.top, area.right - area.left, area.bottom - area.top);
    box &= peer->picture.rect();
    if (box.isEmpty()) return;
    qreal ratio = peer->picture.devicePixelRatio();
    QRect pixels(qFloor(box.x() * ratio), qFloor(box.y() * ratio), qCeil(box.width() * ratio),
                 qCeil(box.height() * ratio));
    QImage moved = peer->picture.copy(pixels);
    moved.setDevicePixelRatio(ratio);
    {
      QPainter painter(&peer->picture);
      painter.setClipRect(box);
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      painter.drawImage(QPointF(box.topLeft() + QPoint(dx, dy)), moved);
    }
    peer->client->update(box);
  }

  void PaintFinished(HWND window) override {
    if (Peer* peer = PeerOf(window)) peer->client->update();
  }

  TEXTMETRICA FontMetrics(const LOGFONTA& font) override { return FontFor(font).metrics; }

  SIZE TextExtent(const LOGFONTA& description, const char* bytes, int length) override {
    const DeskFont& font = FontFor(description);
    SIZE size{0, font.metrics.tmHeight};
    if (!font.grid) {
      size.cx = QFontMetrics(font.font).horizontalAdvance(FromCp932(std::string_view(bytes, length)));
      return size;
    }
    ForEachCp932Char(bytes, length, [&](const Cp932Char& c) {
      size.cx += c.length == 2 ? font.doubleAdvance : font.cellWidth;
    });
    return size;
  }

  LOGFONTA StockFixedFont() override { return FixedFontDescription(); }
  LOGFONTA StockGuiFont() override { return GuiFontDescription(); }

  void CaretChanged(const CaretView& view) override {
    UpdateCaretArea();
    caret = view;
    StartBlinking();
    UpdateCaretArea();
    if (auto* input = QGuiApplication::inputMethod()) input->update(Qt::ImCursorRectangle);
  }

  void ScrollBarChanged(HWND window, int bar, const ScrollBarView& view) override {
    Peer* peer = PeerOf(window);
    if (peer == nullptr || (bar != SB_HORZ && bar != SB_VERT)) return;
    peer->barViews[bar] = view;
    QScrollBar* scrollBar = MakeScrollBar(*peer, bar);
    peer->applying = true;
    int page = static_cast<int>(view.nPage);
    int maximum = view.nMax - std::max(page - 1, 0);
    scrollBar->setRange(view.nMin, std::max(maximum, view.nMin));
    scrollBar->setPageStep(std::max(page, 1));
    scrollBar->setSingleStep(1);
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
    } else if (!wait && waitCursorOverride) {
      QApplication::restoreOverrideCursor();
      waitCursorOverride = false;
    }
    if (QWidget* under = QApplication::widgetAt(QCursor::pos())) {
      if (dynamic_cast<ClientWidget*>(under)) ApplyCursorTo(under);
    }
  }

  int SystemMetric(int index) override {
    QScreen* screen = QGuiApplication::primaryScreen();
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
    return static_cast<DWORD>(clock.elapsed());
  }

  SHORT AsyncKeyState(int vk) override {
    bool down = false;
    Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
    Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    switch (vk) {
      case VK_SHIFT:
      case VK_LSHIFT:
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
    if (font) {
      place.hasFont = true;
      place.font = *font;
    }
    if (auto* input = QGuiApplication::inputMethod()) input->update(Qt::ImCursorRectangle | Qt::ImFont);
  }

  bool WaitForInput(DWORD timeoutMs) override {
    if (QCoreApplication::closingDown() || qApp == nullptr) return false;
    ++waitDepth;
    // Widgets of destroyed windows go now: with no Qt loop of its own running, Qt
    // would keep what the program's own calls handed to deleteLater.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RefreshDescriptorNotifiers();
    bool any = FlushReports();
    if (!any && !wakeRequested) {
      if (timeoutMs == 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
      } else {
        bool timedOut = false;
        QTimer timer;
        if (timeoutMs != INFINITE_WAIT) {
          timer.setSingleShot(true);
          QObject::connect(&timer, &QTimer::timeout, [&timedOut] { timedOut = true; });
          timer.start(static_cast<int>(std::min<DWORD>(timeoutMs, 0x7FFFFFFF)));
        }
        while (!timedOut && !wakeRequested && PendingReports().empty() && !QCoreApplication::closingDown()) {
          if (idleHook && !inIdleHook) {
            inIdleHook = true;
            std::function<void()> hook = idleHook;
            hook();
            inIdleHook = false;
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (PendingReports().empty() && !wakeRequested) QThread::msleep(1);
            continue;
          }
          QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
      }
      FlushReports();
    }
    wakeRequested = false;
    --waitDepth;
    return true;
  }
};

}  // namespace

WindowBackend& TheWindowBackend() {
  static QtWindowBackend backend;
  return backend;
}

Peer* PeerOf(HWND window) {
  auto found = Peers().find(window);
  return found == Peers().end() ? nullptr : found->second.get();
}

void Deliver(std::function<void()> report) {
  PendingReports().push_back(std::move(report));
  if (waitDepth > 0) {
    if (auto* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
  }
}

void SetDesktopIdleHook(std::function<void()> hook) { idleHook = std::move(hook); }

const CaretView& CurrentCaret() { return caret; }
bool CaretBlinkOn() { return blinkOn; }

void NoteKey(int virtualKey, bool down) {
  if (down) {
    KeysDown().insert(virtualKey);
  } else {
    KeysDown().erase(virtualKey);
  }
}

QRect CompositionRectangle(HWND window) {
  int height = caret.height > 0 ? caret.height : 16;
  auto found = Compositions().find(window);
  if (found != Compositions().end() && found->second.placed) {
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
  peer.extraTop = menuShown ? std::max(0, menuHeight - offsetY) : 0;

  peer.applying = true;
  if (peer.topLevel) {
    QRect wanted(peer.rect.left, peer.rect.top - peer.extraTop, width, height + peer.extraTop);
    if (peer.outer->geometry() != wanted) peer.outer->setGeometry(wanted);
    if (!(StyleOf(window) & WS_THICKFRAME)) peer.outer->setFixedSize(wanted.size());
    if (menuShown) peer.menuBar->setGeometry(0, 0, width, menuHeight);
  } else {
    QRect wanted(peer.rect.left, peer.rect.top, width, height);
    if (peer.outer->geometry() != wanted) peer.outer->setGeometry(wanted);
    peer.outer->border = std::min(offsetX, offsetY);
    peer.outer->sunken = (ExStyleOf(window) & WS_EX_CLIENTEDGE) != 0;
  }
  int top = offsetY + peer.extraTop;
  peer.client->setGeometry(offsetX, top, peer.clientWidth, peer.clientHeight);
  if (peer.control) {
    peer.control->setGeometry(0, 0, width, height);
    peer.outer->border = 0;
  }
  int extent = ScrollBarExtent();
  bool vertical = peer.bars[SB_VERT] && peer.barViews[SB_VERT].shown;
  bool horizontal = peer.bars[SB_HORZ] && peer.barViews[SB_HORZ].shown;
  if (peer.bars[SB_VERT]) {
    peer.bars[SB_VERT]->setVisible(vertical);
    if (vertical) peer.bars[SB_VERT]->setGeometry(offsetX + peer.clientWidth, top, extent, peer.clientHeight);
  }
  if (peer.bars[SB_HORZ]) {
    peer.bars[SB_HORZ]->setVisible(horizontal);
    if (horizontal) peer.bars[SB_HORZ]->setGeometry(offsetX, top + peer.clientHeight, peer.clientWidth, extent);
  }
  if (vertical && horizontal) {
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
  return peer ? peer->picture.copy() : QImage();
}

std::string PreeditText() {
  for (const auto& [window, peer] : Peers()) {
    if (!peer->client->preedit.isEmpty()) return peer->client->preedit.toStdString();
  }
  return {};
}
