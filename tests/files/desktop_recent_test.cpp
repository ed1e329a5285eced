// The desktop's shared list of recent files: the merge into what other programs
// wrote, the file's safe replacement, and the running program's hooks.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/desktop_recent.h"
#include "platform/headless/sys_backend.h"
#include "tests/app/program_fixture.h"

namespace {

constexpr std::time_t kNoon = 1766232000;  // 2025-12-20T12:00:00Z
const std::string kNoonStamp = "2025-12-20T12:00:00.000000Z";

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// As a file chooser of another toolkit writes it: one file of another program, and
// the file this test opens, also known to that program, with its name escaped
// differently.
const std::string kOthers =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<xbel version=\"1.0\"\n"
    "      xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
    "      xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\"\n"
    ">\n"
    "  <bookmark href=\"file:///home/u/other.png\" added=\"2024-01-01T00:00:00.000000Z\" "
    "modified=\"2024-01-01T00:00:00.000000Z\" visited=\"2024-01-01T00:00:00.000000Z\">\n"
    "    <info>\n"
    "      <metadata owner=\"http://freedesktop.org\">\n"
    "        <mime:mime-type type=\"image/png\"/>\n"
    "        <bookmark:applications>\n"
    "          <bookmark:application name=\"viewer\" exec=\"&apos;viewer %u&apos;\" "
    "modified=\"2024-01-01T00:00:00.000000Z\" count=\"3\"/>\n"
    "        </bookmark:applications>\n"
    "      </metadata>\n"
    "    </info>\n"
    "  </bookmark>\n"
    "  <bookmark href=\"file:///home/u/a%20b%26c.txt\" added=\"2024-02-02T00:00:00.000000Z\" "
    "modified=\"2024-02-02T00:00:00.000000Z\" visited=\"2024-02-02T00:00:00.000000Z\">\n"
    "    <info>\n"
    "      <metadata owner=\"http://freedesktop.org\">\n"
    "        <mime:mime-type type=\"text/plain\"/>\n"
    "        <bookmark:applications>\n"
    "          <bookmark:application name=\"writer\" exec=\"&apos;writer %u&apos;\" "
    "modified=\"2024-02-02T00:00:00.000000Z\" count=\"1\"/>\n"
    "        </bookmark:applications>\n"
    "      </metadata>\n"
    "    </info>\n"
    "  </bookmark>\n"
    "</xbel>\n";

TEST(DesktopRecentMerge, ANewListHoldsTheFileWithTypeProgramAndTime) {
  std::string list = MergedRecentList("", "/home/u/日本語 メモ.txt", kNoon).value();
  EXPECT_EQ(list.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\"", 0), 0u);
  EXPECT_NE(list.find("href=\"file:///home/u/%E6%97%A5%E6%9C%AC%E8%AA%9E%20%E3%83%A1%E3%83%A2.txt\""),
            std::string::npos);
  EXPECT_NE(list.find("<mime:mime-type type=\"text/plain\"/>"), std::string::npos);
  EXPECT_NE(list.find("<bookmark:application name=\"ruvo\" exec=\"ruvo %f\" modified=\"" + kNoonStamp +
                      "\" count=\"1\"/>"),
            std::string::npos);
  EXPECT_EQ(Count(list, "=\"" + kNoonStamp + "\""), 4);  // added, modified, visited, the program's use
  EXPECT_EQ(list.substr(list.size() - 8), "</xbel>\n");
}

TEST(DesktopRecentMerge, OthersEntriesStayAndAKnownFileGainsThisProgram) {
  std::string list = MergedRecentList(kOthers, "/home/u/a b&c.txt", kNoon).value();
  // The other file's entry is kept byte for byte, and no second entry is made.
  size_t other = kOthers.find("  <bookmark href=\"file:///home/u/other.png\"");
  size_t otherEnd = kOthers.find("</bookmark>", other);
  EXPECT_NE(list.find(kOthers.substr(other, otherEnd - other)), std::string::npos);
  EXPECT_EQ(Count(list, "<bookmark "), 2);
  EXPECT_NE(list.find("added=\"2024-02-02T00:00:00.000000Z\" modified=\"" + kNoonStamp + "\" visited=\"" +
                      kNoonStamp + "\""),
            std::string::npos);
  EXPECT_NE(list.find("name=\"writer\""), std::string::npos);
  EXPECT_NE(list.find("<bookmark:application name=\"ruvo\""), std::string::npos);
  EXPECT_EQ(Count(list, "</bookmark:applications>"), 2);

  // A second use counts up instead of adding the program again.
  std::string again = MergedRecentList(list, "/home/u/a b&c.txt", kNoon + 60).value();
  EXPECT_EQ(Count(again, "name=\"ruvo\""), 1);
  EXPECT_NE(again.find("modified=\"2025-12-20T12:01:00.000000Z\" count=\"2\"/>"), std::string::npos);
  EXPECT_EQ(Count(again, "<bookmark "), 2);

  // A file nobody listed yet goes at the end.
  std::string more = MergedRecentList(again, "/home/u/new.txt", kNoon).value();
  EXPECT_EQ(Count(more, "<bookmark "), 3);
  EXPECT_LT(more.find("/home/u/a%20b"), more.find("/home/u/new.txt"));
}

TEST(DesktopRecentMerge, EntriesWithoutApplicationsOrEmptyGetThem) {
  const std::string head =
      "<xbel version=\"1.0\" xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\" "
      "xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
  for (const std::string& entry : {std::string("<bookmark href=\"file:///t/x\"/>"),
                                   std::string("<bookmark href=\"file:///t/x\"></bookmark>"),
                                   std::string("<bookmark href=\"file:///t/x\"><info></info></bookmark>")}) {
    std::string list = MergedRecentList(head + entry + "\n</xbel>\n", "/t/x", kNoon).value();
    EXPECT_EQ(Count(list, "<bookmark "), 1) << entry;
    EXPECT_EQ(Count(list, "name=\"ruvo\""), 1) << entry;
    EXPECT_EQ(Count(list, "</bookmark>"), 1) << entry;
    EXPECT_NE(list.find("modified=\"" + kNoonStamp + "\" visited=\"" + kNoonStamp + "\">"), std::string::npos)
        << entry;
  }
  // A list without the name spaces gets them declared.
  std::string bare = MergedRecentList("<xbel version=\"1.0\">\n</xbel>\n", "/t/x", kNoon).value();
  EXPECT_NE(bare.find("xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\""),
            std::string::npos);
  EXPECT_NE(bare.find("xmlns:mime="), std::string::npos);
}

TEST(DesktopRecentMerge, ADamagedListIsNotRewritten) {
  for (const char* text : {"<xbel version=\"1.0\">\n<bookmark href=\"file:///a\">", "not a list",
                           "<xbel version=\"1.0\"/>", "<xbel><bookmark href=\"file:///a\"></xbel>"}) {
    EXPECT_FALSE(MergedRecentList(text, "/t/x", kNoon).has_value()) << text;
  }
}

class DesktopRecentFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/ruvo-xbel-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string folder_;
};

TEST_F(DesktopRecentFile, MakesTheFoldersAndKeepsTheListPrivateOrAsItWas) {
  std::string list = folder_ + "/data/deeper/recently-used.xbel";
  ASSERT_TRUE(AddToRecentList(list, "/t/x", kNoon));
  struct stat info{};
  ASSERT_EQ(stat(list.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(chmod(list.c_str(), 0640), 0);
  ASSERT_TRUE(AddToRecentList(list, "/t/y", kNoon));
  ASSERT_EQ(stat(list.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(Count(Read(list), "<bookmark "), 2);
  // Only the list is left in the folder: no temporary file stays behind.
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder_ + "/data/deeper")) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

TEST_F(DesktopRecentFile, ADamagedListIsLeftAsItIs) {
  std::string list = folder_ + "/recently-used.xbel";
  std::ofstream(list, std::ios::binary) << "<xbel version=\"1.0\">\n<bookmark";
  EXPECT_FALSE(AddToRecentList(list, "/t/x", kNoon));
  EXPECT_EQ(Read(list), "<xbel version=\"1.0\">\n<bookmark");
}

TEST_F(DesktopRecentFile, EditorsWritingAtOnceLoseNoEntry) {
  std::string list = folder_ + "/recently-used.xbel";
  constexpr int kWriters = 6;
  constexpr int kFilesEach = 5;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      bool all = true;
      for (int f = 0; f < kFilesEach; ++f) {
        all = AddToRecentList(list, "/t/" + std::to_string(w) + "-" + std::to_string(f), kNoon) && all;
      }
      _exit(all ? 0 : 1);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::string text = Read(list);
  EXPECT_EQ(Count(text, "<bookmark "), kWriters * kFilesEach);
  for (int w = 0; w < kWriters; ++w) {
    EXPECT_NE(text.find("file:///t/" + std::to_string(w) + "-4\""), std::string::npos);
  }
}

TEST(DesktopRecentPath, FollowsTheDataHomeOrTheHome) {
  std::string data = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("XDG_DATA_HOME", "/d/data", 1);
  EXPECT_EQ(DesktopRecentListPath(), "/d/data/recently-used.xbel");
  setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored, as the desktop does
  setenv("HOME", "/h", 1);
  EXPECT_EQ(DesktopRecentListPath(), "/h/.local/share/recently-used.xbel");
  data.empty() ? unsetenv("XDG_DATA_HOME") : setenv("XDG_DATA_HOME", data.c_str(), 1);
  home.empty() ? unsetenv("HOME") : setenv("HOME", home.c_str(), 1);
}

class DesktopRecentProgram : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    setenv("XDG_DATA_HOME", (folder_ + "/data").c_str(), 1);
    SetHeadlessSharesRecentFiles(true);
  }
  void TearDown() override {
    SetHeadlessSharesRecentFiles(false);
    unsetenv("XDG_DATA_HOME");
    ProgramTest::TearDown();
  }
};

TEST_F(DesktopRecentProgram, OpeningAndSavingListTheFiles) {
  std::string a = WriteFile("a.txt", "x");
  Scenario& s = Start(a);  // opened from the command line
  std::string b = WriteFile("b.txt", "y");
  QueueFileAnswer(b);
  s.Send(mainWindow, WM_COMMAND, IDM_FILE_OPEN);
  std::string c = Path("c.txt");
  QueueFileAnswer(c);
  s.Send(mainWindow, WM_COMMAND, IDM_FILE_SAVE_AS);
  std::string list = ReadFile(folder_ + "/data/recently-used.xbel");
  for (const std::string& path : {a, b, c}) {
    EXPECT_EQ(Count(list, "href=\"" + FileUriOf(path) + "\""), 1) << path;
  }
  EXPECT_EQ(Count(list, "name=\"ruvo\""), 3);
}

}  // namespace
