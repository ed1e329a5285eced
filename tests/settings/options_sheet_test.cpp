// The Options sheet as a user works it.
#include "tests/settings/options_fixture.h"

#include "document/document.h"
#include "shared/view_messages.h"

namespace {

using OptionsSheet = OptionsTest;

// The sheet is modal: the main window is disabled while it is open and must be enabled again once
// it closes.
TEST_F(OptionsSheet, HasTwoTabsOkAndCancelButNoApplyOrHelpButton) {
  Start();
  HWND sheet = OpenSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(scenario_->Caption(sheet), Cp932("オプション"));
  HWND tab = GetDlgItem(sheet, IDC_PS_TABCONTROL);
  ASSERT_NE(tab, nullptr);
  std::string titles;
  scenario_->Run([&] {
    for (int i = 0; i < SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0); ++i) {
      char text[32] = "";
      TCITEMA item{};
      item.mask = TCIF_TEXT;
      item.pszText = text;
      // TCM_GETITEM writes into the caller's buffer, so the mask, the pointer and the size are set
      // anew for each tab.
      item.cchTextMax = sizeof text;
      SendMessageA(tab, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
      titles += std::string(text) + "|";
    }
  });
  EXPECT_EQ(titles, Cp932("表示|動作|"));
  EXPECT_NE(GetDlgItem(sheet, IDOK), nullptr);
  EXPECT_NE(GetDlgItem(sheet, IDCANCEL), nullptr);
  EXPECT_EQ(GetDlgItem(sheet, ID_APPLY_NOW), nullptr);
  EXPECT_EQ(GetWindowLongA(sheet, GWL_EXSTYLE) & WS_EX_CONTEXTHELP, 0);
  EXPECT_FALSE(IsWindowEnabled(mainWindow));  // modal
  EXPECT_NE(Item(IDC_SHOW_TAB), nullptr);  // the display page comes first
  Cancel();
  EXPECT_TRUE(IsWindowEnabled(mainWindow));
  EXPECT_EQ(scenario_->FindWindowOfClass("#32770"), nullptr);
}

TEST_F(OptionsSheet, TheResultTellsOkFromCancel) {
  Scenario& s = Start();
  for (int button : {IDOK, IDCANCEL}) {
    // ShowOptionsSheet returns only when the sheet closes, and the lambda then stores through this
    // reference. -5 is neither a positive number nor 0, so a call that has not returned fails both
    // checks.
    INT_PTR result = -5;
    s.Run([&] { result = ShowOptionsSheet(mainWindow); });
    sheet_ = s.FindWindowOfClass("#32770");
    HWND press = GetDlgItem(sheet_, button);
    s.Run([press] { SendMessageA(press, BM_CLICK, 0, 0); });
    if (button == IDOK) {
      EXPECT_GT(result, 0);
    } else {
      EXPECT_EQ(result, 0);
    }
  }
}

struct TabWidthCase {
  const char* typed;
  int tabCount;
};

// The field takes whatever is typed, and the range of 1 to 16 is applied at OK. Zero and an empty
// field both give 1, and 99 gives 16.
TEST_F(OptionsSheet, TheTabWidthIsClampedWhenOkIsPressed) {
  const TabWidthCase cases[] = {{"8", 8}, {"0", 1}, {"", 1}, {"99", 16}, {"16", 16}, {"1", 1}};
  Start();
  for (const TabWidthCase& c : cases) {
    OpenSheet();
    SetText(IDC_TAB_COUNT, c.typed);
    Ok();
    EXPECT_EQ(settings.tabCount, c.tabCount) << c.typed;
  }
}

TEST_F(OptionsSheet, ANewTabWidthResetsTheViewAndRepaintsIt) {
  Scenario& s = Start();
  s.Type("a\tb");
  s.PressKey(VK_RETURN);
  s.Type("xyz");
  ASSERT_EQ(viewState.caretLineNo, 1);
  OpenSheet();
  EXPECT_EQ(Text(Item(IDC_TAB_COUNT)), "4");
  SetText(IDC_TAB_COUNT, "8");
  // Emptied just before OK, so that whatever is drawn afterwards comes from the new width.
  s.ClearDrawing(viewWindow);
  Ok();
  EXPECT_EQ(settings.tabCount, 8);
  EXPECT_EQ(viewState.caretLineNo, 0);
  EXPECT_EQ(viewState.caretCol, 0);
  EXPECT_EQ(document.widestLine, 9);  // "a", a tab to column 8, "b"
  EXPECT_FALSE(s.Drawing(viewWindow).empty());

  // The same width again keeps the caret where it is.
  s.PressKey(VK_DOWN);
  OpenSheet();
  Ok();
  EXPECT_EQ(viewState.caretLineNo, 1);
}

TEST_F(OptionsSheet, UpDownStepsTheTabWidthWithinItsRange) {
  Scenario& s = Start();
  OpenSheet();
  HWND edit = Item(IDC_TAB_COUNT);
  HWND upDown = Item(IDC_TAB_COUNT_UPDOWN);
  ASSERT_NE(upDown, nullptr);
  LRESULT range = 0;
  s.Run([&] { range = SendMessageA(upDown, UDM_GETRANGE, 0, 0); });
  // The message returns the upper limit in the low word and the lower limit in the high word.
  EXPECT_EQ(range, MAKELONG(16, 1));
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(upDown, UDM_GETBUDDY, 0, 0)), edit);

  s.Focus(edit);
  // The field starts at 4, so one step up gives 5 and two down give 3.
  s.PressKey(VK_UP);
  EXPECT_EQ(Text(edit), "5");
  s.PressKey(VK_DOWN);
  s.PressKey(VK_DOWN);
  EXPECT_EQ(Text(edit), "3");
  RECT box;
  GetClientRect(upDown, &box);
  // The control is split into two halves, one above the other; a quarter of its height is the
  // middle of the upper one.
  s.Click(upDown, box.right / 2, box.bottom / 4);  // the upper button
  EXPECT_EQ(Text(edit), "4");
  // At either end of the range a further step leaves the number alone.
  SetText(IDC_TAB_COUNT, "16");
  s.PressKey(VK_UP);
  EXPECT_EQ(Text(edit), "16");
  SetText(IDC_TAB_COUNT, "1");
  s.Click(upDown, box.right / 2, box.bottom * 3 / 4);  // the lower button
  EXPECT_EQ(Text(edit), "1");
  s.Focus(edit);
  s.PressKey(VK_UP);
  Ok();
  EXPECT_EQ(settings.tabCount, 2);
}

// The chosen colour waits in pendingMarkColor, and OK copies it to the settings. Cancelling the
// colour dialog keeps an earlier choice, while cancelling the sheet drops it.
TEST_F(OptionsSheet, TheMarkColourIsChosenThenAppliedOnlyByOk) {
  Scenario& s = Start();
  s.Type("a\tb");  // a tab mark to draw
  settings.markColor = RGB(10, 20, 30);
  customColors[5] = RGB(1, 1, 1);
  OpenSheet();
  // The answer is queued before the click, because the click runs the colour dialog to its end.
  QueueColorAnswer(RGB(200, 0, 0));
  Click(IDC_MARK_COLOR);
  ASSERT_EQ(ColorDialogRequests().size(), 1u);
  EXPECT_EQ(ColorDialogRequests()[0].initial, RGB(10, 20, 30));
  EXPECT_TRUE(ColorDialogRequests()[0].hasInitial);
  EXPECT_EQ(ColorDialogRequests()[0].custom[5], RGB(1, 1, 1));  // kept for the whole run
  EXPECT_EQ(pendingMarkColor, RGB(200, 0, 0));
  EXPECT_EQ(settings.markColor, RGB(10, 20, 30));

  // Again before OK: it starts on the stored colour; cancelling keeps the first choice.
  QueueColorCancel();
  Click(IDC_MARK_COLOR);
  // The dialog starts from the stored setting, not from the colour still waiting for OK.
  EXPECT_EQ(ColorDialogRequests()[1].initial, RGB(10, 20, 30));
  s.ClearDrawing(viewWindow);
  Ok();
  EXPECT_EQ(settings.markColor, RGB(200, 0, 0));
  // A mark may be drawn as a line, a fill or text, so any of them in the new colour will do. Text
  // operations hold their colour in textColor.
  bool markInNewColour = false;  // the view was repainted with it
  for (const DrawOp& op : s.Drawing(viewWindow)) {
    if ((op.kind == DrawOp::Kind::kLine || op.kind == DrawOp::Kind::kFill) && op.colour == RGB(200, 0, 0)) {
      markInNewColour = true;
    }
    if (op.kind == DrawOp::Kind::kText && op.textColor == RGB(200, 0, 0)) markInNewColour = true;
  }
  EXPECT_TRUE(markInNewColour);

  OpenSheet();
  QueueColorAnswer(RGB(0, 0, 99));
  Click(IDC_MARK_COLOR);
  Cancel();
  EXPECT_EQ(settings.markColor, RGB(200, 0, 0));
  // The custom colours are global and would otherwise carry over into later tests.
  customColors[5] = 0;
}

struct FlagCase {
  int page;  // 0 display, 1 behaviour
  int id;
  int* field;
};

// Cancel is tried first and must leave the flag alone, then OK must flip it: a flag of 1 stays 1
// after Cancel and is 0 after OK. The value is read again before each opening, so the order of the
// cases does not matter.
TEST_F(OptionsSheet, EveryFlagIsShownAndTakenOnOkOnly) {
  const FlagCase cases[] = {
      {0, IDC_SHOW_TAB, &settings.showTab},          {0, IDC_SHOW_CRLF, &settings.showCrlf},
      {0, IDC_SHOW_EOF, &settings.showEof},          {0, IDC_SHOW_DBSP, &settings.showDbsp},
      {0, IDC_FULL_PATH_NAME, &settings.fullPathName}, {0, IDC_WRAP_LINES, &settings.wrapLines},
      {1, IDC_AUTO_INDENT, &settings.autoIndent},
      {1, IDC_AUTO_DELETE_SPACES, &settings.autoDeleteSpaces}, {1, IDC_AUTO_IM_OPEN, &settings.autoImOpen},
  };
  Scenario& s = Start();
  for (const FlagCase& c : cases) {
    for (int button : {IDCANCEL, IDOK}) {
      int before = *c.field;
      OpenSheet();
      // The sheet opens on the display page, and ids are looked up on the current page, so the
      // behaviour page has to be shown before its boxes can be found.
      if (c.page == 1) {
        s.PressKey(VK_TAB, KeyModifiers{false, true, false});  // Ctrl+Tab: the next page
      }
      EXPECT_EQ(Checked(c.id), before != 0) << c.id;
      Click(c.id);
      Click(button, true);
      EXPECT_EQ(*c.field, button == IDOK ? !before : before) << c.id << " " << button;
    }
  }
}

// The behaviour page is never shown here. OK must not take its flags from controls the user has
// not visited, or autoIndent would be lost.
TEST_F(OptionsSheet, AnUnvisitedPageKeepsItsSettings) {
  Start();
  settings.autoIndent = 1;
  OpenSheet();
  Click(IDC_SHOW_TAB);
  Ok();
  EXPECT_EQ(settings.autoIndent, 1);
}

TEST_F(OptionsSheet, TheFullPathShowsInTheCaptionAtOnce) {
  std::string path = WriteFile("shown.txt", "x");
  // The quotes keep a path with spaces together as one argument.
  Start("\"" + path + "\"");
  EXPECT_EQ(Caption().find(folder_), std::string::npos);
  OpenSheet();
  Click(IDC_FULL_PATH_NAME);
  Ok();
  EXPECT_NE(Caption().find(path), std::string::npos) << Caption();
}

// OK stores the option, but the input method of the running view stays closed.
TEST_F(OptionsSheet, TheInputMethodOptionWaitsForTheNextStart) {
  Scenario& s = Start();
  OpenSheet();
  s.PressKey(VK_NEXT, KeyModifiers{false, true, false});  // Ctrl+Page Down
  Click(IDC_AUTO_IM_OPEN);
  Ok();
  EXPECT_EQ(settings.autoImOpen, 1);
  EXPECT_FALSE(ImmGetOpenStatus(ImmGetContext(viewWindow)));
}

TEST_F(OptionsSheet, EscapeAndEnterAreCancelAndOk) {
  Scenario& s = Start();
  OpenSheet();
  Click(IDC_SHOW_TAB);
  s.PressKey(VK_ESCAPE);
  EXPECT_TRUE(call_->done);
  EXPECT_EQ(settings.showTab, 1);
  OpenSheet();
  Click(IDC_SHOW_TAB);
  // With the focus in an edit field, Enter has to reach the sheet's default button. The Escape
  // round left showTab at 1, so this click and OK bring it to 0.
  s.Focus(Item(IDC_TAB_COUNT));
  s.PressKey(VK_RETURN);
  EXPECT_TRUE(call_->done);
  EXPECT_EQ(settings.showTab, 0);
}

// Each round opens the box anew and closes it in another way: 0 is the OK button, 1 is Escape and
// 2 is the close box.
TEST_F(OptionsSheet, TheAboutBoxClosesOnOkEscapeAndItsCloseBox) {
  Scenario& s = Start();
  for (int how : {0, 1, 2}) {
    auto call = s.Start(mainWindow, WM_COMMAND, IDM_HELP_ABOUT);
    HWND about = s.FindWindowOfClass("#32770");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(s.Caption(about), Cp932("バージョン情報"));
    std::string texts;
    // Walks the child windows and puts a bar after each text, so the search below also proves that
    // nothing follows the version number in its control.
    for (HWND child = GetWindow(about, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
      texts += Text(child) + "|";
    }
    EXPECT_NE(texts.find("ruvo Version 1.0|"), std::string::npos) << texts;
    if (how == 0) {
      HWND ok = GetDlgItem(about, IDOK);
      s.Run([ok] { SendMessageA(ok, BM_CLICK, 0, 0); });
    } else if (how == 1) {
      s.PressKey(VK_ESCAPE);
    } else {
      s.CloseBox(about);
    }
    EXPECT_TRUE(call->done) << how;
    EXPECT_EQ(s.FindWindowOfClass("#32770"), nullptr) << how;
  }
}

}  // namespace
