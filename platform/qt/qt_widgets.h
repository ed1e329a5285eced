// The widgets of a peer: the frame (a top-level window or a child's border) and
// the client widget that shows the picture and turns Qt's input into reports.
#pragma once

#include <QString>
#include <QWidget>

#include "platform/win32_types.h"

class FrameWidget : public QWidget {
 public:
  FrameWidget(HWND window, QWidget* parent, Qt::WindowFlags flags);
  HWND window() const { return window_; }
  // Pixels of border the frame draws around its inside (child windows' edges).
  int border = 0;
  bool sunken = false;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void ReportGeometry();
  HWND window_;
};

class ClientWidget : public QWidget {
 public:
  ClientWidget(HWND window, QWidget* parent);
  HWND window() const { return window_; }
  // The text being composed by the input method, shown at the caret.
  QString preedit;
  int preeditCursor = 0;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void ReportButton(QMouseEvent* event, bool down);
  void CommitPreedit();
  HWND window_;
};

// Turns a Qt key event into the core's key report (shared with native controls).
void ReportQtKey(QKeyEvent* event, bool down);
