// A save keeps what the file is: who may write it, its links, its owner, and a
// folder that takes no new file; and leaves nothing behind, whatever the name.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "document/document.h"
#include "files/text_file.h"
#include "platform/core/kernel_temp_files.h"
#include "textfile_fixture.h"

namespace {

// What MakeDocument(2) saves as: 82 bytes, one line of text with its line end and then an empty
// last line.
const std::string kNewContent = std::string(80, 'n') + "\r\n";

void MakeDocument(int lines) {
  ResetDocument();
  std::string text(80, 'n');
  for (int i = 1; i < lines; ++i) InsertLineBefore(document.lastLine, text.data(), 80, i - 1, 1);
}

struct stat StatOf(const std::string& path) {
  struct stat info {};
  // The function returns a value, so a fatal assertion cannot be used here. After a failed stat
  // the caller gets the zeroed struct.
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info;
}

// The hook is a plain function without a state of its own, so the list it consults lives here.
// Only the pointer is kept: the string given to FailSteps must outlive the guard.
const char* failingSteps = "";
bool FailListedStep(const char* step) {
  // Commas on both sides make only whole names match. With "unnamed,rename" the list becomes
  // ",unnamed,rename,", where ",rename," is found but ",name," is not. An empty list becomes ",,",
  // which matches no named step.
  std::string list = std::string(",") + failingSteps + ",";
  return list.find(std::string(",") + step + ",") != std::string::npos;
}

// Steps named in steps (comma separated) fail while the guard lives.
class FailSteps {
 public:
  explicit FailSteps(const char* steps) {
    failingSteps = steps;
    SetFileStepFault(FailListedStep);
  }
  // The hook is cleared, not set back to an earlier one, so guards must not be nested: the end of
  // the inner one would also end the faults of the outer one.
  ~FailSteps() { SetFileStepFault(nullptr); }
  FailSteps(const FailSteps&) = delete;
  FailSteps& operator=(const FailSteps&) = delete;
};

// A write of more than 4 KB fails while the guard lives.
class SmallFileLimit {
 public:
  // The signal is ignored before the limit drops, and the destructor undoes the two in reverse
  // order. At no moment does the small limit meet the default action, which would end the test
  // program.
  SmallFileLimit() : handler_(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    struct rlimit small = saved_;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~SmallFileLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, handler_);
  }
  SmallFileLimit(const SmallFileLimit&) = delete;
  SmallFileLimit& operator=(const SmallFileLimit&) = delete;

 private:
  struct rlimit saved_;
  void (*handler_)(int);
};

}  // namespace

class SaveIdentity : public TextFileTest {
 protected:
  void SetUp() override {
    TextFileTest::SetUp();
    const char* previous = std::getenv("XDG_STATE_HOME");
    // The text is copied because the setenv below may invalidate the pointer that getenv returned.
    // hadState_ tells a variable that was unset from one that was empty, so that TearDown can
    // bring back either.
    savedState_ = previous != nullptr ? previous : "";
    hadState_ = previous != nullptr;
    // Copies that a save puts in the state folder now land inside the test's own folder, where the
    // tests can look for them.
    setenv("XDG_STATE_HOME", PathOf("state").c_str(), 1);
  }
  void TearDown() override {
    if (hadState_) {
      setenv("XDG_STATE_HOME", savedState_.c_str(), 1);
    } else {
      unsetenv("XDG_STATE_HOME");
    }
    TextFileTest::TearDown();
  }
  std::string savedState_;
  bool hadState_ = false;
};

// Runs as root would pass trivially; scripts/test also runs these as an ordinary user.
class SaveAsOrdinaryUser : public SaveIdentity {
 protected:
  void SetUp() override {
    if (geteuid() == 0) GTEST_SKIP() << "root may write anything";
    SaveIdentity::SetUp();
  }
};

TEST_F(SaveAsOrdinaryUser, LeavesAFileOfOnesOwnThatIsReadOnly) {
  std::string path = WriteBytes("doc.txt", "old\r\n");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  // The inode number tells the two ways of saving apart: writing in place keeps it, while renaming
  // a new file over the old one changes it.
  ino_t inode = StatOf(path).st_ino;
  MakeDocument(2);
  EXPECT_EQ(WriteTextFile(path.c_str()), 0);
  EXPECT_EQ(ReadBytes(path), "old\r\n");
  EXPECT_EQ(StatOf(path).st_ino, inode);
  EXPECT_EQ(StatOf(path).st_mode & 07777, 0444u);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"doc.txt"});
}

TEST_F(SaveAsOrdinaryUser, WritesInPlaceWhenTheFolderTakesNoNewFile) {
  ASSERT_EQ(mkdir(PathOf("locked").c_str(), 0755), 0);
  std::string path = WriteBytes("locked/doc.txt", "old\r\n");
  // The folder is closed only after doc.txt exists. The file itself stays writable, which leaves
  // writing in place as the one way to save.
  ASSERT_EQ(chmod(PathOf("locked").c_str(), 0555), 0);
  ino_t inode = StatOf(path).st_ino;
  MakeDocument(2);
  ASSERT_EQ(WriteTextFile(path.c_str()), 1);
  chmod(PathOf("locked").c_str(), 0755);
  EXPECT_EQ(ReadBytes(path), kNewContent);
  EXPECT_EQ(StatOf(path).st_ino, inode);
  // The copy of the old content went to the state folder, and is gone again.
  EXPECT_TRUE(std::filesystem::is_empty(PathOf("state/ruvo")));
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"locked", "state"}));
}

TEST_F(SaveAsOrdinaryUser, ACopyInTheStateFolderThatCannotBePutBackIsNamed) {
  ASSERT_EQ(mkdir(PathOf("locked").c_str(), 0755), 0);
  std::string path = WriteBytes("locked/doc.txt", "old\r\n");
  ASSERT_EQ(chmod(PathOf("locked").c_str(), 0555), 0);
  MakeDocument(2);
  {
    // The failed write makes the save put the old content back, and the failed restore then leaves
    // the copy as what remains of it.
    FailSteps fail("write,restore");
    EXPECT_EQ(WriteTextFile(path.c_str()), 0);
  }
  chmod(PathOf("locked").c_str(), 0755);
  // A null here must stop the test, since the next line builds a string from the pointer.
  ASSERT_NE(UnrestoredSaveCopy(), nullptr);
  std::string copy = UnrestoredSaveCopy();
  EXPECT_EQ(copy.rfind(PathOf("state/ruvo/save-copy-"), 0), 0u) << copy;
  EXPECT_EQ(ReadBytes(copy), "old\r\n");
}

TEST_F(SaveAsOrdinaryUser, ProtectedFolderAndReadOnlyFileFailsWithNothingChanged) {
  ASSERT_EQ(mkdir(PathOf("locked").c_str(), 0755), 0);
  std::string path = WriteBytes("locked/doc.txt", "old\r\n");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  // With the folder closed to new files and the file closed to writing, neither way of saving is
  // left.
  ASSERT_EQ(chmod(PathOf("locked").c_str(), 0555), 0);
  MakeDocument(2);
  EXPECT_EQ(WriteTextFile(path.c_str()), 0);
  chmod(PathOf("locked").c_str(), 0755);
  EXPECT_EQ(ReadBytes(path), "old\r\n");
}

// The other user's file needs root to be made; the save itself runs in a child
// that has become nobody.
TEST_F(SaveIdentity, AnotherUsersFileIsWrittenInPlaceOnlyWhenItMayBeWritten) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make a file of another user";
  const passwd* nobody = getpwnam("nobody");
  if (nobody == nullptr) GTEST_SKIP() << "no user nobody";
  // nobody owns the folder and so could replace any file in it by a rename. The 0644 case
  // therefore shows that the save respects the file's own mode and does not go round it.
  ASSERT_EQ(chown(folder_.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  struct Case {
    mode_t mode;
    int saved;
    std::string content;
  } cases[] = {{0644, 0, "old\r\n"}, {0666, 1, kNewContent}};
  for (const Case& c : cases) {
    std::string path = WriteBytes("root.txt", "old\r\n");
    ASSERT_EQ(chown(path.c_str(), 0, 0), 0);
    ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    ino_t inode = StatOf(path).st_ino;
    MakeDocument(2);
    // The document is built before the fork, so the child saves its inherited copy, and the parent
    // keeps its root rights for the checks.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The group goes first: once the user id is given up, the process may no longer change its
      // group. Status 99 cannot be mistaken for the results 0 and 1 of a save.
      if (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(99);
      // _exit hands the result to the parent as the exit status and ends the child without running
      // the test program's exit handlers a second time.
      _exit(WriteTextFile(path.c_str()));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.saved) << std::oct << c.mode;
    EXPECT_EQ(ReadBytes(path), c.content);
    EXPECT_EQ(StatOf(path).st_uid, 0u);
    EXPECT_EQ(StatOf(path).st_ino, inode);
    EXPECT_EQ(StatOf(path).st_mode & 07777, c.mode);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"root.txt"});
    unlink(path.c_str());
  }
}

TEST_F(SaveIdentity, KeepsHardLinksByWritingInPlace) {
  std::string path = WriteBytes("doc.txt", "old\r\n");
  // A rename would give doc.txt a new inode and leave other.txt with the old content, so a file
  // with a second link has to be written in place.
  ASSERT_EQ(link(path.c_str(), PathOf("other.txt").c_str()), 0);
  ino_t inode = StatOf(path).st_ino;
  MakeDocument(2);
  ASSERT_EQ(WriteTextFile(path.c_str()), 1);
  EXPECT_EQ(StatOf(path).st_ino, inode);
  EXPECT_EQ(StatOf(path).st_nlink, 2u);
  EXPECT_EQ(ReadBytes(PathOf("other.txt")), kNewContent);
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"doc.txt", "other.txt"}));
}

TEST_F(SaveIdentity, InPlaceWriteShorterThanTheOldContentIsCutToItsLength) {
  // The new content is 82 bytes. Without the cut, 9918 bytes of the old text would still follow
  // it.
  std::string old(10000, 'o');
  std::string path = WriteBytes("doc.txt", old);
  ASSERT_EQ(link(path.c_str(), PathOf("other.txt").c_str()), 0);
  MakeDocument(2);
  ASSERT_EQ(WriteTextFile(path.c_str()), 1);
  EXPECT_EQ(ReadBytes(path), kNewContent);
}

TEST_F(SaveIdentity, InPlaceWriteThatFailsHalfWayPutsTheOldContentBack) {
  std::string path = WriteBytes("doc.txt", "old content\r\n");
  ASSERT_EQ(link(path.c_str(), PathOf("other.txt").c_str()), 0);
  MakeDocument(2000);  // 160 KB, far past the limit
  int result;
  {
    // The limit still holds while the old content is put back. That works because the copy and the
    // restore write only 13 bytes, far below 4096.
    SmallFileLimit limit;
    result = WriteTextFile(path.c_str());
  }
  EXPECT_EQ(result, 0);
  EXPECT_EQ(UnrestoredSaveCopy(), nullptr);
  EXPECT_EQ(ReadBytes(PathOf("other.txt")), "old content\r\n");
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"doc.txt", "other.txt"}));
}

TEST_F(SaveIdentity, CopyThatCannotBePutBackIsKeptAndNamed) {
  std::string path = WriteBytes("doc.txt", "old content\r\n");
  ASSERT_EQ(link(path.c_str(), PathOf("other.txt").c_str()), 0);
  MakeDocument(2);
  {
    FailSteps fail("write,restore");
    // The folder takes new files here, so the copy is expected beside the document and not in the
    // state folder.
    EXPECT_EQ(WriteTextFile(path.c_str()), 0);
  }
  ASSERT_NE(UnrestoredSaveCopy(), nullptr);
  std::string copy = UnrestoredSaveCopy();
  EXPECT_EQ(copy.rfind(folder_ + "/", 0), 0u) << copy;
  EXPECT_EQ(ReadBytes(copy), "old content\r\n");
  EXPECT_EQ(StatOf(copy).st_mode & 0777, 0600u);
  // A later save that works does not report the old copy.
  ASSERT_EQ(WriteTextFile(path.c_str()), 1);
  EXPECT_EQ(UnrestoredSaveCopy(), nullptr);
}

TEST_F(SaveIdentity, NoCopyNoInPlaceWrite) {
  std::string path = WriteBytes("doc.txt", "old content\r\n");
  ASSERT_EQ(link(path.c_str(), PathOf("other.txt").c_str()), 0);
  MakeDocument(2);
  {
    // Without a copy there would be nothing to put back after a failed write, so the save must
    // give up before it touches the file.
    FailSteps fail("copy");
    EXPECT_EQ(WriteTextFile(path.c_str()), 0);
  }
  EXPECT_EQ(ReadBytes(path), "old content\r\n");
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"doc.txt", "other.txt"}));
}

TEST_F(SaveIdentity, RenameSaveWithAndWithoutAnUnnamedFile) {
  // "" uses the unnamed file; "unnamed" forces a named one; the others fail late.
  struct Case {
    const char* steps;
    int saved;
  } cases[] = {{"", 1}, {"unnamed", 1}, {"link", 0}, {"rename", 0}, {"unnamed,rename", 0}};
  for (const Case& c : cases) {
    std::string path = WriteBytes("doc.txt", "old\r\n");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    MakeDocument(2);
    {
      // The inner block ends the faults before the checks run. Whichever way the save took, the
      // bits must still be 0640 and no temporary file may remain.
      FailSteps fail(c.steps);
      EXPECT_EQ(WriteTextFile(path.c_str()), c.saved) << c.steps;
    }
    EXPECT_EQ(ReadBytes(path), c.saved ? kNewContent : "old\r\n") << c.steps;
    EXPECT_EQ(StatOf(path).st_mode & 07777, 0640u) << c.steps;
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"doc.txt"}) << c.steps;
  }
}

TEST_F(SaveIdentity, NamesOfEveryAllowedLengthSave) {
  // 255 bytes is the longest file name on common Linux file systems. A temporary name made by
  // adding to the document's name would pass it: 248 bytes leave room for only 7 more.
  for (size_t length : {248u, 254u, 255u}) {
    for (const char* steps : {"", "unnamed"}) {
      std::string name(length - 4, 'a');
      name += ".txt";
      std::string path = WriteBytes(name, "old");
      MakeDocument(2);
      // The guard lives to the end of the loop body. An empty list makes no step fail, so each
      // length is saved once with the unnamed file and once with a named one.
      FailSteps fail(steps);
      EXPECT_EQ(WriteTextFile(path.c_str()), 1) << length << " " << steps;
      EXPECT_EQ(ReadBytes(path), kNewContent);
      EXPECT_EQ(FolderEntries(), std::vector<std::string>{name});
      unlink(path.c_str());
    }
  }
}

TEST_F(SaveIdentity, RemovesWhatSavesOfEndedProcessesLeft) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // A child that has ended and been waited for gives a pid that belongs to no running process.
  // Before the wait it would still exist as a zombie.
  if (child == 0) _exit(0);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  std::string dead = std::to_string(child);
  // The pid together with the start time names this very process, so a file with both belongs to a
  // save that may still be running.
  std::string self = std::to_string(getpid()) + "-" + std::to_string(ProcessStartTime(getpid()));
  std::vector<std::string> left = {".ruvo-save-" + dead + "-123-1", ".ruvo-save-" + dead + "-4",
                                   // This process under an older start time: the pid was reused.
                                   ".ruvo-save-" + std::to_string(getpid()) + "-1-1"};
  // These must survive: a file of the running process, a name without a pid, a copy file even
  // though its process has ended, and the document itself.
  std::vector<std::string> kept = {".ruvo-save-" + self + "-7", ".ruvo-save-x-1", ".ruvo-copy-" + dead + "-1-1",
                                   "doc.txt"};
  for (const std::string& name : left) WriteBytes(name, "debris");
  for (const std::string& name : kept) WriteBytes(name, "kept");
  MakeDocument(2);
  ASSERT_EQ(WriteTextFile(PathOf("doc.txt").c_str()), 1);
  // Vectors compare position by position, so the expected names are put in sorted order first.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(FolderEntries(), kept);
}
