// The program's entry: classes, settings, the main window, the command line,
// the accelerators and the one message loop.
#include <cstdio>

#include "app/shell.h"
#include "files/early_read.h"
#include "files/lifecycle.h"
#include "files/recovery.h"
#include "resources/resource.h"
#include "settings/settings.h"
#include "tools/tool_config.h"

namespace {

// Tool processes find the editor through this variable.
void PublishMainWindowHandle() {
  char text[32];
  std::snprintf(text, sizeof text, "%lld", static_cast<long long>(reinterpret_cast<LONG_PTR>(mainWindow)));
  SetEnvironmentVariableA("HWND_RUVO", text);
}

// A damaged settings store was read as empty and kept aside: say so once.
void ReportDamagedStore() {
  const char* report = TakeRegistryStoreReport();
  if (report != nullptr) MessageBoxA(mainWindow, report, "ruvo", MB_OK | MB_ICONWARNING);
}

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
  RegisterWindowClasses(instance);
  appInstance = instance;
  LoadSettings();
  mainWindow = CreateWindowExA(WS_EX_ACCEPTFILES, "ruvo", "ruvo", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                               nullptr, instance, nullptr);
  PublishMainWindowHandle();
  // The file may have been read while the toolkit started; the lines wait for its open.
  FinishEarlyRead();
  ParseCommandLine(mainWindow, commandLine);
  DropEarlyRead();
  ShowWindow(mainWindow, showCommand);
  UpdateWindow(mainWindow);
  ReportDamagedStore();
  // After the command line's own posted work, so a restored document stays.
  PostMessageA(mainWindow, WM_OFFER_RECOVERY, 0, 0);
  HACCEL resourceTable = LoadAcceleratorsA(appInstance, MAKEINTRESOURCEA(IDR_ACCEL));
  accelTable = LoadTools(mainWindow, resourceTable);
  int exitCode = RunMessageLoop();
  FreeTools(accelTable);
  return exitCode;
}

const ProgramEntry programEntry = {WinMain, {IDI_RUVO, IDI_RUVO_SMALL}, IDS_NAME_NOT_CP932, StartEarlyReadOfArguments};
