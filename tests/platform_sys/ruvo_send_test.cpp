// ruvo-send against a running editor, and its failures.
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>

#include "platform/core/ipc_channel.h"
#include "platform/core/ipc_watch.h"
#include "tests/app/program_fixture.h"

// Runs the ruvo-send program as a child process against an editor that lives inside the test
// process, so the test itself has to serve the editor's descriptors while the child waits for an
// answer. Some tests leave the program out and speak to the socket directly: one line of decimal
// numbers goes in, and an answer starting with "ok " or "refused " comes back. Clipboard, serving
// and direct window calls go through scenario_->Run, and the checks between runs read globals such
// as mainWindow and viewState. The later tests hold several connections open at once or plant
// socket files, to show the limits and the cleanup.
extern char** environ;

namespace {

// exitCode stays -1 when the program could not be spawned or was ended by a signal, so it cannot
// be mistaken for the 0, 1 or 2 the tests expect.
struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

class RuvoSend : public ProgramTest {
 protected:
  // Runs ruvo-send with args while the editor serves its socket.
  Outcome Send(const std::vector<std::string>& args) {
    // The output goes to files and not to pipes, so the child cannot block on a full pipe while
    // this thread is busy with the editor.
    std::string outPath = Path("send.out");
    std::string errPath = Path("send.err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A test may call Send several times with the same two files. O_TRUNC keeps the text of an
    // earlier run out of the next outcome.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> all = {RUVO_SEND};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv only points into the strings of all, so all must not change between here and the spawn.
    for (std::string& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    Outcome outcome;
    if (posix_spawn(&pid, RUVO_SEND, &actions, nullptr, argv.data(), environ) != 0) return outcome;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    for (;;) {
      // A blocking wait would deadlock: the child waits for the editor, and the editor answers
      // only while it is served here. Serving therefore alternates with a WNOHANG check, which
      // gives 0 as long as the child runs and sends the loop round again.
      if (scenario_ != nullptr && !scenario_->Ended()) scenario_->Run([] { ServeWatchedDescriptors(20); });
      pid_t done = waitpid(pid, &status, scenario_ != nullptr ? WNOHANG : 0);
      if (done == pid) break;
    }
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = ReadFile(outPath);
    outcome.err = ReadFile(errPath);
    return outcome;
  }
  static std::string Handle() { return std::to_string(reinterpret_cast<intptr_t>(mainWindow)); }
  // A line without text has a null pointer, which std::string must not be given. The length comes
  // from byteLength, so no terminator is relied on.
  static std::string Line(int n) { return LineAt(n)->text ? std::string(LineAt(n)->text, LineAt(n)->byteLength) : ""; }
  std::string ClipboardText() {
    std::string text;
    scenario_->Run([&] {
      if (!OpenClipboard(mainWindow)) return;
      HANDLE data = GetClipboardData(CF_TEXT);
      if (data != nullptr) {
        // The bytes are copied out before the unlock and the close, because the memory belongs to
        // the clipboard. For the same reason the handle is not freed.
        text = static_cast<const char*>(GlobalLock(data));
        GlobalUnlock(data);
      }
      CloseClipboard();
    });
    return text;
  }
};

TEST_F(RuvoSend, CopiesFromAndPastesIntoARunningEditor) {
  Scenario& s = Start();
  s.Type("hello");
  s.Send(mainWindow, WM_COMMAND, IDM_EDIT_SELECT_ALL);
  // The three sends in this test use the three spellings of a message: a name, hexadecimal and
  // decimal. 0x302 is WM_PASTE, and 772 is 0x304, WM_UNDO.
  Outcome copy = Send({Handle(), "WM_COPY"});
  EXPECT_EQ(copy.exitCode, 0) << copy.err;
  EXPECT_EQ(ClipboardText(), "hello");

  // End drops the selection so that the paste appends. With "hello" still selected it would be
  // replaced by itself and the test would see no change.
  s.PressKey(VK_END);
  Outcome paste = Send({Handle(), "0x302"});
  EXPECT_EQ(paste.exitCode, 0) << paste.err;
  EXPECT_EQ(Line(0), "hellohello");

  Outcome undo = Send({Handle(), "772"});
  EXPECT_EQ(undo.exitCode, 0) << undo.err;
  EXPECT_EQ(Line(0), "hello");
}

TEST_F(RuvoSend, PrintsTheWindowsResult) {
  Scenario& s = Start();
  for (const char* line : {"a", "b", "c"}) {
    s.Type(line);
    s.PressKey(VK_RETURN);
  }
  Outcome jump = Send({Handle(), "VM_GOTOLINE", "0", "2"});
  EXPECT_EQ(jump.exitCode, 0) << jump.err;
  EXPECT_EQ(viewState.caretLineNo, 1);
  LRESULT expected = 0;
  // The expected number is not written down but asked for: the same message, 1029 in decimal, goes
  // straight to the window, and the program must have printed that result.
  s.Run([&] { expected = SendMessageA(mainWindow, 1029, 0, 2); });
  EXPECT_EQ(jump.out, std::to_string(expected) + "\n");
}

TEST_F(RuvoSend, RefusesEveryOtherMessageAndMalformedCommandLines) {
  Start();
  struct Case {
    std::vector<std::string> args;
    const char* said;
  } cases[] = {
      {{Handle(), "16"}, "not one the editor accepts"},  // WM_CLOSE
      {{Handle(), "WM_COMMAND"}, "message"},
      {{Handle(), "1030"}, "not one the editor accepts"},
      {{"abc", "WM_COPY"}, "handle"},
      {{Handle()}, "usage"},
      {{Handle(), "WM_COPY", "1", "2", "3"}, "usage"},
      {{Handle(), "WM_COPY", "x"}, "WPARAM"},
  };
  for (const Case& c : cases) {
    Outcome outcome = Send(c.args);
    // Exit code 2 stands for a command line the program turns down, while an editor it cannot
    // reach gives 1, as a later test shows.
    EXPECT_EQ(outcome.exitCode, 2) << c.args.back();
    EXPECT_NE(outcome.err.find(c.said), std::string::npos) << outcome.err;
  }
  // Had the 16 of the first case reached the window as WM_CLOSE, the editor could be gone by now.
  EXPECT_FALSE(scenario_->Ended());
  EXPECT_TRUE(IsWindow(mainWindow));
}

TEST_F(RuvoSend, TheEditorItselfRefusesWhatRuvoSendWouldNotSend) {
  Scenario& s = Start();
  std::string path;
  std::string error;
  ASSERT_TRUE(ChannelPath(mainWindow, &path, &error)) << error;
  // One request has a message number that is not accepted, one is no number at all, and one is
  // WM_COPY (769) with only one of its two parameters.
  for (const char* request : {"16 0 0\n", "hello\n", "769 0\n"}) {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_GT(write(fd, request, std::strlen(request)), 0);
    // The handlers must run before the read below, which would otherwise block with nobody to
    // write the answer.
    s.Run([] { ServeWatchedDescriptors(1000); });
    // The read leaves the last byte alone, so the zeroed buffer stays a terminated string.
    char answer[128] = {};
    ASSERT_GT(read(fd, answer, sizeof answer - 1), 0);
    close(fd);
    EXPECT_EQ(std::string(answer).rfind("refused ", 0), 0u) << answer;
  }
  EXPECT_TRUE(IsWindow(mainWindow));
}

TEST_F(RuvoSend, FailsClearlyWithNoEditorOrAStaleSocket) {
  Start();
  std::string handle = Handle();
  std::string path;
  std::string error;
  ASSERT_TRUE(ChannelPath(mainWindow, &path, &error)) << error;
  Close();
  EXPECT_FALSE(std::filesystem::exists(path));  // the editor took its socket away

  // setenv changes the environ that Send passes on, so the child and the ChannelFolder call here
  // see the same runtime folder.
  setenv("XDG_RUNTIME_DIR", (folder_).c_str(), 1);
  std::string folder;
  ASSERT_TRUE(ChannelFolder(&folder, &error)) << error;
  Outcome none = Send({"12345", "WM_COPY"});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_NE(none.err.find("no editor with handle 12345"), std::string::npos) << none.err;

  // A socket an editor left when it did not end normally.
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string stale = folder + "/777";
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", stale.c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Closing a bound Unix socket does not remove its file. 777 stays behind with nobody listening,
  // and a connect to it is refused.
  close(fd);
  Outcome gone = Send({"777", "WM_PASTE"});
  EXPECT_EQ(gone.exitCode, 1);
  EXPECT_NE(gone.err.find("stale"), std::string::npos) << gone.err;
  unsetenv("XDG_RUNTIME_DIR");
}

// A raw connection to the editor's socket, as a slow or silent sender holds one.
class RawSender {
 public:
  explicit RawSender(const std::string& path) {
    // Send may start a child while this connection is open. Without close-on-exec the child would
    // inherit a copy and keep the connection alive past the close here.
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    // Only a safety net against a hang: every answer below is there before it is read.
    timeval limit{10, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  }
  ~RawSender() { close(fd_); }
  RawSender(const RawSender&) = delete;
  RawSender& operator=(const RawSender&) = delete;

  bool connected() const { return connected_; }
  // Closes only the sending half: the editor sees the end of the input, and its answer can still
  // be read.
  void EndWriting() const { shutdown(fd_, SHUT_WR); }
  void Say(const std::string& text) const {
    // If the editor has already closed, MSG_NOSIGNAL turns the broken pipe into a failed
    // expectation, where SIGPIPE would end the whole test program.
    EXPECT_EQ(send(fd_, text.data(), text.size(), MSG_NOSIGNAL), static_cast<ssize_t>(text.size()));
  }
  // Everything up to the editor's close.
  std::string Answer() const {
    std::string answer;
    char chunk[128];
    // recv gives 0 at the editor's close and -1 on an error or when the time limit runs out. Both
    // end the loop.
    for (ssize_t got; (got = recv(fd_, chunk, sizeof chunk, 0)) > 0;) {
      answer.append(chunk, static_cast<size_t>(got));
    }
    return answer;
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
};

class SlowSenders : public RuvoSend {
 protected:
  // Runs the loop's descriptor handlers until nothing more is readable.
  void Serve() {
    // Serving one descriptor can make another ready, so rounds repeat until one serves nothing.
    // The cap of 100 keeps a descriptor that stays readable from hanging the test.
    for (int round = 0; round < 100; ++round) {
      int served = 0;
      scenario_->Run([&] { served = ServeWatchedDescriptors(0); });
      if (served == 0) return;
    }
  }
  std::string SocketPath() {
    std::string path;
    std::string error;
    EXPECT_TRUE(ChannelPath(mainWindow, &path, &error)) << error;
    return path;
  }
};

TEST_F(SlowSenders, ARequestThatComesInPiecesWaitsWithoutHoldingOthersUp) {
  Scenario& s = Start();
  s.Type("abc");
  std::string path = SocketPath();
  RawSender silent(path);
  RawSender slow(path);
  ASSERT_TRUE(silent.connected() && slow.connected());
  slow.Say("1029 0");  // VM_GOTOLINE, not yet whole
  Serve();
  // Meanwhile another sender is served at once.
  Outcome undo = Send({Handle(), "772"});
  EXPECT_EQ(undo.exitCode, 0) << undo.err;
  EXPECT_EQ(Line(0), "ab");
  slow.Say(" 1\n");
  Serve();
  // The two pieces join to "1029 0 1" and a newline, and only the newline makes the request whole.
  EXPECT_EQ(slow.Answer().rfind("ok ", 0), 0u);
}

TEST_F(SlowSenders, OverlongOrCutRequestsAreRefusedAndSilentOnesAreBounded) {
  Start();
  std::string path = SocketPath();
  RawSender longLine(path);
  // No newline follows the 200 digits, so the refusal has to come from the length alone.
  longLine.Say(std::string(200, '7'));
  RawSender cut(path);
  cut.Say("771 0");
  cut.EndWriting();
  Serve();
  EXPECT_EQ(longLine.Answer(), "refused malformed request\n");
  EXPECT_EQ(cut.Answer(), "refused malformed request\n");

  // The oldest of more than 16 silent senders is let go, the rest keep waiting.
  std::vector<std::unique_ptr<RawSender>> silent;
  // Serving after each connect makes the editor take the senders in order. silent[0] is then the
  // oldest when the seventeenth arrives.
  for (int i = 0; i < 17; ++i) {
    silent.push_back(std::make_unique<RawSender>(path));
    Serve();
  }
  EXPECT_EQ(silent[0]->Answer(), "refused no request came\n");
  silent[16]->Say("771 0 0\n");
  Serve();
  EXPECT_EQ(silent[16]->Answer().rfind("ok ", 0), 0u);
}

TEST_F(SlowSenders, SocketsOfEditorsThatNoLongerRunAreRemovedAtStart) {
  Scenario& s = Start();
  std::string own = SocketPath();
  std::string folder = own.substr(0, own.rfind('/'));
  auto bound = [&](const std::string& name, bool listening) {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s/%s", folder.c_str(), name.c_str());
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    if (listening) {
      EXPECT_EQ(listen(fd, 4), 0);
    }
    return fd;
  };
  close(bound("777", false));  // its editor was killed
  // This socket never accepts, but a connect still succeeds through its listen queue, so it counts
  // as a running editor and its file must stay.
  int live = bound("778", true);
  std::ofstream(folder + "/notes") << "not a socket";
  // What the start does: the channel is opened afresh.
  std::string error;
  bool opened = false;
  s.Run([&] { opened = OpenMessageChannel(mainWindow, &error); });
  ASSERT_TRUE(opened) << error;
  EXPECT_FALSE(std::filesystem::exists(folder + "/777"));
  EXPECT_TRUE(std::filesystem::exists(folder + "/778"));
  EXPECT_TRUE(std::filesystem::exists(folder + "/notes"));
  EXPECT_TRUE(std::filesystem::exists(own));
  close(live);
}

}  // namespace
