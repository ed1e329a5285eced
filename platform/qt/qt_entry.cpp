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
#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_text.h"
#include "platform/win32_kernel.h"
#include "platform/win32_menu.h"
#include "platform/win32_window.h"

namespace {

std::string Cp932Argument(const std::string& native) {
  std::string cp932;
  if (NativePathToCp932(native.c_str(), &cp932)) return cp932;
  return ToCp932(QString::fromStdString(native));
}

void UseProgramIcon() {
  QIcon icon;
  for (int id : {104, 107}) {
    HANDLE handle = LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR);
    if (const IconImage* image = IconFromHandle(static_cast<HICON>(handle))) {
      QPixmap pixmap;
      if (pixmap.loadFromData(image->png, static_cast<uint>(image->size))) icon.addPixmap(pixmap);
    }
  }
  if (!icon.isNull()) QApplication::setWindowIcon(icon);
}

}  // namespace

std::string CommandLineFromArguments(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& argument : arguments) {
    std::string text = Cp932Argument(argument);
    if (!line.empty()) line += ' ';
    bool quote = text.empty() || text.find_first_of(" \t") != std::string::npos;
    line += quote ? "\"" + text + "\"" : text;
  }
  return line;
}

int RunDesktopProgram(const std::vector<std::string>& arguments) {
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setApplicationName(QStringLiteral("ruvo"));
  QApplication::setDesktopFileName(QStringLiteral("ruvo"));
  static QTranslator translator;
  if (translator.load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&translator);
  }
  QFont gui = FontFor(GuiFontDescription()).font;
  gui.setPixelSize(13);
  QApplication::setFont(gui);
  UseProgramIcon();
  // Log-off and shut-down ask the program, which may refuse while a document is unsaved.
  QObject::connect(qApp, &QGuiApplication::commitDataRequest, [](QSessionManager& manager) {
    if (!ReportSessionEnd(true)) manager.cancel();
  });
  std::string commandLine = CommandLineFromArguments(arguments);
  std::vector<char> buffer(commandLine.begin(), commandLine.end());
  buffer.push_back('\0');
  return WinMain(GetModuleHandleA(nullptr), nullptr, buffer.data(), SW_SHOWNORMAL);
}
