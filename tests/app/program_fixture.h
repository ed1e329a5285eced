// Starting the whole program on the headless backend with a private settings
// store and a folder for files, and putting the process-wide state back between
// scenarios (the program's globals outlive one run inside a test binary).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/shell.h"
#include "document/document.h"
#include "files/document_state.h"
#include "platform/headless/scenario.h"
#include "platform/headless/ui_script.h"
#include "platform/win32.h"
#include "resources/resource.h"
#include "search/search.h"
#include "tests/support/expect_cp932.h"
#include "settings/settings.h"
#include "view/view_state.h"


inline void ResetProgramState() {
  ResetSettings();
  ResetDocumentState();
  ClearUndoLog();
  FreeAllLines();
  viewState = ViewState{};
  ResetShellHandles();
  *SearchDialogSlot() = nullptr;
  ResetUiScript();
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/ruvo-program-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    storePath_ = folder_ + "/registry";
    ResetProgramState();
    SetRegistryStorePath(storePath_.c_str());
  }
  void TearDown() override {
    scenario_.reset();
    ResetProgramState();
    SetRegistryStorePath(nullptr);
    std::filesystem::remove_all(folder_);
  }

  Scenario& Start(const std::string& commandLine = "") {
    scenario_.reset();
    scenario_ = std::make_unique<Scenario>(commandLine);
    return *scenario_;
  }
  // Ends the running program as a user would, with the close box.
  void Close() {
    scenario_->CloseBox(mainWindow);
    ASSERT_TRUE(scenario_->Ended());
    scenario_.reset();
  }
  // The run ends without the main window closing (as if the process were killed).
  void Abandon() {
    scenario_.reset();
    ResetProgramState();
  }

  std::string Path(const std::string& name) const { return folder_ + "/" + name; }
  std::string WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream out(Path(name), std::ios::binary);
    out << bytes;
    return Path(name);
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string Caption() const { return scenario_->Caption(mainWindow); }
  static std::string UntitledCaption() { return Cp932("無題 - かのり"); }
  static std::string CaptionOf(const std::string& name, const std::string& marks = "") {
    return name + Cp932(marks) + " - " + Cp932("かのり");
  }

  std::string folder_;
  std::string storePath_;
  std::unique_ptr<Scenario> scenario_;
};
