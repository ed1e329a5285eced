#include "platform/qt/qt_first_paint.h"

#include <QGuiApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/win32_window.h"

namespace {

// Only the document's own view counts: the tool bar and the status bar draw text too.
constexpr const char* kViewClass = "ruvo client";

HWND textWindow = nullptr;
bool ending = false;

bool IsView(HWND window) {
  char name[32] = "";
  GetClassNameA(window, name, sizeof name);
  return std::strcmp(name, kViewClass) == 0;
}

}  // namespace

bool FirstPaintWatched() {
  static const bool watched = std::getenv("RUVO_EXIT_AFTER_FIRST_PAINT") != nullptr;
  return watched;
}

void NoteTextDrawn(HWND window) {
  if (textWindow == nullptr && IsView(window)) textWindow = window;
}

void NoteFramePainted(HWND window) {
  if (ending || window != textWindow) return;
  ending = true;
  // The frame is flushed once the paint returns; the display has it after a round trip.
  QTimer::singleShot(0, [] {
    QGuiApplication::sync();
    std::fflush(nullptr);
    std::_Exit(0);
  });
}
