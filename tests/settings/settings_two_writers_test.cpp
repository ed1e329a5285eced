// Two editors ending at the same moment each write their whole record into
// the one store.
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/settings/registry_fixture.h"

namespace {

using SettingsTwoWriters = RegistrySettingsTest;

// In a child process: writes its own record and a value only it has, many times.
[[noreturn]] void WriteRepeatedly(const std::string& storePath, int tabCount, const char* ownValue) {
  SetRegistryStorePath(storePath.c_str());
  settings.tabCount = tabCount;
  settings.markColor = static_cast<COLORREF>(tabCount);
  bool ok = true;
  for (int i = 0; i < 40 && ok; i++) {
    ok = SaveSettings() == 1;
    HKEY key = nullptr;
    ok = ok && RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKeyPath, 0, KEY_WRITE, &key) == ERROR_SUCCESS;
    DWORD round = static_cast<DWORD>(i);
    ok = ok && RegSetValueExA(key, ownValue, 0, REG_DWORD, reinterpret_cast<BYTE*>(&round), 4) ==
                   ERROR_SUCCESS;
    if (key != nullptr) RegCloseKey(key);
  }
  _exit(ok ? 0 : 1);
}

TEST_F(SettingsTwoWriters, StoreStaysWholeAndKeepsEachWritersOwnValues) {
  pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) WriteRepeatedly(storePath_, 3, "first only");
  pid_t second = fork();
  ASSERT_GE(second, 0);
  if (second == 0) WriteRepeatedly(storePath_, 5, "second only");
  for (pid_t child : {first, second}) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  EXPECT_EQ(TakeRegistryStoreReport(), nullptr);
  ASSERT_EQ(LoadSettings(), 1);
  EXPECT_TRUE(settings.tabCount == 3 || settings.tabCount == 5) << settings.tabCount;
  // Values are written one by one, so each is one writer's, not always the same one's.
  EXPECT_TRUE(settings.markColor == 3 || settings.markColor == 5) << settings.markColor;
  DWORD type = 0;
  std::vector<BYTE> bytes;
  EXPECT_TRUE(ReadValue("first only", &type, &bytes));
  EXPECT_TRUE(ReadValue("second only", &type, &bytes));
}

}  // namespace
