// The reader takes regular files only, and gives up on a line past the limit.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "document/document.h"
#include "files/text_file.h"
#include "textfile_fixture.h"

// Holds the sockets open until the test object is destroyed, and puts the reader's line limit back
// after each test, since that limit would otherwise carry over into later tests.
class SpecialInput : public TextFileTest {
 protected:
  void TearDown() override {
    SetReadLineLimit(UINT64_MAX);
    TextFileTest::TearDown();
  }

  std::string MakeSocket(const std::string& name) {
    std::string path = PathOf(name);
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    // Zeroed first, so copying at most one byte less than sun_path holds leaves the path ended by
    // a NUL.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    // Binding is what creates the socket's entry in the folder; the test needs no listener.
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    sockets_.push_back(fd);
    return path;
  }
  ~SpecialInput() override {
    for (int fd : sockets_) close(fd);
  }

  std::vector<int> sockets_;
};

TEST_F(SpecialInput, FifosDevicesAndSocketsAreRefusedWithoutBlockingAndTheDocumentStays) {
  // Gives each refused read below a document it could damage.
  ASSERT_EQ(ReadTextFile(WriteBytes("doc.txt", "kept\r\nlines").c_str()), 1);
  std::string fifo = PathOf("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(symlink(fifo.c_str(), PathOf("to-fifo").c_str()), 0);
  // Nothing ever writes the FIFO: a blocking open or read would never return.
  for (const std::string& path : {fifo, PathOf("to-fifo"), std::string("/dev/zero"), std::string("/dev/null"),
                                  MakeSocket("socket")}) {
    SCOPED_TRACE(path);
    // The symlink must count as special too, so the check has to look at the link's target.
    EXPECT_EQ(IsSpecialFile(path.c_str()), 1);
    EXPECT_EQ(ReadTextFile(path.c_str()), 0);
    EXPECT_EQ(DocLines(), (std::vector<std::string>{"kept", "lines"}));
  }
  // A 0 does not mean that the path can be read: a folder and a missing file give it as well.
  for (const std::string& path : {PathOf("doc.txt"), folder_, PathOf("missing")}) {
    EXPECT_EQ(IsSpecialFile(path.c_str()), 0) << path;
  }
}

TEST_F(SpecialInput, ALinePastTheLimitFailsTheRead) {
  SetReadLineLimit(1000);
  // The limit applies to each line without its line end: 1000 bytes and CR LF pass, 1001 bytes
  // fail, also when a short line comes first.
  struct Case {
    std::string file;
    int read;
  } cases[] = {
      {std::string(1000, 'a'), 1},
      {std::string(1000, 'a') + "\r\nb", 1},
      {std::string(1001, 'a'), 0},
      {"b\n" + std::string(1001, 'a') + "\n", 0},
      {std::string(200, 'a') + "\n" + std::string(3000, 'a'), 0},
      {std::string(999, 'a') + "\r", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadTextFile(WriteBytes("in.txt", c.file).c_str()), c.read) << c.file.size();
  }
}
