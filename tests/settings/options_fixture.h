// The program with its Options sheet open, and what a user does in it.
#pragma once

#include <memory>
#include <string>

#include "settings/options_sheet.h"
#include "tests/app/program_fixture.h"

class OptionsTest : public ProgramTest {
 protected:
  // Chooses Tools > Options; the sheet stays open in its modal loop.
  HWND OpenSheet() {
    call_ = scenario_->Start(mainWindow, WM_COMMAND, IDM_TOOLS_OPTIONS);
    EXPECT_TRUE(scenario_->InModalLoop());
    sheet_ = scenario_->FindWindowOfClass("#32770");
    return sheet_;
  }
  HWND Page() {
    HWND page = nullptr;
    scenario_->Run([&] { page = reinterpret_cast<HWND>(SendMessageA(sheet_, PSM_GETCURRENTPAGEHWND, 0, 0)); });
    return page;
  }
  HWND Item(int id) { return GetDlgItem(Page(), id); }
  // Clicks a button of the sheet (IDOK, IDCANCEL) or of the current page.
  void Click(int id, bool onSheet = false) {
    HWND button = GetDlgItem(onSheet ? sheet_ : Page(), id);
    ASSERT_NE(button, nullptr) << id;
    scenario_->Run([button] { SendMessageA(button, BM_CLICK, 0, 0); });
  }
  void Ok() {
    Click(IDOK, true);
    EXPECT_TRUE(call_->done);
  }
  void Cancel() {
    Click(IDCANCEL, true);
    EXPECT_TRUE(call_->done);
  }
  void SetText(int id, const char* text) {
    HWND edit = Item(id);
    scenario_->Run([edit, text] { SetWindowTextA(edit, text); });
  }
  std::string Text(HWND window) {
    char text[64] = "";
    scenario_->Run([&] { GetWindowTextA(window, text, sizeof text); });
    return text;
  }
  bool Checked(int id) { return IsDlgButtonChecked(Page(), id) == BST_CHECKED; }

  std::shared_ptr<PendingCall> call_;
  HWND sheet_ = nullptr;
};
