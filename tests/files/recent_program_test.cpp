// The recent files sub-menu of the running program: filled by opening and
// saving, opened from, and cleaned when a file has gone.
#include "app/shell.h"
#include "platform/core/backend_ui.h"
#include "files/recent_files.h"
#include "tests/app/program_fixture.h"

namespace {

class RecentMenu : public ProgramTest {
 protected:
  void Open(const std::string& path) {
    QueueFileAnswer(path);
    scenario_->Send(mainWindow, WM_COMMAND, IDM_FILE_OPEN);
  }
  // The sub-menu's paths as it shows them when it opens.
  std::vector<std::string> Listed() {
    scenario_->Run([] { MenuPopupOpening(mainWindow, recentMenu, 5); });
    std::vector<std::string> paths;
    for (const MenuItemView& item : MenuItems(recentMenu)) {
      if (item.text.size() > 3 && item.text[2] == '\t') paths.push_back(item.text.substr(3));
    }
    return paths;
  }
};

TEST_F(RecentMenu, SixFilesOpenedListTheLastFiveAndAGoneOneIsDropped) {
  Start();
  std::vector<std::string> paths;
  for (char i = '0'; i < '6'; ++i) paths.push_back(WriteFile(std::string("f") + i + ".txt", "x"));
  for (const std::string& path : paths) Open(path);
  EXPECT_EQ(Listed(), (std::vector<std::string>{paths[5], paths[4], paths[3], paths[2], paths[1]}));

  std::remove(paths[3].c_str());
  ASSERT_TRUE(ChooseMenuCommand(mainWindow, IDM_FILE_MRU_FIRST + 2));
  scenario_->RunUntilIdle();
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_NE(ShownMessageBoxes()[0].text.find(paths[3]), std::string::npos);
  EXPECT_EQ(Listed(), (std::vector<std::string>{paths[5], paths[4], paths[2], paths[1]}));

  // Choosing a listed file that is there opens it and moves it first.
  ASSERT_TRUE(ChooseMenuCommand(mainWindow, IDM_FILE_MRU_FIRST + 3));
  scenario_->RunUntilIdle();
  EXPECT_STREQ(currentPath, paths[1].c_str());
  EXPECT_EQ(Listed(), (std::vector<std::string>{paths[1], paths[5], paths[4], paths[2]}));
}

TEST_F(RecentMenu, SaveAsPutsTheNewNameFirstAndSaveChangesNothing) {
  Scenario& s = Start();
  std::string a = WriteFile("a.txt", "x");
  std::string b = WriteFile("b.txt", "y");
  Open(a);
  Open(b);
  s.Type("z");
  s.Send(mainWindow, WM_COMMAND, IDM_FILE_SAVE);
  Open(a);
  s.Type("w");
  s.Send(mainWindow, WM_COMMAND, IDM_FILE_SAVE);
  EXPECT_EQ(Listed(), (std::vector<std::string>{a, b}));
  std::string c = Path("c.txt");
  QueueFileAnswer(c);
  s.Send(mainWindow, WM_COMMAND, IDM_FILE_SAVE_AS);
  EXPECT_EQ(Listed(), (std::vector<std::string>{c, a, b}));
}

TEST_F(RecentMenu, AnotherEditorsEntryShowsTheNextTimeTheMenuOpens) {
  Start();
  std::string mine = WriteFile("mine.txt", "x");
  Open(mine);
  EXPECT_EQ(Listed(), (std::vector<std::string>{mine}));
  AddRecentFile("/elsewhere/theirs.txt");  // as the other editor writes the store
  EXPECT_EQ(Listed(), (std::vector<std::string>{"/elsewhere/theirs.txt", mine}));
}

}  // namespace
