/*
 * Gives each test its own registry store in a temporary folder and puts the global settings back
 * to their starting values. Setup redirects the store before the test touches it; teardown resets
 * the record, ends the redirection and then deletes the folder. The helpers write and read raw
 * values under one key of the current user, so tests can also store values of an unexpected type
 * or size.
 */
#include "tests/settings/registry_fixture.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "view/view_state.h"

const char kSettingsKeyPath[] = "SOFTWARE\\velmor\\ruvo";

namespace {
// Taken before any test runs: the record is constant-initialised.
const Settings kStartSettings = settings;
}  // namespace

Settings DefaultSettings() { return kStartSettings; }

void ResetSettingsToDefaults() {
  // The button array is on the heap and owned by the record, so it is freed before the assignment
  // overwrites its pointer.
  std::free(settings.toolButtons);
  settings = kStartSettings;
  viewState.viewFont = nullptr;
}

void RegistrySettingsTest::SetUp() {
  char pattern[] = "/tmp/ruvo-settings-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  folder_ = pattern;
  storePath_ = folder_ + "/registry";
  SetRegistryStorePath(storePath_.c_str());
  TakeRegistryStoreReport();
  ResetSettingsToDefaults();
}

void RegistrySettingsTest::TearDown() {
  ResetSettingsToDefaults();
  SetRegistryStorePath(nullptr);
  std::filesystem::remove_all(folder_);
}

void RegistrySettingsTest::StoreValue(const char* name, DWORD type, const std::vector<BYTE>& bytes) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(key, name, 0, type, bytes.data(), static_cast<DWORD>(bytes.size())),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

void RegistrySettingsTest::StoreDword(const char* name, DWORD value) {
  std::vector<BYTE> bytes(4);
  std::memcpy(bytes.data(), &value, 4);
  StoreValue(name, REG_DWORD, bytes);
}

bool RegistrySettingsTest::ReadValue(const char* name, DWORD* type, std::vector<BYTE>* bytes) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  DWORD size = 0;
  // The first query passes no buffer and learns just the size; the second fetches the bytes. The
  // key is closed whether or not the value was found.
  bool found = RegQueryValueExA(key, name, nullptr, type, nullptr, &size) == ERROR_SUCCESS;
  if (found) {
    bytes->assign(size, 0);
    found = RegQueryValueExA(key, name, nullptr, type, bytes->data(), &size) == ERROR_SUCCESS;
  }
  RegCloseKey(key);
  return found;
}
