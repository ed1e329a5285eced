// A save replaces the old file only once the new content is safely on disk.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "document/document.h"
#include "files/text_file.h"
#include "textfile_fixture.h"

namespace {

// A document of `lines` lines of 80 bytes.
void MakeDocument(int lines) {
  // The loop starts at 1 because the empty last line of a reset document counts too:
  // MakeDocument(2) adds one line of 80 bytes, which saves as those bytes and a line end.
  ResetDocument();
  std::string text(80, 'n');
  for (int i = 1; i < lines; ++i) InsertLineBefore(document.lastLine, text.data(), 80, i - 1, 1);
}

mode_t ModeOf(const std::string& path) {
  struct stat info;
  // A missing file gives 0, which cannot equal the nonzero modes the tests expect.
  return stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

}  // namespace

class SafeSave : public TextFileTest {};

TEST_F(SafeSave, FolderThatCannotBeWrittenKeepsTheOldFile) {
  std::string folder = PathOf("locked");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  std::string path = folder + "/doc.txt";
  WriteBytes("locked/doc.txt", "old\r\n");
  // A file that may be written would be written in place.
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  // The save may run as nobody, who needs search permission on the outer folder to reach the path
  // at all.
  ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);
  MakeDocument(3);

  // Root writes anywhere; take an ordinary user's rights for the save.
  bool asRoot = geteuid() == 0;
  // Only the effective user id changes, so the process may take root back after the save.
  if (asRoot) {
    struct passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr || seteuid(nobody->pw_uid) != 0) GTEST_SKIP() << "cannot give up root rights";
  }
  int result = WriteTextFile(path.c_str());
  if (asRoot) {
    ASSERT_EQ(seteuid(0), 0);
  }

  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(path), "old\r\n");
  chmod(folder.c_str(), 0755);
}

TEST_F(SafeSave, WriteThatFailsOnFlushKeepsTheOldFileAndLeavesNoTemporary) {
  std::string path = WriteBytes("doc.txt", "old content\r\n");
  MakeDocument(2000);  // 160 KB, far past the limit below

  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit small = saved;
  // Only the soft limit is lowered. An ordinary user may raise it again up to the hard limit, but
  // could not raise a lowered hard limit.
  small.rlim_cur = 4096;
  // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the write
  // return an error instead, which is the failure under test. It has to be in place before the
  // limit is.
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  int result = WriteTextFile(path.c_str());
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(path), "old content\r\n");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"doc.txt"});
}

TEST_F(SafeSave, KeepsThePermissionBits) {
  std::string path = WriteBytes("doc.txt", "old");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  MakeDocument(2);
  ASSERT_EQ(WriteTextFile(path.c_str()), 1);
  EXPECT_EQ(ModeOf(path), 0640u);

  // A new file has no old bits to keep, so the mask decides: 0666 without 022 is 0644. The mask
  // belongs to the whole process and is put back at once.
  mode_t mask = umask(022);
  ASSERT_EQ(WriteTextFile(PathOf("new.txt").c_str()), 1);
  umask(mask);
  EXPECT_EQ(ModeOf(PathOf("new.txt")), 0644u);
}

TEST_F(SafeSave, WritesThroughASymbolicLink) {
  ASSERT_EQ(mkdir(PathOf("real").c_str(), 0755), 0);
  std::string target = WriteBytes("real/doc.txt", "old");
  ASSERT_EQ(symlink("real/doc.txt", PathOf("link.txt").c_str()), 0);
  MakeDocument(2);
  ASSERT_EQ(WriteTextFile(PathOf("link.txt").c_str()), 1);
  struct stat info;
  // lstat looks at the link itself. stat would follow it and report a regular file even if the
  // save had left the link alone.
  ASSERT_EQ(lstat(PathOf("link.txt").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(ReadBytes(target), std::string(80, 'n') + "\r\n");
}

TEST_F(SafeSave, RefusesAFolderOrALinkLoop) {
  ASSERT_EQ(mkdir(PathOf("sub").c_str(), 0755), 0);
  EXPECT_EQ(WriteTextFile(PathOf("sub").c_str()), 0);
  // Each link names the other, so resolving either one never reaches a file.
  ASSERT_EQ(symlink("loop2", PathOf("loop1").c_str()), 0);
  ASSERT_EQ(symlink("loop1", PathOf("loop2").c_str()), 0);
  EXPECT_EQ(WriteTextFile(PathOf("loop1").c_str()), 0);
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"loop1", "loop2", "sub"}));
}
