// Every command and peer message reaches the main window and what belongs to
// the view comes back with the view's answer.
#include <vector>

#include "app/main_window_parts.h"
#include "platform/headless/sys_backend.h"
#include "tests/app/program_fixture.h"
#include "shared/view_messages.h"

namespace {

struct SeenMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
// These are globals because a window procedure is a plain function with no room for a test object;
// SetUp empties them for each test.
std::vector<SeenMessage> viewSaw;
std::vector<WPARAM> mainCommands;

// Stands in for the view: answers each message with a number of its own.
LRESULT ProbeView(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  viewSaw.push_back({message, wParam, lParam});
  // The sum differs for each message, so the sender can tell whose answer came back: WM_COPY, 769,
  // gives 5769 and VM_RESETVIEW, 1025, gives 6025.
  return 5000 + message;
}

// Watches the commands reaching the main window, then lets it handle them.
LRESULT WatchMain(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) mainCommands.push_back(wParam);
  // Calls the main window's procedure directly, so this one may replace that procedure on
  // mainWindow but on no other window.
  return MainWindowProc(window, message, wParam, lParam);
}

class Routing : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    viewSaw.clear();
    mainCommands.clear();
  }
  // Compares the low word alone, so a command counts whether a menu sent it, with high word 0, or
  // an accelerator, with 1.
  bool MainGot(UINT command) const {
    for (WPARAM w : mainCommands) {
      if (LOWORD(w) == command) return true;
    }
    return false;
  }
};

TEST_F(Routing, ClipboardAndViewMessagesReturnTheViewsAnswer) {
  Scenario& s = Start();
  // From here on the view's real procedure no longer runs, so the answers checked below can come
  // from the probe alone.
  s.Run([] { SetWindowLongPtrA(viewWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ProbeView)); });
  const UINT forwarded[] = {WM_CUT,         WM_COPY,           WM_PASTE,     WM_CLEAR,   WM_UNDO,
                            VM_RESETVIEW,   VM_SCROLLCARET,    VM_CARETFROMPOINT, VM_FITSCROLL,
                            VM_GOTOLINE};
  for (UINT message : forwarded) {
    SCOPED_TRACE(message);
    // Emptied for each message, so a size of 1 means it was forwarded once and nothing else
    // reached the view.
    viewSaw.clear();
    // The 3 and 77 have no meaning for these messages; they show that both parameters pass through
    // unchanged.
    EXPECT_EQ(s.Send(mainWindow, message, 3, 77), static_cast<LRESULT>(5000 + message));
    ASSERT_EQ(viewSaw.size(), 1u);
    EXPECT_EQ(viewSaw[0].message, message);
    EXPECT_EQ(viewSaw[0].wParam, 3u);
    EXPECT_EQ(viewSaw[0].lParam, 77);
  }
}

TEST_F(Routing, ViewCommandsAndUnknownIdsGoToTheView) {
  Scenario& s = Start();
  s.Run([] { SetWindowLongPtrA(viewWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ProbeView)); });
  // The last id, 41234, plays the unknown command, which must reach the view just like the named
  // ones.
  const UINT commands[] = {IDM_EDIT_UNDO,        IDM_EDIT_REDO,        IDM_EDIT_CUT,
                           IDM_EDIT_COPY,        IDM_EDIT_PASTE,       IDM_EDIT_DELETE,
                           IDM_EDIT_SELECT_ALL,  IDM_VIEW_FONT,        IDM_SEARCH_FIND_NEXT,
                           IDM_SEARCH_FIND_PREV, IDM_SEARCH_REPLACE_NEXT, 41234};
  for (UINT command : commands) {
    SCOPED_TRACE(command);
    viewSaw.clear();
    // A high word of 1 marks an accelerator. The whole wParam is compared afterwards, so a route
    // that passed on the bare id would fail.
    WPARAM wParam = MAKEWPARAM(command, 1);
    EXPECT_EQ(s.Send(mainWindow, WM_COMMAND, wParam, 0), static_cast<LRESULT>(5000 + WM_COMMAND));
    ASSERT_EQ(viewSaw.size(), 1u);
    EXPECT_EQ(viewSaw[0].message, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(viewSaw[0].wParam, wParam);
  }
}

TEST_F(Routing, AcceleratorsReachTheMainWindowWhicheverChildHasTheFocus) {
  Scenario& s = Start();
  HWND edit = nullptr;
  s.Run([&edit] {
    SetWindowLongPtrA(mainWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchMain));
    // A child that would otherwise take the keys itself.
    edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, mainWindow,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(77)), appInstance, nullptr);
  });
  // The main window itself is among the targets, and the tool bar joins them if there is one.
  std::vector<HWND> targets = {viewWindow, edit, mainWindow};
  if (toolBar != nullptr) targets.push_back(toolBar);
  for (HWND target : targets) {
    SCOPED_TRACE(target == viewWindow ? "view" : target == edit ? "edit" : "other");
    mainCommands.clear();
    s.Focus(target);
    // The middle modifier is Ctrl, making this the shortcut for Save.
    s.PressKey('S', KeyModifiers{false, true, false});
    ASSERT_EQ(mainCommands.size(), 1u);
    // The 1 in the high word shows that the key was translated by the accelerator table and did
    // not come as a menu command.
    EXPECT_EQ(mainCommands[0], MAKEWPARAM(IDM_FILE_SAVE, 1));
  }
  // Save with nothing to save only beeps.
  EXPECT_GE(BeepCount(), 1);
}

TEST_F(Routing, MessagesTheOpenFindDialogClaimsGoNoFurther) {
  Scenario& s = Start();
  // Both are static because the find dialog is modeless: it goes on using the record and its text
  // buffer after FindTextA has returned.
  static char findWhat[256];
  static FINDREPLACEA record;
  s.Run([] {
    SetWindowLongPtrA(mainWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchMain));
    record = FINDREPLACEA{};
    record.lStructSize = sizeof record;
    record.hwndOwner = mainWindow;
    record.lpstrFindWhat = findWhat;
    record.wFindWhatLen = sizeof findWhat;
    *SearchDialogSlot() = FindTextA(&record);
  });
  HWND dialog = *SearchDialogSlot();
  ASSERT_NE(dialog, nullptr);
  // The focus must be on a control inside the dialog for the dialog to claim the key. Ctrl+N then
  // must not create a new file, although the accelerator table holds it.
  s.Focus(GetNextDlgTabItem(dialog, nullptr, FALSE));
  s.PressKey('N', KeyModifiers{false, true, false});
  EXPECT_FALSE(MainGot(IDM_FILE_NEW));

  // Keys for any other window are still translated.
  s.Focus(viewWindow);
  s.PressKey('N', KeyModifiers{false, true, false});
  EXPECT_TRUE(MainGot(IDM_FILE_NEW));
}

// Searches the whole menu bar, pop-ups included, by command id. An id found nowhere gives -1, in
// which the bit of every flag is set.
UINT StateOf(UINT command) {
  return GetMenuState(GetMenu(mainWindow), command, MF_BYCOMMAND);
}

TEST_F(Routing, FileMenuGraysSaveUntilTheDocumentIsModified) {
  Scenario& s = Start();
  // The state is read after the pop-up has been opened and closed, and again after typing, since
  // the graying is brought up to date on opening.
  s.Run([] { OpenMenuBarPopup(mainWindow, 0); CloseMenu(mainWindow); });
  EXPECT_TRUE(StateOf(IDM_FILE_SAVE) & MF_GRAYED);
  s.Type("a");
  s.Run([] { OpenMenuBarPopup(mainWindow, 0); CloseMenu(mainWindow); });
  EXPECT_FALSE(StateOf(IDM_FILE_SAVE) & MF_GRAYED);
}

TEST_F(Routing, EditMenuFollowsUndoSelectionAndClipboard) {
  Scenario& s = Start();
  // The clipboard outlives a single test, so it is emptied here for Paste to start out grayed.
  HeadlessSystemClipboard() = SystemClipboardData{};
  s.Run([] { OpenMenuBarPopup(mainWindow, 1); CloseMenu(mainWindow); });
  EXPECT_TRUE(StateOf(IDM_EDIT_UNDO) & MF_GRAYED);
  EXPECT_TRUE(StateOf(IDM_EDIT_REDO) & MF_GRAYED);
  EXPECT_TRUE(StateOf(IDM_EDIT_CUT) & MF_GRAYED);
  EXPECT_TRUE(StateOf(IDM_EDIT_COPY) & MF_GRAYED);
  EXPECT_TRUE(StateOf(IDM_EDIT_PASTE) & MF_GRAYED);
  EXPECT_FALSE(StateOf(IDM_EDIT_DELETE) & MF_GRAYED);
  EXPECT_FALSE(StateOf(IDM_EDIT_SELECT_ALL) & MF_GRAYED);

  s.Type("ab");
  // The first modifier is Shift, so this selects the "b" and enables Cut and Copy. The typing
  // enables Undo and the clipboard text Paste, while Redo stays gray because nothing has been
  // undone.
  s.PressKey(VK_LEFT, KeyModifiers{true, false, false});
  HeadlessSystemClipboard().hasText = true;
  HeadlessSystemClipboard().text = "x";
  s.Run([] { OpenMenuBarPopup(mainWindow, 1); CloseMenu(mainWindow); });
  EXPECT_FALSE(StateOf(IDM_EDIT_UNDO) & MF_GRAYED);
  EXPECT_TRUE(StateOf(IDM_EDIT_REDO) & MF_GRAYED);
  EXPECT_FALSE(StateOf(IDM_EDIT_CUT) & MF_GRAYED);
  EXPECT_FALSE(StateOf(IDM_EDIT_COPY) & MF_GRAYED);
  EXPECT_FALSE(StateOf(IDM_EDIT_PASTE) & MF_GRAYED);
}

TEST_F(Routing, SaveCommandOnAnUnmodifiedDocumentOnlyBeeps) {
  Scenario& s = Start();
  // The count may include beeps from earlier tests, so the check is for one more than this.
  int beeps = BeepCount();
  EXPECT_EQ(s.Send(mainWindow, WM_COMMAND, IDM_FILE_SAVE, 0), 0);
  EXPECT_EQ(BeepCount(), beeps + 1);
  // An empty list shows that the command did not fall back to asking for a file name.
  EXPECT_TRUE(FileDialogRequests().empty());
}

}  // namespace
