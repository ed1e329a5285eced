// Waiting for input on Qt's event loop: the program's loop stays its own, and Qt's
// events become reports to the core only while the program waits.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <map>
#include <memory>

#include "platform/core/backend_window.h"
#include "platform/core/ipc_watch.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_peers.h"
#include "platform/win32_window.h"

namespace {

std::deque<std::function<void()>>& PendingReports() {
  static std::deque<std::function<void()>> pending;
  return pending;
}

int waitDepth = 0;
bool wakeRequested = false;

// Toolkit-native modal windows open now, innermost last: the wait depth each began at.
std::vector<int>& NativeModals() {
  static std::vector<int> modals;
  return modals;
}
bool pumpScheduled = false;
std::function<void()> idleHook;
bool inIdleHook = false;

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

// A wait blocked in Qt's dispatcher returns to look at what came.
void WakeDispatcher() {
  if (waitDepth > 0) {
    if (auto* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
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

// While a native modal window runs Qt's loop, the program's own loop is stopped
// inside the call that opened it. As the program's own modal loops do, the reports
// and the messages queued meanwhile (paints, posted messages) are delivered here.
void PumpForNativeModal() {
  pumpScheduled = false;
  // A wait of the program's begun since (a dialog opened from a message) delivers
  // them itself.
  if (NativeModals().empty() || NativeModals().back() != waitDepth) return;
  FlushReports();
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // For the program's own loop, once the modal window is gone.
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
    FlushReports();
  }
  wakeRequested = false;
}

void SchedulePump() {
  if (NativeModals().empty() || pumpScheduled) return;
  pumpScheduled = true;
  QTimer::singleShot(0, qApp, [] { PumpForNativeModal(); });
}

}  // namespace

NativeModalScope::NativeModalScope() {
  NativeModals().push_back(waitDepth);
  // What came before the window opened is delivered as soon as its loop runs.
  pumpScheduled = false;
  SchedulePump();
}

NativeModalScope::~NativeModalScope() {
  NativeModals().pop_back();
  // The program's loop runs again: whatever is left waits for it.
  pumpScheduled = false;
  if (!NativeModals().empty()) SchedulePump();
}

void Deliver(std::function<void()> report) {
  PendingReports().push_back(std::move(report));
  WakeDispatcher();
  SchedulePump();
}

void SetDesktopIdleHook(std::function<void()> hook) { idleHook = std::move(hook); }

void WakeWait() {
  wakeRequested = true;
  WakeDispatcher();
  SchedulePump();
}

bool WaitForQtInput(DWORD timeoutMs) {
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
