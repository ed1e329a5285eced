// The tool bar and the status bar in the whole program.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell.h"
#include "app/toolbar_statusbar.h"
#include "platform/headless/scenario.h"
#include "platform/headless/ui_script.h"
#include "platform/win32.h"
#include "resources/resource.h"
#include "tests/support/restart_entry.h"
#include "settings/settings.h"
#include "view/view_state.h"

namespace {

// Reads the bar button by button into a list of command ids that can be compared whole, separators
// showing as 0. The bar passed in must be the current window, since changing its look can replace
// it.
std::vector<int> Commands(Scenario& s, HWND bar) {
  std::vector<int> commands;
  s.Run([&] {
    int count = static_cast<int>(SendMessageA(bar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      TBBUTTON button{};
      SendMessageA(bar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
      commands.push_back(button.idCommand);
    }
  });
  return commands;
}

// The buffer starts empty, so a part without text compares equal to "". Part 255 is the text of
// the bar's simple mode, not one of its ordinary parts.
std::string PartText(Scenario& s, int part) {
  char text[256] = "";
  s.Run([&] { SendMessageA(statusBar, SB_GETTEXTA, part, reinterpret_cast<LPARAM>(text)); });
  return text;
}

// A 0 stands for a separator. Positions count from 0 and include separators, so Save is at 2 and
// Find, the last of the twelve, at 11.
const std::vector<int> kDefaultCommands = {IDM_FILE_NEW, IDM_FILE_OPEN, IDM_FILE_SAVE, 0, IDM_EDIT_CUT,
                                           IDM_EDIT_COPY, IDM_EDIT_PASTE, 0, IDM_EDIT_UNDO, IDM_EDIT_REDO,
                                           0, IDM_SEARCH_FIND};

TEST(ToolBarScenario, FirstRunShowsTheDefaultSetInEveryLook) {
  Scenario s;
  HWND bar = s.FindWindowOfClass(TOOLBARCLASSNAMEA);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar, toolBar);
  EXPECT_EQ(Commands(s, bar), kDefaultCommands);
  s.Send(mainWindow, WM_COMMAND, IDM_VIEW_TOOLBAR_LARGE);
  s.Send(mainWindow, WM_COMMAND, IDM_VIEW_TOOLBAR_SMALL);
  // Read through toolBar and not the earlier handle, because switching to large buttons and back
  // may have made a new window. The count below then shows that no old bar was left behind.
  EXPECT_EQ(Commands(s, toolBar), kDefaultCommands);
  EXPECT_EQ(s.WindowsOfClass(TOOLBARCLASSNAMEA).size(), 1u);
}

// The same command turns the texts on and off again; the tool tip style is expected to be the
// opposite of them at each step.
TEST(ToolBarScenario, TextsReplaceTheToolTips) {
  Scenario s;
  EXPECT_TRUE(GetWindowLongA(toolBar, GWL_STYLE) & TBSTYLE_TOOLTIPS);
  s.Send(mainWindow, WM_COMMAND, IDM_VIEW_TOOLBAR_TEXT);
  EXPECT_FALSE(GetWindowLongA(toolBar, GWL_STYLE) & TBSTYLE_TOOLTIPS);
  char text[64] = "";
  // This message takes a command id, unlike TB_GETBUTTON and TB_GETITEMRECT, which take a
  // position.
  s.Run([&] { SendMessageA(toolBar, TB_GETBUTTONTEXTA, IDM_FILE_SAVE, reinterpret_cast<LPARAM>(text)); });
  EXPECT_STREQ(text, "\x95\xDB\x91\xB6");  // 保存
  s.Send(mainWindow, WM_COMMAND, IDM_VIEW_TOOLBAR_TEXT);
  EXPECT_TRUE(GetWindowLongA(toolBar, GWL_STYLE) & TBSTYLE_TOOLTIPS);
}

TEST(ToolBarScenario, ToolTipNamesTheButton) {
  Scenario s;
  RECT r{};
  // Position 2 is Save in the default set, and the pointer then goes to the middle of its
  // rectangle.
  s.Run([&] { SendMessageA(toolBar, TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r)); });
  s.MouseMove(toolBar, (r.left + r.right) / 2, (r.top + r.bottom) / 2, 0);
  HWND tip = s.FindWindowOfClass(TOOLTIPS_CLASSA);
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(IsWindowVisible(tip));
  EXPECT_EQ(s.Caption(tip), "\x95\xDB\x91\xB6");  // 保存, string 52
}

TEST(ToolBarScenario, CustomizedLayoutSurvivesARestart) {
  {
    // The inner block destroys the first run before the second begins, as both use the same
    // program globals; carriedStore takes the saved registry from one to the other.
    Scenario s;
    // Customize: take Save (position 2) away, then add Replace at the end.
    auto call = s.Start(mainWindow, WM_COMMAND, IDM_VIEW_TOOLBAR_CUSTOMIZE);
    ASSERT_TRUE(s.InModalLoop());
    HWND dialog = GetParent(s.FindWindowOfClass("ruvo_ToolbarCustomizeList"));
    ASSERT_NE(dialog, nullptr);
    HWND current = GetDlgItem(dialog, 202);
    HWND available = GetDlgItem(dialog, 201);
    s.Run([&] {
      SendMessageA(current, WM_USER + 103, 2, 0);
      SendMessageA(dialog, WM_COMMAND, 204, 0);  // remove
    });
    // The offered list now holds a separator, then Save, Delete, Replace.
    char name[64] = "";
    // Positions count from 0, so 3 is Replace. Checking its name first makes a changed order of
    // the list fail here and not as a puzzling layout later.
    s.Run([&] { SendMessageA(available, WM_USER + 105, 3, reinterpret_cast<LPARAM>(name)); });
    EXPECT_STREQ(name, "\x92u\x8A\xB7");  // 置換
    s.Run([&] {
      SendMessageA(current, WM_USER + 103, 100, 0);  // past the end: append
      SendMessageA(available, WM_USER + 103, 3, 0);
      SendMessageA(dialog, WM_COMMAND, 203, 0);      // add
      SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);  // close
    });
    // Lets the customize command return now that its dialog is closed, which call->done then
    // confirms.
    s.RunUntilIdle();
    EXPECT_TRUE(call->done);
    std::vector<int> expected = kDefaultCommands;
    expected.erase(expected.begin() + 2);
    // Erasing Save leaves eleven entries, so end() - 1 is index 10 and Replace goes in just before
    // Find, making twelve again.
    expected.insert(expected.end() - 1, IDM_SEARCH_REPLACE);
    EXPECT_EQ(Commands(s, toolBar), expected);
    // The layout is written when the program exits, so the store is read after the window has
    // closed and the run has ended.
    s.CloseBox(mainWindow);
    ASSERT_TRUE(s.Ended());
    carriedStore = ReadFile(s.Home() + "/.config/ruvo/registry");
  }
  ASSERT_FALSE(carriedStore.empty());
  Scenario restarted("", &RestartEntry);
  std::vector<int> expected = kDefaultCommands;
  expected.erase(expected.begin() + 2);
  expected.insert(expected.end() - 1, IDM_SEARCH_REPLACE);
  EXPECT_EQ(Commands(restarted, toolBar), expected);
}

TEST(StatusBarScenario, ShowsLineColumnAndCharacterCode) {
  Scenario s;
  s.Type("ab");
  // Columns count from 1, so after two characters the caret is at column 3.
  EXPECT_EQ(PartText(s, 1), std::string(" 1\x8D\x73 3\x8C\x85"));  // " 1行 3桁"
  EXPECT_EQ(PartText(s, 2), "");                                 // end of the line
  s.PressKey(VK_HOME);
  EXPECT_EQ(PartText(s, 2), " 0x61");
  s.PressKey(VK_END);
  s.PressKey(VK_RETURN);
  s.PressKey(VK_RETURN);
  s.Type("\t\x81\x40");
  s.PressKey(VK_LEFT);
  EXPECT_EQ(PartText(s, 1), std::string(" 3\x8D\x73 5\x8C\x85"));
  EXPECT_EQ(PartText(s, 2), " 0x8140");
  s.PressKey(VK_HOME);
  EXPECT_EQ(PartText(s, 2), " 0x09");
  s.PressKey(VK_UP);
  s.PressKey(VK_UP);
  s.Type("\x82\xA0");
  s.PressKey(VK_LEFT);
  EXPECT_EQ(PartText(s, 2), " 0x82A0");
  EXPECT_EQ(PartText(s, 0), "\x83\x8C\x83\x66\x83\x42");  // レディ
}

TEST(StatusBarScenario, ResizeResetsTheParts) {
  Scenario s;
  // Spoils the first part's text, so that finding the ready text afterwards proves the resize
  // wrote it again.
  s.Run([&] { SendMessageA(statusBar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>("x")); });
  // The new width, 400, travels in the low word of the message, and the part edges are expected to
  // follow from it.
  s.Send(mainWindow, WM_SIZE, 0, MAKELPARAM(400, 300));
  int edges[3] = {};
  s.Run([&] { SendMessageA(statusBar, SB_GETPARTS, 3, reinterpret_cast<LPARAM>(edges)); });
  EXPECT_EQ(edges[0], 200);
  EXPECT_EQ(edges[1], 300);
  EXPECT_EQ(PartText(s, 0), "\x83\x8C\x83\x66\x83\x42");
}

TEST(StatusBarScenario, MenuHelpWhileAMenuIsOpen) {
  Scenario s;
  HMENU bar = GetMenu(mainWindow);
  // The low word is the item's id and lParam the menu that holds it, here the first pop-up of the
  // menu bar.
  s.Send(mainWindow, WM_MENUSELECT, MAKEWPARAM(IDM_FILE_SAVE, 0), reinterpret_cast<LPARAM>(GetSubMenu(bar, 0)));
  LRESULT simple = 0;
  s.Run([&] { simple = SendMessageA(statusBar, SB_ISSIMPLE, 0, 0); });
  EXPECT_TRUE(simple);
  // 作業中のファイルを保存します。
  EXPECT_EQ(PartText(s, 255),
            "\x8D\xEC\x8B\xC6\x92\x86\x82\xCC\x83t\x83@\x83" "C\x83\x8B\x82\xF0\x95\xDB\x91\xB6\x82\xB5\x82\xDC\x82\xB7\x81\x42");
  // With MF_POPUP the low word is a pop-up's position, not a command id, so there is no help text
  // to show and the old one must go.
  s.Send(mainWindow, WM_MENUSELECT, MAKEWPARAM(0, MF_POPUP), reinterpret_cast<LPARAM>(bar));
  EXPECT_EQ(PartText(s, 255), "");
  // Flags of 0xFFFF with a null menu are how Windows reports that the menu has closed, and the
  // ordinary parts must come back.
  s.Send(mainWindow, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  s.Run([&] { simple = SendMessageA(statusBar, SB_ISSIMPLE, 0, 0); });
  EXPECT_FALSE(simple);
}

}  // namespace
