// A private registry store and the settings record back at its defaults for
// every test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32.h"
#include "settings/settings.h"

extern const char kSettingsKeyPath[];

class RegistrySettingsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes one value of the settings key as given, whatever its type and size.
  void StoreValue(const char* name, DWORD type, const std::vector<BYTE>& bytes);
  void StoreDword(const char* name, DWORD value);
  // The stored value's type and bytes; false when it is missing.
  bool ReadValue(const char* name, DWORD* type, std::vector<BYTE>* bytes);

  std::string folder_;
  std::string storePath_;
};

// The record as the program starts with it.
Settings DefaultSettings();
void ResetSettingsToDefaults();
