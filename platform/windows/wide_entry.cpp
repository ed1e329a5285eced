// Where the Windows program starts (it is linked with -municode): the command
// line is read in UTF-16 and handed to the program's WinMain in CP932, so a
// file name on it arrives whole on any code page. A name with no CP932 form is
// left out, and the program says so before it starts without it.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "platform/windows/system_extras.h"
#include "platform/windows/wide_text.h"

namespace {

// The arguments that have a CP932 form, quoted where they need it; the first
// one that has none goes to *leftOut.
std::string ArgumentsInCp932(std::wstring* leftOut) {
  std::string line;
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr) return line;
  for (int i = 1; i < count; ++i) {
    std::string text;
    if (!WideToCp932(arguments[i], &text)) {
      if (leftOut->empty()) *leftOut = arguments[i];
      continue;
    }
    if (!line.empty()) line += ' ';
    bool quote = text.empty() || text.find_first_of(" \t") != std::string::npos;
    line += quote ? "\"" + text + "\"" : text;
  }
  LocalFree(arguments);
  return line;
}

void ReportLeftOut(HINSTANCE instance, const std::wstring& name) {
  const wchar_t* text = nullptr;
  int length = LoadStringW(instance, programEntry.nameNotCp932, reinterpret_cast<LPWSTR>(&text), 0);
  std::wstring message = name + L"\n" + (length > 0 ? std::wstring(text, static_cast<size_t>(length)) : L"");
  MessageBoxW(nullptr, message.c_str(), L"ruvo", MB_OK | MB_ICONERROR);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand) {
  std::string line;
  if (commandLine != nullptr && !WideToCp932(commandLine, &line)) {
    std::wstring leftOut;
    line = ArgumentsInCp932(&leftOut);
    if (!leftOut.empty()) ReportLeftOut(instance, leftOut);
  }
  std::vector<char> buffer(line.begin(), line.end());
  buffer.push_back('\0');
  return programEntry.winMain(instance, previous, buffer.data(), showCommand);
}
