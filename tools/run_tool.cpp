// Starting a tool: offer to save first when it asks, put the document's name
// in place of "&F", start it directly and let it go.
#include "tools/run_tool.h"

#include <cstdio>
#include <string>
#include <vector>

#include "files/document_state.h"
#include "resources/resource.h"
#include "tools/tool_config.h"
#include "tools/tool_text.h"

namespace {

void ReportStartFailure(HWND owner, const std::string& program, const char* folder) {
  DWORD error = GetLastError();
  std::string text;
  if (error == ERROR_DIRECTORY && folder != nullptr) {
    text = ToolMessage(IDS_TOOL_NO_FOLDER) + "\n" + folder;
  } else {
    text = ToolMessage(IDS_TOOL_CANNOT_START) + "\n" + program;
  }
  MessageBoxA(owner, text.c_str(), "ruvo", MB_OK | MB_ICONERROR);
}

}  // namespace

int RunTool(HWND owner, WPARAM command, const char* path) {
  UINT id = LOWORD(command);
  if (id < IDM_TOOL_FIRST || id > IDM_TOOL_LAST || path == nullptr) return 0;
  const ToolEntry& tool = toolTable[id - IDM_TOOL_FIRST];
  if (tool.askAboutSave && modified) {
    if (AskToSave(owner, path) == IDCANCEL) return 0;
  }
  if (tool.exeName == nullptr) return 0;

  std::vector<std::string> args;
  if (!BuildToolArguments(tool.exeName, path, &args)) return 0;
  std::string commandLine;
  if (!JoinWindowsCommandLine(args, &commandLine)) {
    SetLastError(ERROR_INVALID_NAME);
    ReportStartFailure(owner, args[0], nullptr);
    return 0;
  }
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back('\0');

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = tool.minimize ? SW_SHOWMINNOACTIVE : SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, tool.curDir, &startup,
                      &process)) {
    // A tool that does not start would otherwise look like one that did nothing.
    ReportStartFailure(owner, args[0], tool.curDir);
    return 0;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return 1;
}
