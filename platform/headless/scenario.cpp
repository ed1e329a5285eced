/*
 * Drives a program's entry function on a second thread, in strict alternation with the calling
 * test. Both threads sleep on one condition variable and the programTurn flag: RunUntilIdle sets
 * the flag, and the program clears it from the headless wait hook when nothing is left to do, or
 * when the entry function returns. Test actions either queue input while the program is parked, or
 * put a function in State::work for the hook to run on the program's thread. The environment is
 * redirected before that thread starts and restored only after it has been joined.
 */
#include "platform/headless/scenario.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/core/window_core.h"
#include "platform/core/window_objects.h"

namespace {

Scenario* current = nullptr;

// How long a program may take to end once every loop has been told to stop.
constexpr auto kShutdownLimit = std::chrono::seconds(30);

const char* const kEnvironmentNames[] = {"HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "XDG_STATE_HOME"};
constexpr size_t kEnvironmentCount = sizeof kEnvironmentNames / sizeof kEnvironmentNames[0];

}  // namespace

struct Scenario::State {
  std::mutex mutex;
  std::condition_variable turnChanged;
  bool programTurn = false;  // who runs: the program's thread or the test
  bool ended = false;
  // Once set, Wait returns false at once and never hands over again, so a loop that asks for input
  // is told to end.
  bool stopping = false;
  int exitCode = 0;
  // Taken on the program's thread just before it hands over, so the test reads a settled value and
  // not a live one.
  int depthAtIdle = 0;
  std::deque<std::function<void()>> work;
  std::thread program;
  std::string home;
  std::string commandLine;
  // Parallel to kEnvironmentNames; nullopt marks a variable that was not set, which is restored by
  // unsetting it and not by making it empty.
  std::vector<std::optional<std::string>> savedEnvironment;

  // Program side: hands control to the test and waits for its turn again.
  void HandOver(std::unique_lock<std::mutex>& lock) {
    programTurn = false;
    turnChanged.notify_all();
    // Waiting releases the mutex, which RunUntilIdle needs to see the cleared flag; the predicate
    // keeps a spurious wakeup from resuming the program out of turn.
    turnChanged.wait(lock, [this] { return programTurn; });
  }

  // Called whenever the program's loop waits for input.
  bool Wait(DWORD timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex);
    if (stopping) {
      return false;
    }
    if (work.empty()) {
      if (timeoutMs == 0) {
        return true;  // a poll is not idleness
      }
      depthAtIdle = MessageHandlerDepth();
      HandOver(lock);
      // The destructor also wakes a parked program by giving it the turn, so stopping must be
      // looked at again after the hand-over.
      if (stopping) {
        return false;
      }
    }
    // Takes one entry per call. Any others run on later waits, before the program counts as idle,
    // because an empty queue is required for a hand-over.
    if (!work.empty()) {
      std::function<void()> next = std::move(work.front());
      work.pop_front();
      // The work may enter a modal loop that calls Wait again on this same thread; still holding
      // the non-recursive mutex there would deadlock.
      lock.unlock();
      next();
      // The loop that waited gets a message, so it looks at its state again (a
      // modal loop whose dialog just ended stops).
      PostMessageA(nullptr, WM_NULL, 0, 0);
    }
    return true;
  }
};

Scenario::Scenario(const std::string& commandLine, EntryFunction entry, int showCommand)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  char pattern[] = "/tmp/ruvo-scenario-XXXXXX";
  const char* made = mkdtemp(pattern);
  // When no folder can be made, /tmp itself is used; the destructor tells the two cases apart by
  // the path's prefix.
  s.home = made != nullptr ? made : "/tmp";
  std::string config = s.home + "/.config";
  std::string runtime = s.home + "/run";
  mkdir(config.c_str(), 0700);
  mkdir(runtime.c_str(), 0700);
  // Same order as kEnvironmentNames, since the loop pairs them by index. The state folder is only
  // named here, not created.
  const std::string values[] = {s.home, config, runtime, s.home + "/.local/state"};
  for (size_t i = 0; i < kEnvironmentCount; ++i) {
    const char* old = std::getenv(kEnvironmentNames[i]);
    s.savedEnvironment.push_back(old != nullptr ? std::optional<std::string>(old) : std::nullopt);
    setenv(kEnvironmentNames[i], values[i].c_str(), 1);
  }
  s.commandLine = commandLine;
  current = this;
  SetHeadlessWaitHook([this](DWORD timeoutMs) { return state_->Wait(timeoutMs); });
  s.program = std::thread([this, entry, showCommand] {
    State& st = *state_;
    {
      std::unique_lock<std::mutex> lock(st.mutex);
      // The thread may start before or after the constructor reaches RunUntilIdle; either way the
      // entry function begins only once the turn is given.
      st.turnChanged.wait(lock, [&st] { return st.programTurn; });
    }
    // The entry function takes a writable LPSTR, so it gets its own NUL-terminated copy of the
    // command line.
    std::vector<char> line(st.commandLine.begin(), st.commandLine.end());
    line.push_back('\0');
    int code = entry(RUVO_PROGRAM_INSTANCE, nullptr, line.data(), showCommand);
    std::unique_lock<std::mutex> lock(st.mutex);
    st.exitCode = code;
    st.ended = true;
    // Giving up the turn here releases a test blocked in RunUntilIdle when the program ends
    // instead of going idle.
    st.programTurn = false;
    st.turnChanged.notify_all();
  });
  RunUntilIdle();
}

Scenario::~Scenario() {
  State& s = *state_;
  {
    std::unique_lock<std::mutex> lock(s.mutex);
    s.stopping = true;
    if (!s.ended) {
      // A parked program sleeps in HandOver until it has the turn, so stopping alone would not
      // wake it.
      s.programTurn = true;
      s.turnChanged.notify_all();
      if (!s.turnChanged.wait_for(lock, kShutdownLimit, [&s] { return s.ended; })) {
        std::fprintf(stderr, "scenario: the program did not end after its loops were stopped\n");
        // Joining a thread that does not end would block forever, so the test process is stopped
        // with a message instead.
        std::abort();
      }
    }
  }
  // The hook, the window core and the backend are reset only after the join, because the program's
  // thread uses them until it ends.
  s.program.join();
  SetHeadlessWaitHook(nullptr);
  ResetWindowCore();
  ResetHeadlessWindowBackend();
  for (size_t i = 0; i < kEnvironmentCount; ++i) {
    if (s.savedEnvironment[i]) {
      setenv(kEnvironmentNames[i], s.savedEnvironment[i]->c_str(), 1);
    } else {
      unsetenv(kEnvironmentNames[i]);
    }
  }
  std::error_code ignored;
  // Removes only a folder made by mkdtemp; the fallback "/tmp" does not match the prefix and
  // stays.
  if (s.home.rfind("/tmp/ruvo-scenario-", 0) == 0) {
    std::filesystem::remove_all(s.home, ignored);
  }
  if (current == this) {
    current = nullptr;
  }
}

void Scenario::RunUntilIdle() {
  State& s = *state_;
  std::unique_lock<std::mutex> lock(s.mutex);
  // After the end no thread is left to clear programTurn, so waiting would never finish.
  if (s.ended) {
    return;
  }
  s.programTurn = true;
  s.turnChanged.notify_all();
  s.turnChanged.wait(lock, [&s] { return !s.programTurn; });
}

bool Scenario::Ended() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->ended;
}

int Scenario::ExitCode() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->exitCode;
}

bool Scenario::InModalLoop() const { return LoopDepth() > 0; }

int Scenario::LoopDepth() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  // depthAtIdle keeps the value of the last idle point, which says nothing once the program has
  // ended.
  return state_->ended ? 0 : state_->depthAtIdle;
}

void Scenario::Run(std::function<void()> work) {
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // Work for an ended program is dropped, so a PendingCall from Start then stays not done.
    if (state_->ended) {
      return;
    }
    state_->work.push_back(std::move(work));
  }
  RunUntilIdle();
}

std::shared_ptr<PendingCall> Scenario::Start(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto call = std::make_shared<PendingCall>();
  // The lambda shares ownership of the call, so the result still has a place to go if the caller
  // drops its pointer while the handler sits in a modal loop.
  Run([call, window, message, wParam, lParam] {
    call->result = SendMessageA(window, message, wParam, lParam);
    call->done = true;
  });
  return call;
}

LRESULT Scenario::Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<PendingCall> call = Start(window, message, wParam, lParam);
  if (!call->done) {
    std::fprintf(stderr, "scenario: message 0x%X is still being handled (a modal loop?); use Start\n", message);
  }
  // For a send that has not finished, this is the initial 0 and not the handler's answer.
  return call->result;
}

void Scenario::Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Posting from the test's thread works because the program is parked at this point; the message
  // is picked up when RunUntilIdle gives it the turn.
  PostMessageA(window, message, wParam, lParam);
  RunUntilIdle();
}

// The leading :: selects the free function that queues the input; without it the member would call
// itself without end. The mouse methods below rely on the same.
void Scenario::PressKey(int virtualKey, KeyModifiers modifiers, const char* chars) {
  ::PressKey(virtualKey, modifiers, chars);
  RunUntilIdle();
}

void Scenario::Type(const char* cp932) {
  ::TypeText(cp932);
  RunUntilIdle();
}

void Scenario::Click(HWND window, int x, int y, WPARAM keyFlags) {
  ::Click(window, x, y, keyFlags);
  RunUntilIdle();
}

void Scenario::DoubleClick(HWND window, int x, int y, WPARAM keyFlags) {
  ::DoubleClick(window, x, y, keyFlags);
  RunUntilIdle();
}

void Scenario::RightClick(HWND window, int x, int y, WPARAM keyFlags) {
  ::RightClick(window, x, y, keyFlags);
  RunUntilIdle();
}

void Scenario::MouseDown(HWND window, int x, int y, WPARAM keyFlags) {
  ::MouseDown(window, x, y, keyFlags);
  RunUntilIdle();
}

void Scenario::MouseMove(HWND window, int x, int y, WPARAM keyFlags) {
  ::MouseMove(window, x, y, keyFlags);
  RunUntilIdle();
}

void Scenario::MouseUp(HWND window, int x, int y, WPARAM keyFlags) {
  ::MouseUp(window, x, y, keyFlags);
  RunUntilIdle();
}

void Scenario::ScrollBar(HWND window, int bar, int code, int thumbPosition) {
  ::ScrollBarAction(window, bar, code, thumbPosition);
  RunUntilIdle();
}

void Scenario::ImeCommit(const char* cp932) {
  ::ImeCommit(cp932);
  RunUntilIdle();
}

void Scenario::CloseBox(HWND window) {
  ::CloseBox(window);
  RunUntilIdle();
}

void Scenario::Focus(HWND window) {
  // Goes through Run so that handlers called from within SetFocus execute on the program's thread.
  Run([window] { SetFocus(window); });
}

void Scenario::AdvanceClock(DWORD ms) {
  DWORD target = HeadlessClock() + ms;
  for (;;) {
    RunUntilIdle();
    DWORD now = HeadlessClock();
    // The signed difference keeps the order right when the 32-bit clock wraps: with now 0xFFFFFFCE
    // and target 0x32 it is 100, still ahead, though target is the smaller number.
    if (Ended() || static_cast<int32_t>(target - now) <= 0) {
      break;
    }
    // The next timer to fall due within the step, else the end of the step. A timer
    // already due that the loop does not take (a filtered modal loop) is passed over.
    DWORD next = target;
    // The list can be read from here because the program's thread is parked after RunUntilIdle.
    for (const Timer& t : Core().timers) {
      if (static_cast<int32_t>(t.due - now) > 0 && static_cast<int32_t>(t.due - next) < 0) {
        next = t.due;
      }
    }
    // With the clock at 0, a repeating 100 ms timer and ms = 250, the clock stops at 100, 200 and
    // 250, and the program runs after each stop.
    SetHeadlessClock(next);
  }
}

bool Scenario::EndSession() {
  bool allowed = false;
  Run([&allowed] { allowed = ReportSessionEnd(true); });
  return allowed;
}

HWND Scenario::FindWindowOfClass(const char* className) const {
  std::vector<HWND> found = WindowsOfClass(className);
  return found.empty() ? nullptr : found.front();
}

std::vector<HWND> Scenario::WindowsOfClass(const char* className) const {
  std::vector<HWND> topLevel;
  std::vector<HWND> children;
  for (HWND h : AllWindows()) {
    // GetParent also gives the owner of a popup window, so a window with a parent still counts as
    // top-level when it lacks WS_CHILD, as an owned dialog does.
    if (WindowClassName(h) == className) {
      (GetParent(h) == nullptr || (GetWindowLongA(h, GWL_STYLE) & WS_CHILD) == 0 ? topLevel : children)
          .push_back(h);
    }
  }
  topLevel.insert(topLevel.end(), children.begin(), children.end());
  return topLevel;
}

HWND Scenario::Child(HWND parent, int id) const { return FindChildWindow(parent, id); }

std::vector<HWND> Scenario::TopLevelWindows() const { return ChildWindows(nullptr); }

std::string Scenario::Caption(HWND window) const { return StoredWindowText(window); }

const std::vector<DrawOp>& Scenario::Drawing(HWND window) const { return DrawingOf(window); }

void Scenario::ClearDrawing(HWND window) { ::ClearDrawing(window); }

const std::string& Scenario::Home() const { return state_->home; }
