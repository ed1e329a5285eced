// The recent files list in its registry subkey and the sub-menu built from it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/backend_ui.h"
#include "platform/core/ipc_lock.h"
#include "platform/win32.h"
#include "resources/resource.h"
#include "files/recent_files.h"

namespace {

// "なし" in CP932.
const char kNone[] = "\x82\xC8\x82\xB5";

class RecentList : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/ruvo-recent-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    SetRegistryStorePath((folder_ + "/registry").c_str());
    menu_ = CreatePopupMenu();
    AppendMenuA(menu_, MF_STRING, IDM_FILE_MRU_FIRST, kNone);
  }
  void TearDown() override {
    DestroyMenu(menu_);
    SetRegistryStorePath(nullptr);
    std::filesystem::remove_all(folder_);
  }

  // The sub-menu as the user would see it after it was rebuilt.
  std::vector<MenuItemView> Shown() {
    BuildRecentFilesMenu(menu_);
    return MenuItems(menu_);
  }
  // The paths the sub-menu lists, newest first (empty when it shows "なし").
  std::vector<std::string> Listed() {
    std::vector<std::string> paths;
    for (const MenuItemView& item : Shown()) {
      if (item.text.size() > 3 && item.text[2] == '\t') paths.push_back(item.text.substr(3));
    }
    return paths;
  }
  static void Store(int position, DWORD type, const std::string& bytes) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, RECENT_FILES_KEY, 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    char name[] = "file 0";
    name[5] = static_cast<char>('0' + position);
    RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                   static_cast<DWORD>(bytes.size()));
    RegCloseKey(key);
  }
  static std::string Stored(int position) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, RECENT_FILES_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS) return "<no key>";
    char name[] = "file 0";
    name[5] = static_cast<char>('0' + position);
    char data[400] = {};
    DWORD size = sizeof data;
    LSTATUS status = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? std::string(data, size) : "<missing>";
  }

  std::string folder_;
  HMENU menu_ = nullptr;
};

TEST_F(RecentList, WithoutAKeyTheMenuHoldsOneGreyedNone) {
  std::vector<MenuItemView> items = Shown();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].id, static_cast<UINT>(IDM_FILE_MRU_FIRST));
  EXPECT_EQ(items[0].text, kNone);
  EXPECT_TRUE(items[0].flags & MF_GRAYED);
  EXPECT_EQ(RemoveRecentFile(0), 0);
}

TEST_F(RecentList, NewestFirstWithNumberedMnemonicsAndCommands) {
  for (const char* path : {"/d/P", "/d/Q", "/d/R"}) ASSERT_EQ(AddRecentFile(path), 1);
  std::vector<MenuItemView> items = Shown();
  ASSERT_EQ(items.size(), 3u);
  const char* texts[] = {"&1\t/d/R", "&2\t/d/Q", "&3\t/d/P"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(items[i].text, texts[i]);
    EXPECT_EQ(items[i].id, static_cast<UINT>(IDM_FILE_MRU_FIRST + i));
    EXPECT_FALSE(items[i].flags & MF_GRAYED);
  }
  // Every position exists once written, the empty ones as one NUL.
  EXPECT_EQ(Stored(3), std::string(1, '\0'));
  EXPECT_EQ(Stored(0), std::string("/d/R\0", 5));

  AddRecentFile("/d/Q");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"/d/Q", "/d/R", "/d/P"}));
}

TEST_F(RecentList, ASixthFileDropsTheOldest) {
  for (const char* path : {"/1", "/2", "/3", "/4", "/5", "/6"}) AddRecentFile(path);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"/6", "/5", "/4", "/3", "/2"}));
}

TEST_F(RecentList, ANameDifferingInAsciiCaseMovesUpWrittenAsNowGiven) {
  for (const char* path : {"/d/Read.TXT", "/d/b", "/d/c"}) AddRecentFile(path);
  AddRecentFile("/d/read.txt");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"/d/read.txt", "/d/c", "/d/b"}));
}

TEST(RecentNames, FoldOnlySingleByteLetters) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"/A/File.Txt", "/a/file.txt", true},
      {"/d/\x83\x41", "/d/\x83\x61", false},  // ア and ヂ: the trail bytes are 'A' and 'a'
      {"/d/\x83\x41.TXT", "/d/\x83\x41.txt", true},
      {"/d/x", "/d/xy", false},
      {"", "", true},
  };
  for (const Case& c : cases) EXPECT_EQ(SameRecentName(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST_F(RecentList, KatakanaNamesWhoseTrailBytesDifferInCaseStayApart) {
  AddRecentFile("/d/\x83\x41");
  AddRecentFile("/d/\x83\x61");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"/d/\x83\x61", "/d/\x83\x41"}));
}

TEST_F(RecentList, RemovingAPositionMovesTheLaterEntriesUp) {
  for (const char* path : {"/1", "/2", "/3", "/4", "/5"}) AddRecentFile(path);
  ASSERT_EQ(RemoveRecentFile(2), 1);  // "/3"
  EXPECT_EQ(Listed(), (std::vector<std::string>{"/5", "/4", "/2", "/1"}));
  EXPECT_EQ(Stored(4), std::string(1, '\0'));
}

TEST_F(RecentList, AnEmptyFirstPositionShowsNoneEvenWithLaterEntries) {
  Store(0, REG_SZ, std::string(1, '\0'));
  Store(1, REG_SZ, std::string("/later\0", 7));
  std::vector<MenuItemView> items = Shown();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].text, kNone);
  EXPECT_TRUE(items[0].flags & MF_GRAYED);
}

TEST_F(RecentList, ValuesThatAreNoPathReadAsEmptyEntries) {
  struct Case {
    const char* what;
    DWORD type;
    std::string bytes;
  } cases[] = {
      {"longer than a path", REG_SZ, std::string(300, 'x') + '\0'},
      {"no NUL in 260 bytes", REG_SZ, std::string(260, 'y')},
      {"not text", REG_BINARY, std::string("/bin\0", 5)},
      {"a number", REG_DWORD, std::string("\x01\x00\x00\x00", 4)},
  };
  for (const Case& c : cases) {
    Store(0, REG_SZ, std::string("/first\0", 7));
    Store(1, c.type, c.bytes);
    Store(2, REG_SZ, std::string("/third\0", 7));
    // The menu stops at the first empty entry.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"/first"})) << c.what;
    // Adding keeps the bad position as an empty one and never copies past a buffer.
    AddRecentFile("/new");
    EXPECT_EQ(Stored(2), std::string(1, '\0')) << c.what;
    EXPECT_EQ(Stored(3), std::string("/third\0", 7)) << c.what;
  }
}

TEST_F(RecentList, APathTooLongToStoreLeavesTheListAsItWas) {
  AddRecentFile("/kept");
  EXPECT_EQ(AddRecentFile(std::string(260, 'z').c_str()), 0);
  std::string longest = "/" + std::string(258, 'w');  // 259 bytes: the longest path
  EXPECT_EQ(AddRecentFile(longest.c_str()), 1);
  std::vector<MenuItemView> items = Shown();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].text, "&1\t" + longest);
  EXPECT_EQ(items[1].text, "&2\t/kept");
}

// Two editors adding at the same time: the list stays as if they had taken
// turns. Writes that interleaved would show as one name at two positions, or
// as an editor's newer entry lost while an older one is listed.
TEST_F(RecentList, TwoEditorsAddingAtOnceKeepAConsistentList) {
  constexpr int kAdds = 60;
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  pid_t children[2];
  for (int who = 0; who < 2; ++who) {
    children[who] = fork();
    ASSERT_GE(children[who], 0);
    if (children[who] == 0) {
      char go;
      close(pipeFds[1]);
      if (read(pipeFds[0], &go, 1) != 0) _exit(4);  // both start when the pipe closes
      for (int n = 0; n < kAdds; ++n) {
        AddRecentFile(("/" + std::string(1, "ab"[who]) + std::to_string(n)).c_str());
        // One snapshot: the editors read the list under the lock they write it under.
        ScopedUserLock lock("recent-files");
        std::vector<std::string> seen;
        for (int i = 0; i < RECENT_FILE_COUNT; ++i) {
          std::string entry = Stored(i);
          entry.resize(std::strlen(entry.c_str()));
          if (entry.empty()) continue;
          for (const std::string& earlier : seen) {
            if (earlier == entry) _exit(3);
          }
          seen.push_back(entry);
        }
      }
      _exit(0);
    }
  }
  close(pipeFds[0]);
  close(pipeFds[1]);
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  std::vector<std::string> listed = Listed();
  ASSERT_EQ(listed.size(), 5u);
  for (char who : {'a', 'b'}) {
    int newest = kAdds;  // each editor's entries run newest first, without gaps
    for (const std::string& path : listed) {
      if (path[1] != who) continue;
      int n = std::stoi(path.substr(2));
      EXPECT_EQ(n, newest - 1) << path;
      newest = n;
    }
  }
}

}  // namespace
