// The regular-expression box of the find and replace dialogs in the whole
// program: its templates, its state across dialogs and runs, and bad patterns.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/shell.h"
#include "platform/core/resource_tables.h"
#include "platform/headless/scenario.h"
#include "platform/headless/ui_script.h"
#include "platform/win32.h"
#include "resources/resource.h"
#include "search/search.h"
#include "settings/settings.h"
#include "tests/support/restart_entry.h"
#include "tests/document/document_lines.h"
#include "shared/view_messages.h"
#include "view/view_state.h"

namespace {

// SetUp only writes the file and clears the search state. A test starts the program itself by
// filling s, and the helpers that go through s may be called only after that.
class RegexDialogScenario : public testing::Test {
 protected:
  void SetUp() override {
    searchState = SearchState{};
    settings.regexSearch = 0;
    ResetUiScript();
    // mkstemp writes the chosen name over the X's, so the array must be writable. The descriptor
    // is closed at once because the stream below opens the file by name.
    char name[] = "/tmp/ruvo-regex-XXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    path = name;
    // As an expression a.c fits both abc and a.c, as literal text only a.c, so the place selected
    // tells the two searches apart. The temporary stream closes at the end of the statement, so
    // the text is written before a run opens the file.
    std::ofstream(path, std::ios::binary) << "xabc a.c\r\nabc";
  }
  void TearDown() override {
    // The run ends first, so the file and the setting are not changed under it.
    s.reset();
    std::remove(path.c_str());
    settings.regexSearch = 0;
  }
  HWND OpenDialog(UINT command) {
    s->Send(mainWindow, WM_COMMAND, command);
    return searchState.dialog;
  }
  void SetText(HWND dialog, int id, const char* text) { s->Run([&] { SetDlgItemTextA(dialog, id, text); }); }
  void Tick(HWND dialog, bool on) {
    s->Run([&] { CheckDlgButton(dialog, IDC_REGEX, on ? BST_CHECKED : BST_UNCHECKED); });
  }
  bool Ticked(HWND dialog) { return IsDlgButtonChecked(dialog, IDC_REGEX) == BST_CHECKED; }
  std::vector<int> Selection() const {
    return {viewState.anchorCol, viewState.anchorLineNo, viewState.caretCol, viewState.caretLineNo};
  }

  std::string path;
  std::unique_ptr<Scenario> s;
};

TEST_F(RegexDialogScenario, BoxStateGoesFromDialogToDialogAndToTheNextRun) {
  s = std::make_unique<Scenario>(path);
  HWND dialog = OpenDialog(IDM_SEARCH_FIND);
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(Ticked(dialog));  // off by default
  SetText(dialog, IDC_FIND_WHAT, "a.c");
  s->Send(dialog, WM_COMMAND, IDOK);
  EXPECT_EQ(Selection(), (std::vector<int>{5, 0, 8, 0}));  // literally, the option off
  Tick(dialog, true);
  s->Send(viewWindow, VM_GOTOLINE, 1, 1);
  s->Send(dialog, WM_COMMAND, IDOK);
  EXPECT_EQ(Selection(), (std::vector<int>{1, 0, 4, 0}));
  s->Send(dialog, WM_CLOSE);
  EXPECT_EQ(searchState.dialog, nullptr);
  // F3 goes on with the expression after the dialog closed.
  s->Send(mainWindow, WM_COMMAND, IDM_SEARCH_FIND_NEXT);
  EXPECT_EQ(Selection(), (std::vector<int>{5, 0, 8, 0}));
  s->Send(mainWindow, WM_COMMAND, IDM_SEARCH_FIND_NEXT);
  EXPECT_EQ(Selection(), (std::vector<int>{0, 1, 3, 1}));

  dialog = OpenDialog(IDM_SEARCH_REPLACE);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(Ticked(dialog));
  Tick(dialog, false);
  s->Send(dialog, WM_COMMAND, IDCANCEL);  // closed untouched otherwise: the box's state still counts
  EXPECT_EQ(settings.regexSearch, 0);
  dialog = OpenDialog(IDM_SEARCH_FIND);
  EXPECT_FALSE(Ticked(dialog));
  Tick(dialog, true);
  s->Send(dialog, WM_CLOSE);
  s->CloseBox(mainWindow);
  ASSERT_TRUE(s->Ended());
  // The path comes from the first run's home, so this must stand before s is reset, and after
  // Ended, so that it reads what the finished run left.
  carriedStore = ReadFile(s->Home() + "/.config/ruvo/registry");
  s.reset();

  // Both runs share the globals of this process. With the setting cleared here, the 1 expected
  // below can only come from the second start.
  settings.regexSearch = 0;
  ASSERT_FALSE(carriedStore.empty());
  s = std::make_unique<Scenario>(path, &RestartEntry);
  EXPECT_EQ(settings.regexSearch, 1);
  dialog = OpenDialog(IDM_SEARCH_REPLACE);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(Ticked(dialog));
}

TEST_F(RegexDialogScenario, BadPatternIsToldAtOnceAndTheDialogStays) {
  s = std::make_unique<Scenario>(path);
  HWND dialog = OpenDialog(IDM_SEARCH_REPLACE);
  ASSERT_NE(dialog, nullptr);
  Tick(dialog, true);
  SetText(dialog, IDC_FIND_WHAT, "a(");
  SetText(dialog, IDC_REPLACE_WITH, "x");
  int beeps = BeepCount();
  // Each of the three buttons has to report the pattern: the count taken before the click must
  // grow by exactly one, and the dialog must stay open.
  for (int button : {IDOK, IDC_REPLACE_ONE, IDC_REPLACE_ALL}) {
    SCOPED_TRACE(button);
    size_t shown = ShownMessageBoxes().size();
    s->Send(dialog, WM_COMMAND, button);
    ASSERT_EQ(ShownMessageBoxes().size(), shown + 1);
    EXPECT_NE(ShownMessageBoxes().back().text.find("end pattern with unmatched parenthesis"), std::string::npos);
    EXPECT_EQ(searchState.dialog, dialog);
  }
  EXPECT_EQ(BeepCount(), beeps);
  EXPECT_EQ(DocumentLines(), (std::vector<std::string>{"xabc a.c", "abc"}));
  // Mended, replace all runs and closes the dialog as ever.
  SetText(dialog, IDC_FIND_WHAT, "(a)(b)");
  // Groups 1 and 2 change places, so ab becomes ba once in each line, while a.c has no ab and
  // stays. That makes the 2 with which the last message begins.
  SetText(dialog, IDC_REPLACE_WITH, "\\2\\1");
  s->Send(dialog, WM_COMMAND, IDC_REPLACE_ALL);
  EXPECT_EQ(searchState.dialog, nullptr);
  EXPECT_EQ(DocumentLines(), (std::vector<std::string>{"xbac a.c", "bac"}));
  EXPECT_EQ(ShownMessageBoxes().back().text.substr(0, 1), "2");
}

// Our templates keep every control the platform's dialog fills in and reads.
TEST(RegexDialogTemplates, KeepThePlatformsControlsAndAddTheBox) {
  struct Expected {
    int dialog;
    std::vector<int> ids;
  };
  const Expected expected[] = {
      {IDD_FIND, {IDC_FIND_WHAT, IDC_MATCH_CASE, IDC_REGEX, IDC_UP, IDC_DOWN, IDOK, IDCANCEL}},
      {IDD_REPLACE, {IDC_FIND_WHAT, IDC_REPLACE_WITH, IDC_MATCH_CASE, IDC_REGEX, IDOK, IDC_REPLACE_ONE,
                     IDC_REPLACE_ALL, IDCANCEL}},
  };
  for (const Expected& e : expected) {
    const ResDialog* d = FindDialogResource(e.dialog);
    ASSERT_NE(d, nullptr) << e.dialog;
    for (int id : e.ids) {
      const ResDialogItem* item = nullptr;
      // A missing control leaves item null, and the assertion after the loop ends the test before
      // item is read.
      for (int i = 0; i < d->count; ++i) {
        if (d->items[i].id == id) item = &d->items[i];
      }
      ASSERT_NE(item, nullptr) << e.dialog << "/" << id;
      EXPECT_LE(item->x + item->cx, d->cx) << e.dialog << "/" << id;
      EXPECT_LE(item->y + item->cy, d->cy) << e.dialog << "/" << id;
      if (id == IDC_REGEX) {
        EXPECT_STREQ(item->text, "\x90\xB3\x8B\x4B\x95\x5C\x8C\xBB(&X)");  // 正規表現(&X)
        // The low four bits hold the button's kind as one number, not as separate flags, so they
        // are cut out and compared whole.
        EXPECT_EQ(item->style & 0xF, static_cast<DWORD>(BS_AUTOCHECKBOX));
      }
    }
  }
}

}  // namespace
