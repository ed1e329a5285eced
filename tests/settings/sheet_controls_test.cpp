// The property sheet, its tab control and the up-down control, driven with
// pages of the test's own over the program's page templates.
#include <functional>
#include <string>
#include <vector>

#include "tests/app/program_fixture.h"

namespace {

// What the pages were told, in order. Tests clear it just before the step they look at.
std::vector<std::string> log;
// What the test pages answer.
LRESULT killActiveAnswer = 0;
LRESULT applyAnswer = PSNRET_NOERROR;
bool refuseStep = false;

// Tells the pages apart by a control that only the display template has, since both share one
// dialog procedure.
std::string Name(HWND page) { return GetDlgItem(page, IDC_SHOW_TAB) != nullptr ? "display" : "behaviour"; }

// Serves both pages: it records each notification and gives back the answer that the running test
// has set, so a test can make a page refuse without a procedure of its own.
INT_PTR CALLBACK TestPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      log.push_back(Name(page) + " made");
      return TRUE;
    case WM_NOTIFY: {
      const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
      LRESULT answer = 0;
      switch (notice->code) {
        case PSN_SETACTIVE: log.push_back(Name(page) + " active"); break;
        case PSN_KILLACTIVE: log.push_back(Name(page) + " leave"); answer = killActiveAnswer; break;
        case PSN_APPLY: log.push_back(Name(page) + " apply"); answer = applyAnswer; break;
        case PSN_RESET: log.push_back(Name(page) + " reset"); break;
        // The up-down sends this to its parent, the page, before it moves. iPos is the position
        // still held and iDelta the proposed change; TRUE forbids the step.
        case UDN_DELTAPOS: {
          const auto* step = reinterpret_cast<const NMUPDOWN*>(lParam);
          log.push_back("step " + std::to_string(step->iPos) + " " + std::to_string(step->iDelta));
          answer = refuseStep ? TRUE : FALSE;
          break;
        }
        default: return FALSE;
      }
      // A dialog procedure's return value says only that the message was handled. The answer
      // itself has to go through DWLP_MSGRESULT, or the sheet would never see a refusal.
      SetWindowLongPtrA(page, DWLP_MSGRESULT, answer);
      return TRUE;
    }
    case WM_VSCROLL:
      // Arrives after a step has been made, with the new position in the high word. The cast to
      // short keeps a negative position negative.
      if (LOWORD(wParam) == SB_THUMBPOSITION) log.push_back("moved " + std::to_string(static_cast<short>(HIWORD(wParam))));
      return TRUE;
    default:
      return FALSE;
  }
}

int callbackMessages = 0;
int CALLBACK CountSetUp(HWND, UINT message, LPARAM) {
  // Counts only the message for the finished sheet, as the callback can be called for other stages
  // too.
  if (message == PSCB_INITIALIZED) ++callbackMessages;
  return 0;
}

class Sheets : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The log and the answers are globals that outlive a test, so a refusal left by one would
    // otherwise reach the next.
    log.clear();
    killActiveAnswer = 0;
    applyAnswer = PSNRET_NOERROR;
    refuseStep = false;
    for (int i = 0; i < 2; ++i) {
      pages_[i] = PROPSHEETPAGEA{};
      pages_[i].dwSize = sizeof(PROPSHEETPAGEA);
      pages_[i].hInstance = RUVO_PROGRAM_INSTANCE;
      pages_[i].pszTemplate = MAKEINTRESOURCEA(i == 0 ? IDD_OPTIONS_DISPLAY : IDD_OPTIONS_BEHAVIOUR);
      pages_[i].pfnDlgProc = TestPageProc;
    }
    header_ = PROPSHEETHEADERA{};
    header_.dwSize = sizeof(PROPSHEETHEADERA);
    // Makes ppsp an array of page structures; without this flag the same field is read as page
    // handles.
    header_.dwFlags = PSH_PROPSHEETPAGE;
    header_.hInstance = RUVO_PROGRAM_INSTANCE;
    header_.pszCaption = "sheet";
    header_.nPages = 2;
    header_.ppsp = pages_;
  }

  // Opens the sheet; it stays up in its modal loop.
  void Open() {
    Start();
    header_.hwndParent = mainWindow;
    // -7 is none of the results these tests expect from PropertySheetA (-1, 0 and 1), so while
    // result_ holds it the call has not returned.
    result_ = -7;
    // The sheet's modal loop is still running when Run comes back; the lambda fills result_ later,
    // once the sheet has closed.
    scenario_->Run([this] { result_ = PropertySheetA(&header_); });
    sheet_ = scenario_->FindWindowOfClass("#32770");
  }
  void Press(int id) {
    HWND button = GetDlgItem(sheet_, id);
    // A failed assertion returns from Press only; the test that called it goes on.
    ASSERT_NE(button, nullptr);
    scenario_->Run([button] { SendMessageA(button, BM_CLICK, 0, 0); });
  }
  HWND Current() {
    HWND page = nullptr;
    // Asked afresh each time, because switching pages changes the window and a page has none until
    // it is first shown.
    scenario_->Run([&] { page = reinterpret_cast<HWND>(SendMessageA(sheet_, PSM_GETCURRENTPAGEHWND, 0, 0)); });
    return page;
  }
  LRESULT SendTo(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    LRESULT answer = 0;
    scenario_->Run([&] { answer = SendMessageA(window, message, wParam, lParam); });
    return answer;
  }
  std::string Text(HWND window) {
    char text[32] = "";
    scenario_->Run([&] { GetWindowTextA(window, text, sizeof text); });
    return text;
  }

  PROPSHEETPAGEA pages_[2];
  PROPSHEETHEADERA header_;
  INT_PTR result_ = -7;
  HWND sheet_ = nullptr;
};

TEST_F(Sheets, BadHeadersMakeNoSheet) {
  Start();
  header_.hwndParent = mainWindow;
  // Each entry spoils one thing. The missing template 999 is on the second page, which would not
  // be shown at once, so the sheet has to check all its pages before it makes any.
  std::vector<std::function<void(PROPSHEETHEADERA&, PROPSHEETPAGEA*)>> breaks = {
      [](PROPSHEETHEADERA& h, PROPSHEETPAGEA*) { h.dwSize = 12; },
      [](PROPSHEETHEADERA& h, PROPSHEETPAGEA*) { h.nPages = 0; },
      [](PROPSHEETHEADERA& h, PROPSHEETPAGEA*) { h.ppsp = nullptr; },
      [](PROPSHEETHEADERA& h, PROPSHEETPAGEA*) { h.dwFlags = 0; },
      [](PROPSHEETHEADERA&, PROPSHEETPAGEA* p) { p[1].pszTemplate = MAKEINTRESOURCEA(999); },
      [](PROPSHEETHEADERA&, PROPSHEETPAGEA* p) { p[0].dwSize = 8; },
  };
  for (size_t i = 0; i < breaks.size(); ++i) {
    PROPSHEETHEADERA header = header_;
    PROPSHEETPAGEA pages[2] = {pages_[0], pages_[1]};
    // The copied header still points to pages_. It is redirected before the break is applied,
    // because one of the breaks sets this pointer to null.
    header.ppsp = pages;
    breaks[i](header, pages);
    INT_PTR result = 0;
    scenario_->Run([&] { result = PropertySheetA(&header); });
    EXPECT_EQ(result, -1) << i;
    // A modal sheet disables its owner, so a failed call must not leave the main window locked.
    EXPECT_TRUE(IsWindowEnabled(mainWindow)) << i;
  }
  EXPECT_TRUE(log.empty());
}

TEST_F(Sheets, PagesAreMadeWhenFirstShownAndOnlyThoseApply) {
  header_.dwFlags |= PSH_USECALLBACK;
  header_.pfnCallback = CountSetUp;
  callbackMessages = 0;
  Open();
  EXPECT_EQ(callbackMessages, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"display made", "display active"}));
  EXPECT_NE(GetDlgItem(sheet_, ID_APPLY_NOW), nullptr);  // the header asked for no less
  log.clear();
  Press(IDOK);
  // The behaviour page was never shown, so it was never made and has nothing to apply.
  EXPECT_EQ(log, (std::vector<std::string>{"display leave", "display apply"}));
  EXPECT_EQ(result_, 1);
}

TEST_F(Sheets, SwitchingPagesAsksTheCurrentOneAndApplyReachesEveryPageMade) {
  // Pages count from 0, so the sheet opens on behaviour and display is made later.
  header_.nStartPage = 1;
  Open();
  HWND behaviour = Current();
  EXPECT_EQ(Name(behaviour), "behaviour");
  HWND tab = GetDlgItem(sheet_, IDC_PS_TABCONTROL);
  scenario_->Focus(tab);
  killActiveAnswer = TRUE;
  scenario_->PressKey(VK_LEFT);
  EXPECT_EQ(Name(Current()), "behaviour");  // the page would not be left
  // The tab control must go back as well, or its selection would disagree with the page on view.
  EXPECT_EQ(SendTo(tab, TCM_GETCURSEL), 1);
  killActiveAnswer = 0;
  scenario_->PressKey(VK_LEFT);
  EXPECT_EQ(Name(Current()), "display");
  EXPECT_EQ(SendTo(tab, TCM_GETCURSEL), 0);
  EXPECT_TRUE(IsWindowVisible(Current()));
  EXPECT_FALSE(IsWindowVisible(behaviour));
  log.clear();
  Press(IDOK);
  // Only the current page is asked whether it may be left. Apply then goes in page order, display
  // first, although behaviour was made first; being hidden does not excuse a page.
  EXPECT_EQ(log, (std::vector<std::string>{"display leave", "display apply", "behaviour apply"}));
  EXPECT_EQ(result_, 1);
}

TEST_F(Sheets, CancelResetsEveryPageMade) {
  Open();
  // Moves on to the second page and so makes it; otherwise only display would be there to reset.
  scenario_->PressKey(VK_TAB, KeyModifiers{false, true, false});
  log.clear();
  Press(IDCANCEL);
  // Cancelling does not ask the current page for leave, so no "leave" entry comes first.
  EXPECT_EQ(log, (std::vector<std::string>{"display reset", "behaviour reset"}));
  EXPECT_EQ(result_, 0);
  EXPECT_TRUE(IsWindowEnabled(mainWindow));
}

TEST_F(Sheets, APageThatRefusesItsChangesKeepsTheSheetOpen) {
  Open();
  // The first of two ways to refuse: the page accepts being left but rejects the apply. Below, it
  // refuses to be left at all. Either must keep the sheet and its modal loop alive.
  applyAnswer = PSNRET_INVALID_NOCHANGEPAGE;
  Press(IDOK);
  EXPECT_TRUE(IsWindow(sheet_));
  EXPECT_EQ(result_, -7);  // still running
  applyAnswer = PSNRET_NOERROR;
  killActiveAnswer = TRUE;
  Press(IDOK);
  EXPECT_TRUE(IsWindow(sheet_));
  killActiveAnswer = 0;
  Press(IDOK);
  EXPECT_FALSE(IsWindow(sheet_));
  EXPECT_EQ(result_, 1);
}

TEST_F(Sheets, TheUpDownSetsAndReadsItsBuddysNumber) {
  Open();
  HWND page = Current();
  HWND edit = GetDlgItem(page, IDC_TAB_COUNT);
  HWND upDown = GetDlgItem(page, IDC_TAB_COUNT_UPDOWN);
  EXPECT_EQ(SendTo(upDown, UDM_GETRANGE), MAKELONG(0, 100));  // as made, before anyone set it
  // The low word is the upper end and the high word the lower, so this is 1 to 16.
  SendTo(upDown, UDM_SETRANGE, 0, MAKELONG(16, 1));
  // UDM_SETPOS answers with the position held before: 0 here, then 7 when 40 is asked for and 16
  // is set.
  EXPECT_EQ(SendTo(upDown, UDM_SETPOS, 0, MAKELONG(7, 0)), 0);
  EXPECT_EQ(Text(edit), "7");
  EXPECT_EQ(SendTo(upDown, UDM_SETPOS, 0, MAKELONG(40, 0)), 7);
  EXPECT_EQ(Text(edit), "16");  // kept in the range
  scenario_->Run([edit] { SetWindowTextA(edit, "12"); });
  // The position is read from the buddy's text, so typed numbers count. A zero high word marks
  // success.
  EXPECT_EQ(SendTo(upDown, UDM_GETPOS), MAKELONG(12, 0));
  scenario_->Run([edit] { SetWindowTextA(edit, "x"); });
  EXPECT_EQ(HIWORD(SendTo(upDown, UDM_GETPOS)), 1);  // the buddy holds no number of the range

  // Placed inside the buddy's right edge, which gives up the room.
  RECT editRect;
  RECT upDownRect;
  GetWindowRect(edit, &editRect);
  GetWindowRect(upDown, &upDownRect);
  EXPECT_EQ(upDownRect.left, editRect.right);
  EXPECT_EQ(upDownRect.top, editRect.top);
  EXPECT_EQ(upDownRect.bottom, editRect.bottom);
}

TEST_F(Sheets, StepsAskTheOwnerAndFollowTheRangesDirection) {
  Open();
  HWND page = Current();
  HWND edit = GetDlgItem(page, IDC_TAB_COUNT);
  HWND upDown = GetDlgItem(page, IDC_TAB_COUNT_UPDOWN);
  scenario_->Focus(edit);
  SendTo(upDown, UDM_SETRANGE, 0, MAKELONG(16, 1));
  SendTo(upDown, UDM_SETPOS, 0, 4);
  log.clear();
  scenario_->PressKey(VK_UP);
  // The page is asked at position 4 with a change of +1, and hears of position 5 only once the
  // step is made. The refused step below therefore has no "moved" entry.
  EXPECT_EQ(log, (std::vector<std::string>{"step 4 1", "moved 5"}));
  refuseStep = true;
  log.clear();
  scenario_->PressKey(VK_UP);
  EXPECT_EQ(log, (std::vector<std::string>{"step 5 1"}));
  EXPECT_EQ(Text(edit), "5");
  refuseStep = false;

  // A range given upside down: up goes towards the upper value, here down.
  SendTo(upDown, UDM_SETRANGE, 0, MAKELONG(1, 16));
  // With upper 1 and lower 16, one step up takes 5 to 4.
  scenario_->PressKey(VK_UP);
  EXPECT_EQ(Text(edit), "4");

  // Wrapping round at the ends.
  SendTo(upDown, UDM_SETRANGE, 0, MAKELONG(16, 1));
  // The style is added to the living control, so wrapping has to be looked up at each step: up
  // from 16 gives 1, and down from 1 gives 16.
  scenario_->Run([upDown] { SetWindowLongA(upDown, GWL_STYLE, GetWindowLongA(upDown, GWL_STYLE) | UDS_WRAP); });
  SendTo(upDown, UDM_SETPOS, 0, 16);
  scenario_->PressKey(VK_UP);
  EXPECT_EQ(Text(edit), "1");
  scenario_->PressKey(VK_DOWN);
  EXPECT_EQ(Text(edit), "16");
}

TEST_F(Sheets, HoldingAButtonRepeatsTheStep) {
  Open();
  HWND page = Current();
  HWND edit = GetDlgItem(page, IDC_TAB_COUNT);
  HWND upDown = GetDlgItem(page, IDC_TAB_COUNT_UPDOWN);
  SendTo(upDown, UDM_SETRANGE, 0, MAKELONG(100, 0));
  SendTo(upDown, UDM_SETPOS, 0, 10);
  RECT box;
  GetClientRect(upDown, &box);
  // A quarter of the way down lies in the upper half, which is the up button. The press itself
  // makes the first step, 10 to 11.
  scenario_->MouseDown(upDown, box.right / 2, box.bottom / 4);
  EXPECT_EQ(Text(edit), "11");
  // Repeats begin after 400 ms and then come every 100 ms: at 400, 500, 600 and 700 ms, four steps
  // from 11 to 15.
  scenario_->AdvanceClock(400 + 3 * 100);
  EXPECT_EQ(Text(edit), "15");
  scenario_->MouseUp(upDown, box.right / 2, box.bottom / 4);
  // Long enough for a repeat that the release failed to stop to show up.
  scenario_->AdvanceClock(500);
  EXPECT_EQ(Text(edit), "15");
  EXPECT_EQ(GetFocus(), edit);
}

}  // namespace
