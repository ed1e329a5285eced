// The request format, the private folder and the watched descriptors.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/ipc_channel.h"
#include "platform/core/ipc_watch.h"
#include "platform/win32_window.h"

namespace {

// Blanks may repeat between fields, and only the last field may carry a minus sign. 769 is 0x301,
// so the hexadecimal line is refused for its spelling, not its value. 4294967296 is one more than
// a 32-bit message can hold, and the row of nines does not fit in 64 bits. The outputs are
// compared only for valid lines.
TEST(ChannelRequest, OnlyThreeDecimalFieldsMakeARequest) {
  struct Case {
    const char* line;
    bool valid;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  } cases[] = {
      {"769 0 0", true, WM_COPY, 0, 0},
      {"1029  3 -7", true, 1029, 3, -7},
      {"1029 0 9223372036854775807", true, 1029, 0, INTPTR_MAX},
      {"", false, 0, 0, 0},
      {"769 0", false, 0, 0, 0},
      {"769 0 0 0", false, 0, 0, 0},
      {"769 -1 0", false, 0, 0, 0},
      {"0x301 0 0", false, 0, 0, 0},
      {"769 0 1x", false, 0, 0, 0},
      {"4294967296 0 0", false, 0, 0, 0},
      {"769 0 99999999999999999999", false, 0, 0, 0},
      {"769 0 -", false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    EXPECT_EQ(ParseChannelRequest(c.line, &message, &wParam, &lParam), c.valid) << c.line;
    if (c.valid) {
      EXPECT_EQ(message, c.message) << c.line;
      EXPECT_EQ(wParam, c.wParam) << c.line;
      EXPECT_EQ(lParam, c.lParam) << c.line;
    }
  }
}

TEST(ChannelRequest, OnlyTheClipboardAndViewMessagesAreAccepted) {
  for (UINT message : {0x300u, 0x301u, 0x302u, 0x303u, 0x304u, 1025u, 1029u}) {
    EXPECT_TRUE(IsChannelMessage(message)) << message;
  }
  // 0x2FF and 0x305 lie just outside the clipboard messages, 1024 and 1030 just outside the two
  // view messages.
  for (UINT message : {0u, static_cast<UINT>(WM_CLOSE), static_cast<UINT>(WM_COMMAND), 0x2FFu, 0x305u, 1024u, 1030u}) {
    EXPECT_FALSE(IsChannelMessage(message)) << message;
  }
}

// XDG_RUNTIME_DIR belongs to the whole process, so it is put back afterwards. hadOld_ tells a
// variable that was not set from one that was set but empty.
class ChannelFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/ruvo-runtime-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    runtime_ = pattern;
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    hadOld_ = old != nullptr;
    // Copied before setenv, which may invalidate the pointer from getenv.
    if (hadOld_) old_ = old;
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
  }
  void TearDown() override {
    if (hadOld_) {
      setenv("XDG_RUNTIME_DIR", old_.c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
    std::filesystem::remove_all(runtime_);
  }
  std::string runtime_;
  std::string old_;
  bool hadOld_ = false;
};

TEST_F(ChannelFolderTest, IsMadePrivateAndRefusedWhenOthersCanEnter) {
  std::string folder;
  std::string error;
  ASSERT_TRUE(ChannelFolder(&folder, &error)) << error;
  EXPECT_EQ(folder, runtime_ + "/ruvo");
  struct stat st;
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  std::string path;
  // The file is named by the handle as a signed decimal number, hence the minus sign in the path.
  ASSERT_TRUE(ChannelPath(reinterpret_cast<HWND>(static_cast<intptr_t>(-42)), &path, &error));
  EXPECT_EQ(path, folder + "/-42");

  // 0755 lets others list and enter the folder. Opening a channel there must fail as well.
  chmod(folder.c_str(), 0755);
  EXPECT_FALSE(ChannelFolder(&folder, &error));
  EXPECT_NE(error.find("0700"), std::string::npos) << error;
  HWND window = reinterpret_cast<HWND>(static_cast<intptr_t>(42));
  EXPECT_FALSE(OpenMessageChannel(window, &error));

  // folder was the output of a failed call, so this counts on the call leaving the path in place.
  // remove also throws on a folder that is not empty, so the refused channel must have left
  // nothing behind. The link's target came from mkdtemp with mode 0700, so only the link itself
  // can be the reason to refuse.
  std::filesystem::remove(folder);
  std::filesystem::create_directory_symlink(runtime_, folder);  // a link is never taken for the folder
  EXPECT_FALSE(ChannelFolder(&folder, &error));
}

int served = 0;
void CountServed(int fd, void*) {
  char byte;
  // Reading the byte empties the pipe; left there, it would keep the descriptor readable.
  if (read(fd, &byte, 1) == 1) ++served;
}

TEST(WatchedDescriptors, AReadableDescriptorRunsItsHandler) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  served = 0;
  WatchDescriptor(fds[0], CountServed, nullptr);
  // Taken after the watch began, so the change seen below comes from UnwatchDescriptor.
  unsigned generation = WatchedDescriptorsGeneration();
  EXPECT_EQ(ServeWatchedDescriptors(0), 0);
  ASSERT_EQ(write(fds[1], "x", 1), 1);
  EXPECT_EQ(ServeWatchedDescriptors(1000), 1);
  EXPECT_EQ(served, 1);
  UnwatchDescriptor(fds[0]);
  EXPECT_NE(WatchedDescriptorsGeneration(), generation);
  ASSERT_EQ(write(fds[1], "y", 1), 1);
  // The "y" is still unread, so the pipe is readable, but its handler must no longer run.
  EXPECT_EQ(ServeWatchedDescriptors(0), 0);
  EXPECT_EQ(served, 1);
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
