// The program's entry on Qt: the command line, the application's look, session end.
#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QSessionManager>
#include <QTranslator>

#include "platform/core/backend_ui.h"
#include "platform/core/backend_window.h"
#include "platform/fs_names.h"
#include "platform/qt/qt_accessible.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_text.h"
#include "platform/win32_dialog.h"
#include "platform/win32_kernel.h"
#include "platform/win32_menu.h"
#include "platform/win32_window.h"

namespace {

// Gathers the images of all icon ids into one icon, so that Qt can pick the size it needs. An id
// that does not load or decode is skipped; when none is usable, the window icon is left as it was.
void UseProgramIcon(const ProgramEntry& program) {
  QIcon icon;
  for (int id : program.iconIds) {
    HANDLE handle = LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR);
    if (const IconImage* image = IconFromHandle(static_cast<HICON>(handle))) {
      QPixmap pixmap;
      if (pixmap.loadFromData(image->png, static_cast<uint>(image->size), "PNG")) icon.addPixmap(pixmap);
    }
  }
  if (!icon.isNull()) QApplication::setWindowIcon(icon);
}

}  // namespace

// Arguments that have no CP932 form are dropped from the line and, when leftOut is given, handed
// back unconverted. The arguments a.txt and my file.txt give: a.txt "my file.txt".
std::string CommandLineFromArguments(const std::vector<std::string>& arguments,
                                     std::vector<std::string>* leftOut) {
  std::string line;
  for (const std::string& argument : arguments) {
    std::string text;
    if (!NativePathToCp932(argument.c_str(), &text)) {
      if (leftOut) leftOut->push_back(argument);
      continue;
    }
    if (!line.empty()) line += ' ';
    // An empty argument is quoted too, or it would vanish between the spaces.
    bool quote = text.empty() || text.find_first_of(" \t") != std::string::npos;
    line += quote ? "\"" + text + "\"" : text;
  }
  return line;
}

// Needs a living QApplication: the translator, the font and the session signal all attach to it.
// The result is whatever the program's own winMain returns.
int RunDesktopProgram(const std::vector<std::string>& arguments, const ProgramEntry& program) {
  // Without this Qt would quit by itself when the last window closes.
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setApplicationName(QStringLiteral("ruvo"));
  QApplication::setDesktopFileName(QStringLiteral("ruvo"));
  // Static because Qt keeps only a pointer to an installed translator.
  static QTranslator translator;
  if (translator.load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&translator);
  }
  QFont gui = FontFor(GuiFontDescription()).font;
  gui.setPixelSize(13);
  QApplication::setFont(gui);
  UseProgramIcon(program);
  InstallAccessibility();
  // Log-off and shut-down ask the program, which may refuse while a document is unsaved.
  QObject::connect(qApp, &QGuiApplication::commitDataRequest, [](QSessionManager& manager) {
    if (!ReportSessionEnd(true)) manager.cancel();
  });
  std::vector<std::string> leftOut;
  std::string commandLine = CommandLineFromArguments(arguments, &leftOut);
  // Only the first dropped argument is named, however many there are; the rest of the line still
  // goes to the program.
  if (!leftOut.empty()) {
    // The program's names are CP932; it says so in its own words and starts without it.
    char text[324] = "";
    LoadStringA(GetModuleHandleA(nullptr), program.nameNotCp932, text, sizeof text);
    std::string message = ToCp932(QString::fromStdString(leftOut.front())) + "\n" + text;
    MessageBoxA(nullptr, message.c_str(), "ruvo", MB_OK | MB_ICONERROR);
  }
  // winMain takes a writable, terminated string, so the line is copied; an empty one becomes a
  // single zero byte.
  std::vector<char> buffer(commandLine.begin(), commandLine.end());
  buffer.push_back('\0');
  return program.winMain(GetModuleHandleA(nullptr), nullptr, buffer.data(), SW_SHOWNORMAL);
}
