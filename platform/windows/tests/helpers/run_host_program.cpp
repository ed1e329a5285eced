// Runs a program of the Linux system the tests run on under Wine (e.g. the
// Python of a test's plain model), with this process's standard handles, and
// waits for it: run_host_program.exe /usr/bin/python3 model.py < input
// Wine starts such a program only when named directly, never through cmd, and
// what it writes into a handle of Windows is not reliably kept: its output goes
// to a file named by its Linux path, copied to this process's output once the
// program has ended.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kPollMs = 5;
constexpr int kWaitLimitMs = 120000;

template <typename Function>
Function WineFunction(const char* name) {
  return reinterpret_cast<Function>(
      reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("kernel32.dll"), name)));
}

// The Windows name of a Linux path, as Wine maps the file system.
std::wstring DosName(const std::string& unixPath) {
  auto convert = WineFunction<LPWSTR(CDECL*)(LPCSTR)>("wine_get_dos_file_name");
  LPWSTR converted = convert != nullptr ? convert(unixPath.c_str()) : nullptr;
  if (converted == nullptr) return std::wstring();
  std::wstring name = converted;
  HeapFree(GetProcessHeap(), 0, converted);
  return name;
}

// The Linux path of a Windows name.
std::string UnixName(const std::wstring& dosName) {
  auto convert = WineFunction<LPSTR(CDECL*)(LPCWSTR)>("wine_get_unix_file_name");
  LPSTR converted = convert != nullptr ? convert(dosName.c_str()) : nullptr;
  if (converted == nullptr) return std::string();
  std::string name = converted;
  HeapFree(GetProcessHeap(), 0, converted);
  return name;
}

std::wstring Quoted(const std::string& argument) {
  return L"\"" + std::wstring(argument.begin(), argument.end()) + L"\"";
}

// Copies the file to this process's output.
void CopyToOutput(const std::wstring& name) {
  HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    DWORD written = 0;
    if (!WriteFile(output, buffer, got, &written, nullptr)) break;
  }
  CloseHandle(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: run_host_program PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  wchar_t folder[MAX_PATH];
  wchar_t outputName[MAX_PATH];
  if (GetTempPathW(MAX_PATH, folder) == 0 || GetTempFileNameW(folder, L"run", 0, outputName) == 0) {
    std::fprintf(stderr, "run_host_program: no temporary file (error %lu)\n", GetLastError());
    return 1;
  }
  // The shell of the Linux system writes the program's output to the file by its Linux name.
  const std::wstring shell = DosName("/bin/sh");
  std::wstring commandLine = Quoted("/bin/sh") + L" -c " + Quoted("out=$1; shift; \\\"$@\\\" > \\\"$out\\\"; : > \\\"$out.done\\\"") +
                             L" sh " + Quoted(UnixName(outputName));
  for (int i = 1; i < argc; ++i) commandLine += L" " + Quoted(argv[i]);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  if (shell.empty() || !CreateProcessW(shell.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                       nullptr, &startup, &process)) {
    std::fprintf(stderr, "run_host_program: cannot start %s (error %lu)\n", argv[1], GetLastError());
    DeleteFileW(outputName);
    return 1;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // Wine gives no handle that can be waited on for a Linux process: the shell
  // leaves a mark when the program has ended.
  const std::wstring done = std::wstring(outputName) + L".done";
  bool ended = false;
  for (int waited = 0; waited < kWaitLimitMs && !ended; waited += kPollMs) {
    ended = GetFileAttributesW(done.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (!ended) Sleep(kPollMs);
  }
  if (ended) CopyToOutput(outputName);
  DeleteFileW(done.c_str());
  DeleteFileW(outputName);
  if (!ended) std::fprintf(stderr, "run_host_program: %s did not end\n", argv[1]);
  return ended ? 0 : 1;
}
