// The peer widgets: frames and client areas, and the input they report.
#include "platform/qt/qt_widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QUrl>
#include <QWheelEvent>
#include <qdrawutil.h>

#include "platform/core/drop_files.h"
#include "platform/qt/qt_first_paint.h"
#include "platform/qt/qt_peers.h"
#include "platform/qt/qt_text.h"
#include "platform/win32_ime.h"
#include "platform/win32_window.h"

// ---- Frames -------------------------------------------------------------------------

FrameWidget::FrameWidget(HWND window, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), window_(window) {
  // Focus and text composition belong to the client widget or a native control, so the frame
  // refuses both. It has its background filled because paintEvent draws only the border.
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setFocusPolicy(Qt::NoFocus);
  setAutoFillBackground(true);
}

void FrameWidget::paintEvent(QPaintEvent*) {
  if (border <= 0) return;
  QPainter painter(this);
  // The sunken panel is two pixels thick, so a thinner border falls back to the plain one-pixel
  // line.
  if (sunken && border >= 2) {
    qDrawWinPanel(&painter, rect(), palette(), true);
  } else {
    painter.setPen(palette().color(QPalette::Dark));
    // A one-pixel pen covers one pixel more than the rectangle's size. For a 100 by 50 frame the
    // rectangle is 99 by 49, which keeps the right and bottom lines inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

void FrameWidget::ReportGeometry() {
  Peer* peer = PeerOf(window_);
  // LayOutPeer and WindowShown set applying around their own changes, so geometry that came from
  // the core is not reported back to it as if the user had moved the window.
  if (peer == nullptr || !peer->topLevel || peer->applying || !isVisible()) return;
  QRect at = geometry();
  // This undoes the room LayOutPeer adds for the menu bar. With extraTop 20, a core rectangle from
  // 100 to 400 is a widget at top 80 with height 320, and comes back as 80 + 20 = 100 and 80 + 320
  // = 400. Right and bottom are exclusive, hence left plus width and not QRect::right().
  RECT rect{at.left(), at.top() + peer->extraTop, at.left() + at.width(), at.top() + at.height()};
  RECT known = peer->rect;
  if (rect.left == known.left && rect.top == known.top && rect.right == known.right && rect.bottom == known.bottom) {
    return;
  }
  HWND window = window_;
  Deliver([window, rect] { ReportWindowRect(window, rect); });
}

void FrameWidget::resizeEvent(QResizeEvent*) {
  Peer* peer = PeerOf(window_);
  if (peer && peer->topLevel && peer->menuBar && !peer->menuBar->isHidden()) {
    // A resize by the user does not pass through LayOutPeer first, so the menu bar is stretched to
    // the new width here.
    peer->menuBar->setGeometry(0, 0, width(), MenuBarHeight());
  }
  ReportGeometry();
}

void FrameWidget::moveEvent(QMoveEvent*) { ReportGeometry(); }

// With no widget of ours focused the window itself gets the keys: they still
// go to the program's focus window.
void FrameWidget::keyPressEvent(QKeyEvent* event) { ReportQtKey(event, true); }
void FrameWidget::keyReleaseEvent(QKeyEvent* event) { ReportQtKey(event, false); }

void FrameWidget::closeEvent(QCloseEvent* event) {
  // The program decides whether the window closes: the request goes to it and
  // the widget stays until the core destroys the window.
  event->ignore();
  Peer* peer = PeerOf(window_);
  // WindowEnabled disables the frame, so a window disabled by the program, such as the owner of a
  // modal dialog, does not pass on close requests.
  if (peer == nullptr || !peer->topLevel || !isEnabled()) return;
  HWND window = window_;
  Deliver([window] { ReportCloseRequest(window); });
}

void FrameWidget::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isWindow()) {
    const CaretView& caret = CurrentCaret();
    // The caret is painted only in the active window, so its owner must repaint when activation
    // changes in either direction.
    if (Peer* owner = caret.owner ? PeerOf(caret.owner) : nullptr) owner->client->update();
    HWND window = window_;
    // When the core activated the window itself, GetActiveWindow already names it and no second
    // activation is reported.
    if (isActiveWindow() && GetActiveWindow() != window) {
      Deliver([window] { ReportActivate(window); });
    } else if (!isActiveWindow() && dynamic_cast<FrameWidget*>(QApplication::activeWindow()) == nullptr) {
      // No window of the core took over (another program, or a toolkit box):
      // coming back is then an activation again.
      Deliver([window] {
        // The active window is compared when the report runs, not when it is made, because another
        // window of the core may have become active in between.
        if (GetActiveWindow() == window) ReportDeactivated();
      });
    }
  }
  QWidget::changeEvent(event);
}

// ---- Client areas -------------------------------------------------------------------

ClientWidget::ClientWidget(HWND window, QWidget* parent) : QWidget(parent), window_(window) {
  setAttribute(Qt::WA_InputMethodEnabled, true);
  // paintEvent covers the whole exposed area, with the picture or with white, so Qt need not erase
  // the background first. A new path through paintEvent must keep covering it.
  setAttribute(Qt::WA_OpaquePaintEvent, true);
  setAttribute(Qt::WA_KeyCompression, false);
  // Without tracking, Qt sends moves only while a button is held, and the program would miss plain
  // WM_MOUSEMOVE reports and cursor updates.
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
  setAcceptDrops(true);
}

bool ClientWidget::event(QEvent* event) {
  // Tab and Backtab are keys of the program, not Qt's focus chain.
  if (event->type() == QEvent::KeyPress) {
    // The handler is called directly because QWidget::event would use Tab and Backtab to move the
    // focus before the key got there.
    keyPressEvent(static_cast<QKeyEvent*>(event));
    return true;
  }
  if (event->type() == QEvent::ShortcutOverride) {
    // Alt with a letter may open the menu bar; everything else is the program's.
    auto* key = static_cast<QKeyEvent*>(event);
    if (!(key->modifiers() & Qt::AltModifier)) {
      // Accepting the override makes Qt deliver the key as an ordinary press and not match it
      // against shortcuts. Ctrl+C thus reaches the program, while Alt+F goes on to QWidget::event.
      event->accept();
      return true;
    }
  }
  return QWidget::event(event);
}

void ClientWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  Peer* peer = PeerOf(window_);
  if (peer == nullptr) return;
  QRectF area(event->rect());
  if (peer->picture.isNull()) {
    painter.fillRect(area, Qt::white);
  } else {
    qreal ratio = peer->picture.devicePixelRatio();
    // The target is in widget coordinates but the source is in the picture's own pixels. At ratio
    // 2 the area at (10, 20) sized 30 by 40 reads from (20, 40) sized 60 by 80.
    painter.drawImage(area, peer->picture,
                      QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio));
  }
  const CaretView& caret = CurrentCaret();
  // The caret blinks only in the active window, as the focus is there.
  if (caret.owner == window_ && caret.visible && CaretBlinkOn() && preedit.isEmpty() && isActiveWindow()) {
    // Exclusive-or with white inverts what lies beneath, so the caret shows on light and dark
    // alike. It is drawn on the widget and not into the picture, so a repaint without it restores
    // the view.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(QRect(caret.x, caret.y, caret.width, caret.height), Qt::white);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  }
  if (!preedit.isEmpty()) {
    // The text being composed, over the view at the caret; never in the document.
    QRect at = CompositionRectangle(window_);
    QFont font = CompositionFont(window_);
    QFontMetrics metrics(font);
    int width = metrics.horizontalAdvance(preedit);
    // The two extra pixels are the left margin of the text and the column for the cursor bar when
    // it stands after the last character.
    QRect box(at.x(), at.y(), width + 2, std::max(at.height(), metrics.height()));
    painter.fillRect(box, palette().color(QPalette::Base));
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(box.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, preedit);
    painter.drawLine(box.left(), box.bottom(), box.right(), box.bottom());
    // The bar's place is the width of the text before it: with preeditCursor 2, the advance of the
    // first two code units plus the one-pixel margin.
    int cursorX = box.left() + 1 + metrics.horizontalAdvance(preedit.left(preeditCursor));
    painter.fillRect(QRect(cursorX, box.top(), 1, box.height()), palette().color(QPalette::Text));
  }
  if (FirstPaintWatched()) NoteFramePainted(window_);
}

void ClientWidget::keyPressEvent(QKeyEvent* event) { ReportQtKey(event, true); }
void ClientWidget::keyReleaseEvent(QKeyEvent* event) { ReportQtKey(event, false); }

namespace {

// Qt's buttons() gives the state after the event, so a press includes its own button and a release
// no longer does, which is also how Windows fills these flags.
WPARAM KeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  WPARAM flags = 0;
  if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
  if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
  if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
  return flags;
}

UINT ButtonMessage(Qt::MouseButton button, bool down) {
  switch (button) {
    case Qt::LeftButton: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case Qt::RightButton: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case Qt::MiddleButton: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    // Zero stands for a button without a message here, and ReportButton drops such events.
    default: return 0;
  }
}

// The window that takes a drop here: this one or the nearest parent that accepts files.
HWND DropTarget(HWND window) {
  for (HWND at = window; at != nullptr; at = GetParent(at)) {
    if (WindowAcceptsFiles(at)) return at;
  }
  return nullptr;
}

std::vector<std::string> LocalFiles(const QMimeData* data) {
  std::vector<std::string> names;
  if (data == nullptr || !data->hasUrls()) return names;
  for (const QUrl& url : data->urls()) {
    // Links to remote places are skipped. A drag that holds only those gives an empty list, which
    // the drag handlers treat like a drag without files. The names are UTF-8.
    if (url.isLocalFile()) names.push_back(url.toLocalFile().toStdString());
  }
  return names;
}

}  // namespace

void ClientWidget::ReportButton(QMouseEvent* event, bool down) {
  UINT message = ButtonMessage(event->button(), down);
  if (message == 0) return;
  HWND window = window_;
  WPARAM flags = KeyFlags(event->buttons(), event->modifiers());
  QPoint at = event->position().toPoint();
  // Activation is delivered before the press, so that the program handles the click in a window
  // that is already active. A release activates nothing.
  if (down) Deliver([window] { ReportActivate(window); });
  Deliver([=] { ReportMouse(window, message, flags, at.x(), at.y()); });
}

void ClientWidget::mousePressEvent(QMouseEvent* event) { ReportButton(event, true); }
// The core makes the second press a double click for classes that want one.
void ClientWidget::mouseDoubleClickEvent(QMouseEvent* event) { ReportButton(event, true); }
void ClientWidget::mouseReleaseEvent(QMouseEvent* event) { ReportButton(event, false); }

void ClientWidget::mouseMoveEvent(QMouseEvent* event) {
  // CursorChanged sets the shape only on the client widget under the pointer at that moment. The
  // others catch up here, when the pointer moves over them.
  ApplyCursorTo(this);
  HWND window = window_;
  WPARAM flags = KeyFlags(event->buttons(), event->modifiers());
  QPoint at = event->position().toPoint();
  Deliver([=] { ReportMouse(window, WM_MOUSEMOVE, flags, at.x(), at.y()); });
}

void ClientWidget::wheelEvent(QWheelEvent* event) {
  // The wheel works the window's scroll bars: three lines a notch.
  static int pending[2] = {0, 0};
  Peer* peer = PeerOf(window_);
  if (peer == nullptr) return;
  QPoint delta = event->angleDelta();
  int bar = SB_VERT;
  int amount = delta.y();
  if (delta.y() == 0 || (event->modifiers() & Qt::ShiftModifier)) {
    bar = SB_HORZ;
    // With Shift held, the vertical wheel drives the horizontal bar. A purely sideways movement
    // uses its own delta.
    amount = delta.y() != 0 ? delta.y() : delta.x();
  }
  if (!peer->barViews[bar].shown) {
    event->ignore();
    return;
  }
  pending[bar] += amount;
  int notches = pending[bar] / 120;
  // Three deltas of 50 add up to 150: one notch is taken and 30 stays. Division truncates toward
  // zero, so -150 likewise gives -1 and leaves -30.
  pending[bar] %= 120;
  if (notches == 0) return;
  HWND window = window_;
  int code = notches > 0 ? SB_LINEUP : SB_LINEDOWN;
  int lines = std::abs(notches) * QApplication::wheelScrollLines();
  Deliver([=] {
    // The scroll is replayed as single line steps: two notches at three lines each make six
    // reports, closed by one SB_ENDSCROLL.
    for (int i = 0; i < lines; ++i) ReportScrollBar(window, bar, code, 0);
    ReportScrollBar(window, bar, SB_ENDSCROLL, 0);
  });
  event->accept();
}

void ClientWidget::focusInEvent(QFocusEvent* event) { QWidget::focusInEvent(event); }

void ClientWidget::CommitPreedit() {
  if (preedit.isEmpty()) return;
  size_t replaced = 0;
  std::string bytes = ToCp932(preedit, &replaced);
  // The text is cleared before the input method is reset. If the reset sends an event back,
  // inputMethodEvent then finds no composition and reports no cancellation.
  preedit.clear();
  preeditCursor = 0;
  update();
  if (replaced > 0) QApplication::beep();
  Deliver([bytes] { ReportImeResult(bytes.data(), static_cast<int>(bytes.size())); });
  if (auto* input = QGuiApplication::inputMethod()) input->reset();
}

void ClientWidget::focusOutEvent(QFocusEvent* event) {
  // A composition is never lost: what was typed so far goes into the document.
  CommitPreedit();
  QWidget::focusOutEvent(event);
}

void ClientWidget::inputMethodEvent(QInputMethodEvent* event) {
  QString commit = event->commitString();
  QString composing = event->preeditString();
  bool wasComposing = !preedit.isEmpty();
  // One event may both commit text and begin the next composition. The commit is delivered first,
  // so the finished text enters the document ahead of what is still being composed.
  if (!commit.isEmpty()) {
    size_t replaced = 0;
    std::string bytes = ToCp932(commit, &replaced);
    if (replaced > 0) QApplication::beep();
    Deliver([bytes] { ReportImeResult(bytes.data(), static_cast<int>(bytes.size())); });
  }
  preedit = composing;
  preeditCursor = composing.size();
  for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
    // The cursor stands at the end of the text unless the input method names a place, which is
    // clamped so that paintEvent never measures beyond the string.
    if (attribute.type == QInputMethodEvent::Cursor) preeditCursor = std::clamp(attribute.start, 0, int(composing.size()));
  }
  if (!composing.isEmpty()) {
    std::string bytes = ToCp932(composing);
    // Three outcomes are told apart: text still being composed is reported here, a composition
    // that ends without a commit is reported as cancelled, and one that ends with a commit needs
    // only the result sent above.
    Deliver([bytes] { ReportImeComposing(bytes.data(), static_cast<int>(bytes.size())); });
  } else if (wasComposing && commit.isEmpty()) {
    Deliver([] { ReportImeCancelled(); });
  }
  update();
  event->accept();
}

QVariant ClientWidget::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle: return CompositionRectangle(window_);
    case Qt::ImFont: return CompositionFont(window_);
    case Qt::ImCursorPosition:
    // The input method is shown no document text, so position zero agrees with the empty strings
    // returned below.
    case Qt::ImAnchorPosition: return 0;
    case Qt::ImSurroundingText:
    case Qt::ImCurrentSelection:
    case Qt::ImTextBeforeCursor:
    case Qt::ImTextAfterCursor: return QString();
    case Qt::ImMaximumTextLength: return QVariant();
    case Qt::ImHints: return int(Qt::ImhMultiLine);
    default: return QWidget::inputMethodQuery(query);
  }
}

void ClientWidget::dragEnterEvent(QDragEnterEvent* event) {
  if (DropTarget(window_) != nullptr && !LocalFiles(event->mimeData()).empty()) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void ClientWidget::dragMoveEvent(QDragMoveEvent* event) {
  // The files were checked when the drag entered, so only the target is looked up again.
  if (DropTarget(window_) != nullptr) event->acceptProposedAction();
}

void ClientWidget::dropEvent(QDropEvent* event) {
  HWND target = DropTarget(window_);
  std::vector<std::string> names = LocalFiles(event->mimeData());
  if (target == nullptr || names.empty()) return;
  QPoint at = event->position().toPoint();
  POINT point{at.x(), at.y()};
  // The target may be a parent of this window, so the point is converted from this client area's
  // coordinates to the target's.
  MapWindowPoints(window_, target, &point, 1);
  event->acceptProposedAction();
  Deliver([target, names, point] { PostFileDrop(target, names, point); });
}
