/*
 * Checks how the registry store behaves as a file: what happens when it is damaged, unreadable or
 * replaced, and how several processes share it. The tests put a file in place, go through the
 * registry calls, then look at the folder and at the pending report. A bad store should read as
 * missing, be renamed to a registry.damaged- copy and be reported once. The store path and the
 * report are state of the whole process, so the fixture resets both around each test. Forked
 * children stand in for other editors and pass their result back as an exit code.
 */
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/cp932_convert.h"
#include "platform/core/registry_format.h"
#include "platform/win32_registry.h"
#include "sys_test_folder.h"

namespace {

const char kKey[] = "SOFTWARE\\velmor\\ruvo";
// The damage cases below cut this text at fixed byte offsets, so a change in its length moves
// them. The first line takes 31 bytes and the second 23, so the third starts at offset 54 and its
// word dword at 68.
const char kGoodStore[] =
    "ruvo registry store, version 1\n"
    "[SOFTWARE\\velmor\\ruvo]\n"
    "\"tab count\" = dword:00000008\n"
    "end of store\n";

class RegistryStore : public ::testing::Test {
 protected:
  void SetUp() override {
    // Taking the report also clears it, so one left by an earlier test cannot pass for this test's
    // own.
    TakeRegistryStoreReport();
    SetRegistryStorePath(store().c_str());
  }
  void TearDown() override {
    // Done while the folder still exists: the fixture's members are destroyed after TearDown.
    SetRegistryStorePath(nullptr);
    TakeRegistryStoreReport();
  }

  std::string store() const { return folder / "registry"; }

  std::vector<std::string> DamagedCopies() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
      std::string name = entry.path().filename().string();
      // A match at position 0 is a prefix test. The rest of the name varies, so callers take it
      // from the list.
      if (name.rfind("registry.damaged-", 0) == 0) names.push_back(name);
    }
    return names;
  }

  // Returns the status of the first step that fails. A missing key and a missing value both show
  // as ERROR_FILE_NOT_FOUND, so callers cannot tell them apart.
  LSTATUS ReadTabCount(DWORD* value) {
    HKEY key = nullptr;
    LSTATUS status = RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key);
    if (status != ERROR_SUCCESS) return status;
    DWORD size = 4;
    status = RegQueryValueExA(key, "tab count", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    return status;
  }

  // Creates the key when it is absent, so it also works on a store that has just been moved aside.
  LSTATUS WriteDword(const char* name, DWORD value) {
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                                     nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS) return status;
    status = RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4);
    RegCloseKey(key);
    return status;
  }

  TestFolder folder;
};

TEST_F(RegistryStore, BadStoresReadAsMissingAreKeptAsideAndReportedOnce) {
  struct Case {
    const char* what;
    std::string content;
    const char* reportSays;  // UTF-8, before conversion
  } cases[] = {
      {"damaged line", std::string(kGoodStore).replace(68, 5, "?????"), "3 行目が壊れて"},
      {"cut short", std::string(kGoodStore).substr(0, 70), "途中で切れて"},
      {"empty", "", "途中で切れて"},
      {"another format", "[HKEY_CURRENT_USER]\n\"a\"=1\n", "形式ではない"},
      {"newer version", "ruvo registry store, version 2\nend of store\n", "形式ではない"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Copies from the previous case go first, so the single copy expected below belongs to this
    // one. The list is complete before the first removal, so no folder is changed while it is
    // being walked.
    for (const std::string& old : DamagedCopies()) std::filesystem::remove(folder / old);
    folder.Write("registry", c.content);
    // Setting the path again makes the store start over with the new content.
    SetRegistryStorePath(store().c_str());

    DWORD tab = 4;
    EXPECT_EQ(ReadTabCount(&tab), ERROR_FILE_NOT_FOUND);
    std::vector<std::string> copies = DamagedCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(folder.Read(copies[0]), c.content);  // kept byte for byte

    const char* report = TakeRegistryStoreReport();
    ASSERT_NE(report, nullptr);
    std::string utf8;
    // The report is in CP932 while the expected phrases are UTF-8, so it is converted before the
    // search.
    ASSERT_TRUE(Cp932ToUtf8(report, &utf8));
    EXPECT_NE(utf8.find(c.reportSays), std::string::npos) << utf8;
    EXPECT_NE(utf8.find(copies[0]), std::string::npos) << utf8;
    // The report is handed out once; a second call finds nothing.
    EXPECT_EQ(TakeRegistryStoreReport(), nullptr);

    // Writes start a fresh store; the damaged copy stays as it was.
    ASSERT_EQ(WriteDword("tab count", 6), ERROR_SUCCESS);
    ASSERT_EQ(ReadTabCount(&tab), ERROR_SUCCESS);
    EXPECT_EQ(tab, 6u);
    EXPECT_EQ(DamagedCopies().size(), 1u);
    EXPECT_EQ(TakeRegistryStoreReport(), nullptr);
  }
}

TEST_F(RegistryStore, DamageFoundByAWriteIsKeptAsideToo) {
  folder.Write("registry", "garbage\n");
  // No read comes first, so the write itself has to load the old store and find the damage before
  // it saves.
  ASSERT_EQ(WriteDword("show TAB", 0), ERROR_SUCCESS);
  ASSERT_EQ(DamagedCopies().size(), 1u);
  EXPECT_NE(TakeRegistryStoreReport(), nullptr);
}

// Permissions do not bind root: as root, the body runs in a child process as an
// ordinary user that owns the test folder.
void AsOrdinaryUser(const std::string& folder, const std::function<void()>& body) {
  if (geteuid() != 0) {
    body();
    return;
  }
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const uid_t nobody = 65534;
    // The order matters. Only root may give the folder away, and the group must change before the
    // user, because after setuid the process may no longer change its group.
    if (chown(folder.c_str(), nobody, nobody) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0) _exit(3);
    body();
    // Failures noted in the child's memory never reach the parent, so they travel as the exit
    // code. Leaving through _exit keeps the child from running the remaining tests and the
    // parent's exit handlers a second time.
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // False when a signal killed the child, so a crash is not mistaken for a result.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the checks failed in the child";
}

TEST_F(RegistryStore, UnreadableStoreIsKeptAsideAndReported) {
  AsOrdinaryUser(folder.path(), [&] {
    // Written inside the body so that the file belongs to the user who then changes its mode.
    folder.Write("registry", kGoodStore);
    // Mode 0 stops the file from being opened, but renaming it needs write permission only on the
    // folder, so it can still be moved aside.
    chmod(store().c_str(), 0);
    DWORD tab = 0;
    EXPECT_EQ(ReadTabCount(&tab), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(DamagedCopies().size(), 1u);
    const char* report = TakeRegistryStoreReport();
    ASSERT_NE(report, nullptr);
    std::string utf8;
    ASSERT_TRUE(Cp932ToUtf8(report, &utf8));
    EXPECT_NE(utf8.find("読めませんでした"), std::string::npos) << utf8;
  });
}

TEST_F(RegistryStore, StoreThatCannotBeMovedAsideIsLeftAloneAndNotWritten) {
  AsOrdinaryUser(folder.path(), [&] {
    folder.Write("registry", "garbage\n");
    // Without write permission the folder still lets the store be read, but nothing in it can be
    // renamed or created.
    chmod(folder.path().c_str(), 0500);
    DWORD tab = 0;
    EXPECT_EQ(ReadTabCount(&tab), ERROR_FILE_NOT_FOUND);
    // Has to fail: a new store written here would destroy the only copy of the old content.
    EXPECT_NE(WriteDword("tab count", 5), ERROR_SUCCESS);
    EXPECT_NE(TakeRegistryStoreReport(), nullptr);
    chmod(folder.path().c_str(), 0700);
    EXPECT_EQ(folder.Read("registry"), "garbage\n");
    EXPECT_TRUE(DamagedCopies().empty());
  });
}

TEST_F(RegistryStore, SeesWhatAnotherEditorWrote) {
  DWORD tab = 0;
  ASSERT_EQ(WriteDword("tab count", 3), ERROR_SUCCESS);
  // This read has seen the value 3, so the 8 below shows that the replaced file was loaded again.
  ASSERT_EQ(ReadTabCount(&tab), ERROR_SUCCESS);
  // Another editor replaces the file behind this one's back.
  folder.Write("registry.new", kGoodStore);
  std::filesystem::rename(folder / "registry.new", store());
  ASSERT_EQ(ReadTabCount(&tab), ERROR_SUCCESS);
  EXPECT_EQ(tab, 8u);
}

TEST_F(RegistryStore, TwoProcessesWritingAtOnceKeepEveryCompleteValue) {
  constexpr int kRounds = 60;
  // Runs only in a child and ends it through _exit on every path: 1 when the key cannot be
  // created, 2 when a write fails, 0 when all 120 writes succeed.
  auto writer = [&](int id) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr)) _exit(1);
    for (int i = 0; i < kRounds; ++i) {
      // A shared value each writes whole (its id in every byte), and values of its own.
      std::string shared(40, static_cast<char>('A' + id));
      std::string own = "own " + std::to_string(id) + " " + std::to_string(i);
      DWORD value = static_cast<DWORD>(i);
      if (RegSetValueExA(key, "shared", 0, REG_BINARY, reinterpret_cast<const BYTE*>(shared.data()), 40) ||
          RegSetValueExA(key, own.c_str(), 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4)) {
        _exit(2);
      }
    }
    RegCloseKey(key);
    _exit(0);
  };
  pid_t children[2];
  for (int id = 0; id < 2; ++id) {
    children[id] = fork();
    ASSERT_GE(children[id], 0);
    // Never returns, so the first child does not go on to fork a second one.
    if (children[id] == 0) writer(id);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }

  RegistryTree tree;
  // Parses the file itself, apart from the registry calls, to show that the last write left a
  // well-formed store.
  ASSERT_EQ(ParseRegistryStore(folder.Read("registry"), &tree).error, RegistryParseError::None);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  char shared[40];
  DWORD size = sizeof shared;
  ASSERT_EQ(RegQueryValueExA(key, "shared", nullptr, nullptr, reinterpret_cast<BYTE*>(shared), &size),
            ERROR_SUCCESS);
  ASSERT_EQ(size, 40u);
  // Either writer may have been last, but 40 equal bytes show that the value came from one of them
  // whole.
  EXPECT_TRUE(std::string(shared, 40) == std::string(40, 'A') || std::string(shared, 40) == std::string(40, 'B'));
  for (int id = 0; id < 2; ++id) {
    for (int i = 0; i < kRounds; ++i) {
      std::string own = "own " + std::to_string(id) + " " + std::to_string(i);
      // 99 lies outside the written range 0 to 59, so a query that left the variable untouched
      // would be noticed.
      DWORD value = 99;
      size = 4;
      ASSERT_EQ(RegQueryValueExA(key, own.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
                ERROR_SUCCESS)
          << own;
      EXPECT_EQ(value, static_cast<DWORD>(i));
    }
  }
  RegCloseKey(key);
  // A copy here would mean that one process took the other's unfinished store for damage.
  EXPECT_TRUE(DamagedCopies().empty());
}

TEST(RegistryFormat, SerializedTreesParseBackTheSame) {
  RegistryTree tree;
  tree.keys["software"] = RegistryKey{"SOFTWARE", {}};
  // The values are the awkward ones: an empty name, a NUL inside the data, text without a closing
  // NUL, no data, a name with a trail byte that equals 'A'. They are compared by index below, so
  // their order must survive as well.
  tree.keys["software\\x"] = RegistryKey{
      "SOFTWARE\\x",
      {{"", 1, std::string("a\0b\0", 4)}, {"n", 2, std::string("%x\0", 3)}, {"raw", 1, "no nul"},
       {"b", 3, ""}, {"t7", 7, std::string("\x01\xFF", 2)}, {"\x83\x41", 4, std::string("\x01\x02\x03\x04", 4)}}};
  std::string text = SerializeRegistryStore(tree);
  RegistryTree back;
  ASSERT_EQ(ParseRegistryStore(text, &back).error, RegistryParseError::None) << text;
  ASSERT_EQ(back.keys.size(), 2u);
  const auto& values = back.keys["software\\x"].values;
  const auto& expected = tree.keys["software\\x"].values;
  ASSERT_EQ(values.size(), expected.size());
  for (size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(values[i].name, expected[i].name);
    EXPECT_EQ(values[i].type, expected[i].type);
    EXPECT_EQ(values[i].data, expected[i].data);
  }
}

}  // namespace

TEST_F(RegistryStore, AFifoInTheStoresPlaceIsUnreadableNotWaitedOn) {
  // Nothing ever writes the FIFO: a blocking open would never return.
  ASSERT_EQ(mkfifo(store().c_str(), 0600), 0);
  DWORD tab = 0;
  EXPECT_EQ(ReadTabCount(&tab), ERROR_FILE_NOT_FOUND);
  const char* report = TakeRegistryStoreReport();
  ASSERT_NE(report, nullptr);
  std::string utf8;
  ASSERT_TRUE(Cp932ToUtf8(report, &utf8));
  EXPECT_NE(utf8.find("読めませんでした"), std::string::npos) << utf8;
  // The write succeeds and reads back, so the FIFO no longer stands in the store's path.
  ASSERT_EQ(WriteDword("tab count", 7), ERROR_SUCCESS);
  ASSERT_EQ(ReadTabCount(&tab), ERROR_SUCCESS);
  EXPECT_EQ(tab, 7u);
}

TEST_F(RegistryStore, WhatKilledEditorsLeftIsRemovedAndWritesLeaveNothing) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(0);
  // Until it is waited for, an ended child still holds its process id. Only after this line does
  // the number belong to no process.
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  std::string dead = std::to_string(child);
  // A process that is sure to be running, so the temporary file that carries its number must stay.
  std::string live = std::to_string(getppid());  // the test runner
  for (const std::string& name : {"registry.tmp-" + dead + "-3", "registry.tmp-" + dead + "-99-1"}) {
    folder.Write(name, "half a store");
  }
  folder.Write("registry.tmp-" + live + "-8", "another editor's store in the making");
  folder.Write("registry", kGoodStore);
  DWORD tab = 0;
  ASSERT_EQ(ReadTabCount(&tab), ERROR_SUCCESS);
  for (int i = 0; i < 5; ++i) ASSERT_EQ(WriteDword("tab count", static_cast<DWORD>(i)), ERROR_SUCCESS);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  // Both files of the ended process are gone, and the five writes left none of their own. The lock
  // file stays beside the store.
  EXPECT_EQ(names, (std::vector<std::string>{"registry", "registry.lock", "registry.tmp-" + live + "-8"}));
}
