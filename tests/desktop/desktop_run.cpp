/*
 * Forks a child that runs the program under Qt, walks it through the test's steps and turns the
 * way it ended into one number for the parent. The idle hook calls the current step and moves on
 * once it returns true; the steps act through the helpers at the end, which look the windows up
 * afresh on each call. A timer watches for modal windows and hands them to the handler or ends the
 * run at a message box. The child leaves by _exit and never returns into the test, so its results
 * reach the parent only as exit status and files.
 */
#include "tests/desktop/desktop_run.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/window_objects.h"
#include "platform/qt/qt_backend.h"
#include "platform/win32.h"

Step Do(std::function<void()> action) {
  return [action] {
    action();
    return true;
  };
}

TempFolder::TempFolder() {
  std::string pattern = (std::getenv("TMPDIR") ? std::string(std::getenv("TMPDIR")) : std::string("/tmp")) +
                        "/ruvo-desktop-XXXXXX";
  // mkdtemp writes the chosen name over the X's in place, so it needs a writable buffer with its
  // own terminator. If it fails, path stays empty.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data())) path = name.data();
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error_code form keeps the destructor from throwing when something cannot be removed.
  if (!path.empty() && !::testing::Test::HasFailure()) std::filesystem::remove_all(path, ignored);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

namespace {

std::function<bool(QWidget*)>& ModalHandler() {
  static std::function<bool(QWidget*)> handler;
  return handler;
}

}  // namespace

void OnModalWindow(std::function<bool(QWidget* modal)> handler) { ModalHandler() = std::move(handler); }

int RunProgram(const std::vector<std::string>& arguments, std::vector<Step> steps, const std::string& home,
               int timeoutSeconds) {
  // The child works on a copy of the test's memory: steps can read what they captured by
  // reference, but what they write there never reaches the parent.
  pid_t child = fork();
  if (child < 0) return 100;
  if (child > 0) {
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) return 200 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
  }
  // A run that hangs is ended by SIGALRM, which is 14 on Linux, so the parent returns 214.
  alarm(static_cast<unsigned>(timeoutSeconds));
  // The environment has to be set before QApplication is constructed, as Qt reads it from then on.
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (home + "/runtime").c_str(), 1);
  setenv("XDG_STATE_HOME", (home + "/state").c_str(), 1);
  // The final 0 keeps a value that is already set, so a run can be watched on a real display.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int argc = 1;
  char name[] = "ruvo";
  char* argv[] = {name, nullptr};
  int code = 0;
  {
    QApplication application(argc, argv);
    // A message box no step expected would wait for ever: say what it asked and end.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal != nullptr && ModalHandler()) {
        // The handler may open another modal window: it is cleared before it runs.
        std::function<bool(QWidget*)> handler = ModalHandler();
        ModalHandler() = nullptr;
        // The handler goes back only if it returned false and did not set a successor while it
        // ran.
        if (!handler(modal) && !ModalHandler()) ModalHandler() = handler;
        return;
      }
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        std::fprintf(stderr, "unexpected message box: %s\n", box->text().toUtf8().constData());
        // _exit does not flush stdio, so buffered output would be lost without this.
        std::fflush(nullptr);
        _exit(40);
      }
    });
    watch.start(50);
    size_t next = 0;
    SetDesktopIdleHook([&] {
      if (next < steps.size() && steps[next]()) ++next;
    });
    code = RunDesktopProgram(arguments, programEntry);
    // The hook holds references to next and steps; next goes out of scope before the application
    // does, so the hook is cleared first.
    SetDesktopIdleHook({});
    // Replaces the program's own exit code: with four steps and an end after two of them, the
    // result is 52.
    if (next < steps.size()) code = 50 + static_cast<int>(next);
  }
  std::fflush(nullptr);
  _exit(code);
}

HWND WindowOfClass(const char* className) {
  for (HWND window : AllWindows()) {
    if (WindowClassName(window) == className) return window;
  }
  return nullptr;
}

HWND MainWindowOfProgram() { return WindowOfClass("ruvo"); }
HWND ViewWindowOfProgram() { return WindowOfClass("ruvo client"); }
QWidget* ViewWidget() { return ClientWidgetOf(ViewWindowOfProgram()); }

void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) { QTest::keyClick(ViewWidget(), key, modifiers); }

void TypeKeys(const QString& text) { QTest::keyClicks(ViewWidget(), text); }

void TypeCharacters(const QString& text) {
  for (QChar c : text) {
    // No key code is given, so the view can only go by the text. Each event carries one UTF-16
    // unit.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(ViewWidget(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(ViewWidget(), &release);
  }
}

void ComposeAndCommit(const QString& preedit, const QString& commit) {
  QWidget* view = ViewWidget();
  QList<QInputMethodEvent::Attribute> attributes;
  // Puts the cursor behind the last composed character; a length of 0 would hide it.
  attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, preedit.size(), 1, QVariant());
  QInputMethodEvent composing(preedit, attributes);
  QApplication::sendEvent(view, &composing);
  // An event with an empty preedit ends the composition, and its commit string is what gets
  // inserted.
  QInputMethodEvent done;
  done.setCommitString(commit);
  QApplication::sendEvent(view, &done);
}

void ChooseMenuItem(UINT command) {
  QWidget* top = TopWidgetOf(MainWindowOfProgram());
  for (QMenu* menu : top->findChildren<QMenu*>()) {
    for (QAction* action : menu->actions()) {
      // Data that is not set reads as 0, so command must not be 0. If no item matches, nothing
      // happens and the step still counts as done.
      if (!action->menu() && action->data().toUInt() == command) {
        action->trigger();
        return;
      }
    }
  }
}

void CloseMainWindow() {
  if (QWidget* top = TopWidgetOf(MainWindowOfProgram())) top->close();
}
