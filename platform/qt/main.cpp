// The desktop program: ruvo on Qt 6.
#include <QApplication>
#include <string>
#include <vector>

#include "platform/qt/qt_backend.h"

int main(int argc, char** argv) {
  // The program's own work that need not wait for the toolkit, such as reading its file.
  if (programEntry.beforeToolkit != nullptr) programEntry.beforeToolkit(argc, argv);
  QApplication application(argc, argv);
  // Qt has taken its own options out of argv.
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return RunDesktopProgram(arguments, programEntry);
}
