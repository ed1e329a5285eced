// Runs the desktop program in a child process on Qt's offscreen platform and drives
// it with Qt's own events, one step each time the program has nothing left to do.
// The parent test then looks at what the run left behind (files, images).
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32_types.h"

// A step runs again at the next idle moment until it returns true.
using Step = std::function<bool()>;
// A step that is done once it ran.
Step Do(std::function<void()> action);

// A fresh folder for one run; the program's settings and runtime files go there too.
// It is removed afterwards unless the test failed, so that what the run left stays
// there to look at.
struct TempFolder {
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::string path;
};
void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);

// Starts the program with the native arguments and runs the steps in order; the last
// step should end the program. Returns 0 when the program ended by itself with exit
// code 0 after every step ran; otherwise a number saying what went wrong (40: a
// message box came up, 50 + n: step n never ran, 200 + n: signal n).
int RunProgram(const std::vector<std::string>& arguments, std::vector<Step> steps, const std::string& home,
               int timeoutSeconds = 60);

// ---- For the steps, inside the program's process -------------------------------------
// While a modal window of the toolkit is up (a message box, a file or font dialog) the
// steps wait; this handler is asked instead, again and again, until it returns true (it
// may close the window then). Without one a message box ends the run.
void OnModalWindow(std::function<bool(QWidget* modal)> handler);
HWND MainWindowOfProgram();
// The first window of the class, null when there is none.
HWND WindowOfClass(const char* className);
HWND ViewWindowOfProgram();
QWidget* ViewWidget();
// Keys through Qt's event system, as a keyboard gives them.
void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void TypeKeys(const QString& text);
// Characters that a keyboard layout types with no key of their own (kana, composed).
void TypeCharacters(const QString& text);
// An input method composing, then committing the text.
void ComposeAndCommit(const QString& preedit, const QString& commit);
// Chooses a command of the main window's menu bar, as a click on its item does.
void ChooseMenuItem(UINT command);
// Closes the main window as the close box does.
void CloseMainWindow();
