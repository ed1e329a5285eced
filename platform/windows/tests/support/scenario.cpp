// The whole program on the system's windows, on a fiber of the test's thread.
// The program's loop reaches the system's GetMessageW through the program's
// import entry, which this test program defines itself (as for message boxes
// in ui_script.cpp): with no message waiting, the call hands control to the
// test, and takes it back when the test lets the program run again.
#include "platform/headless/scenario.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct Scenario::State {
  void* testFiber = nullptr;
  bool programTurn = false;  // the program's fiber runs
  void* programFiber = nullptr;
  bool ended = false;
  bool stopping = false;
  int exitCode = 0;
  EntryFunction entry = nullptr;
  int showCommand = SW_SHOWNORMAL;
  std::string commandLine;
  std::deque<std::function<void()>> work;
  std::string home;
  std::vector<std::optional<std::string>> savedEnvironment;
};

namespace {

Scenario::State* running = nullptr;

// The profile folders of the user, as the program finds them.
const char* const kEnvironmentNames[] = {"APPDATA", "LOCALAPPDATA"};

std::optional<std::string> EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

void SetEnvironment(const char* name, const char* value) {
  _putenv_s(name, value != nullptr ? value : "");
  SetEnvironmentVariableA(name, value);
}

void CALLBACK ProgramFiber(void* parameter) {
  Scenario::State& s = *static_cast<Scenario::State*>(parameter);
  std::vector<char> line(s.commandLine.begin(), s.commandLine.end());
  line.push_back('\0');
  s.exitCode = s.entry(GetModuleHandleA(nullptr), nullptr, line.data(), s.showCommand);
  s.ended = true;
  // A fiber must never return: the test's side ends it.
  for (;;) {
    s.programTurn = false;
    SwitchToFiber(s.testFiber);
  }
}

// Runs the work the test queued, on the program's side.
void RunQueuedWork(Scenario::State& s) {
  while (!s.work.empty()) {
    std::function<void()> next = std::move(s.work.front());
    s.work.pop_front();
    next();
  }
}

BOOL WINAPI ScenarioGetMessage(LPMSG message, HWND window, UINT filterMin, UINT filterMax) {
  Scenario::State* s = running;
  if (s == nullptr || !s->programTurn) {
    using GetMessageFunction = BOOL(WINAPI*)(LPMSG, HWND, UINT, UINT);
    static const GetMessageFunction system = reinterpret_cast<GetMessageFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(LoadLibraryA("user32.dll"), "GetMessageW")));
    return system(message, window, filterMin, filterMax);
  }
  for (;;) {
    if (s->stopping) {
      *message = MSG{};
      message->message = WM_QUIT;
      return FALSE;
    }
    if (PeekMessageW(message, window, filterMin, filterMax, PM_REMOVE)) {
      return message->message == WM_QUIT ? FALSE : TRUE;
    }
    s->programTurn = false;
    SwitchToFiber(s->testFiber);
    RunQueuedWork(*s);
  }
}

std::string Cp932Of(const std::wstring& text) {
  int length = WideCharToMultiByte(932, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(932, 0, text.data(), static_cast<int>(text.size()), out.data(), length, nullptr, nullptr);
  return out;
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM windows) {
  reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
  return TRUE;
}

}  // namespace

extern "C" {
BOOL(WINAPI* __imp_GetMessageW)(LPMSG, HWND, UINT, UINT) = &ScenarioGetMessage;
}

Scenario::Scenario(const std::string& commandLine, EntryFunction entry, int showCommand)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  char pattern[] = "/tmp/ruvo-scenario-XXXXXX";
  const char* made = mkdtemp(pattern);
  s.home = made != nullptr ? made : "/tmp";
  for (const char* name : kEnvironmentNames) {
    s.savedEnvironment.push_back(EnvironmentValue(name));
    SetEnvironment(name, s.home.c_str());
  }
  s.commandLine = commandLine;
  s.entry = entry;
  s.showCommand = showCommand;
  // The test's thread becomes a fiber once, for every scenario after.
  static void* const testFiber = ConvertThreadToFiber(nullptr);
  s.testFiber = testFiber;
  // The program's stack as large as a thread's would be.
  s.programFiber = CreateFiber(8 << 20, &ProgramFiber, &s);
  if (s.testFiber == nullptr || s.programFiber == nullptr) {
    std::fprintf(stderr, "scenario: no fiber for the program (error %lu)\n", GetLastError());
    std::abort();
  }
  running = &s;
  RunUntilIdle();
}

Scenario::~Scenario() {
  State& s = *state_;
  s.stopping = true;
  RunUntilIdle();
  if (!s.ended) {
    std::fprintf(stderr, "scenario: the program did not end after its loop was stopped\n");
    std::abort();
  }
  DeleteFiber(s.programFiber);
  running = nullptr;
  // What the program left, so that the next start finds the system as at first.
  std::vector<HWND> windows;
  EnumThreadWindows(GetCurrentThreadId(), &CollectWindow, reinterpret_cast<LPARAM>(&windows));
  std::set<std::string> classes;
  for (HWND window : windows) {
    char name[256] = "";
    if (GetClassNameA(window, name, sizeof name) > 0) classes.insert(name);
    if (IsWindow(window)) DestroyWindow(window);
  }
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
  for (const std::string& name : classes) UnregisterClassA(name.c_str(), GetModuleHandleA(nullptr));
  for (size_t i = 0; i < std::size(kEnvironmentNames); ++i) {
    SetEnvironment(kEnvironmentNames[i], s.savedEnvironment[i] ? s.savedEnvironment[i]->c_str() : nullptr);
  }
  std::error_code ignored;
  if (s.home.find("ruvo-scenario-") != std::string::npos) std::filesystem::remove_all(s.home, ignored);
}

void Scenario::RunUntilIdle() {
  State& s = *state_;
  if (s.ended) return;
  s.programTurn = true;
  SwitchToFiber(s.programFiber);
}

bool Scenario::Ended() const { return state_->ended; }

int Scenario::ExitCode() const { return state_->exitCode; }

void Scenario::Run(std::function<void()> work) {
  if (state_->ended) return;
  state_->work.push_back(std::move(work));
  RunUntilIdle();
}

LRESULT Scenario::Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  Run([&] { result = SendMessageW(window, message, wParam, lParam); });
  return result;
}

void Scenario::Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PostMessageW(window, message, wParam, lParam);
  RunUntilIdle();
}

void Scenario::CloseBox(HWND window) { Post(window, WM_SYSCOMMAND, SC_CLOSE, 0); }

std::string Scenario::Caption(HWND window) const {
  int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), length + 1)));
  return Cp932Of(text);
}

const std::string& Scenario::Home() const { return state_->home; }
