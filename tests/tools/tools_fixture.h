// The whole program started with a tools file beside a program path of the
// test's own folder.
#pragma once

#include <string>
#include <vector>

#include "platform/core/backend_ui.h"
#include "tests/app/program_fixture.h"
#include "tools/tool_config.h"

class ToolsTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    program_ = Path("ruvo");
    SetModuleFileNameOverride(program_.c_str());
  }
  void TearDown() override {
    ProgramTest::TearDown();
    SetModuleFileNameOverride(nullptr);
  }

  void WriteTools(const std::string& text) { WriteFile("ruvo.ini", text); }

  // The items of pop-up `index` of the menu bar: "---" for a separator, else
  // the command id, a blank and the text.
  static std::vector<std::string> Popup(int index) {
    std::vector<std::string> shown;
    for (const MenuItemView& item : MenuItems(GetSubMenu(GetMenu(mainWindow), index))) {
      shown.push_back(item.flags & MF_SEPARATOR ? "---" : std::to_string(item.id) + " " + item.text);
    }
    return shown;
  }
  // The entries the tools added after the program's own.
  static std::vector<ACCEL> ToolShortcuts() {
    int count = CopyAcceleratorTableA(accelTable, nullptr, 0);
    std::vector<ACCEL> entries(static_cast<size_t>(count));
    CopyAcceleratorTableA(accelTable, entries.data(), count);
    int own = CopyAcceleratorTableA(LoadAcceleratorsA(appInstance, MAKEINTRESOURCEA(IDR_ACCEL)), nullptr, 0);
    return std::vector<ACCEL>(entries.begin() + own, entries.end());
  }

  std::string program_;
};

inline bool operator==(const ACCEL& a, const ACCEL& b) {
  return a.fVirt == b.fVirt && a.key == b.key && a.cmd == b.cmd;
}
