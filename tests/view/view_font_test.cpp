/*
 * Checks the spacing the view derives from font metrics, the smallest page it reports, and its
 * caret as the focus comes and goes. A test that needs special metrics installs a function that
 * replaces the headless ones, then measures the font directly or picks one through the font
 * command. That function is global state, so it must be in place before the font is measured, and
 * FontTest puts the default back after each test.
 */
#include <functional>

#include "tests/view/view_fixture.h"
#include "tests/support/case_name.h"

namespace {

struct MetricsCase {
  const char* name;
  BYTE charSet;
  LONG weight, overhang, aveWidth, maxWidth, height;
  int extra;
};
inline void PrintTo(const MetricsCase& c, std::ostream* out) { PrintCaseName(c, out); }

// In the first row two columns are 2 * 8 = 16 wide and the widest character is 14, which leaves 2.
// In the fourth, 14 less the height 16 is negative, and the expected -1 is 14 less the widest, 15.
const MetricsCase kMetricsCases[] = {
    {"bold without overhang", SHIFTJIS_CHARSET, FW_BOLD, 0, 8, 14, 16, 2},
    {"bold with overhang", SHIFTJIS_CHARSET, FW_BOLD, 1, 9, 18, 16, 1},
    {"regular from the height", SHIFTJIS_CHARSET, FW_NORMAL, 1, 9, 18, 16, 1},
    {"negative falls back to the widest", SHIFTJIS_CHARSET, FW_NORMAL, 0, 7, 15, 16, -1},
    {"other character set", ANSI_CHARSET, FW_BOLD, 0, 8, 12, 16, 0},
};

// The plain TEST_F tests below share this fixture but have no parameter, so they must not call
// GetParam.
class FontTest : public ViewScenario, public testing::WithParamInterface<MetricsCase> {
 protected:
  void TearDown() override {
    SetHeadlessFontMetrics(HeadlessDefaultMetrics);
    ViewScenario::TearDown();
  }
};

TEST_P(FontTest, MeasureFontGivesTheExtraSpacingThatFillsTwoColumns) {
  const MetricsCase c = GetParam();
  // The case is captured by value because the function stays installed until TearDown, when the
  // locals of the test body are gone.
  SetHeadlessFontMetrics([c](const LOGFONTA& font) {
    TEXTMETRICA m = HeadlessDefaultMetrics(font);
    m.tmCharSet = c.charSet;
    m.tmWeight = c.weight;
    m.tmOverhang = c.overhang;
    m.tmAveCharWidth = c.aveWidth;
    m.tmMaxCharWidth = c.maxWidth;
    m.tmHeight = c.height;
    return m;
  });
  int width = 0;
  int height = 0;
  int extra = 0;
  Run([&] { extra = MeasureFont(viewWindow, viewState.viewFont, &width, &height); });
  EXPECT_EQ(extra, c.extra);
  EXPECT_EQ(width, c.aveWidth);
  EXPECT_EQ(height, c.height);
}

INSTANTIATE_TEST_SUITE_P(Metrics, FontTest, testing::ValuesIn(kMetricsCases), CaseName());

TEST_F(FontTest, ADoubleByteRunGetsTheExtraSpacingAndSingleBytesNone) {
  SetHeadlessFontMetrics([](const LOGFONTA& font) {
    TEXTMETRICA m = HeadlessDefaultMetrics(font);
    m.tmWeight = FW_BOLD;
    m.tmMaxCharWidth = 14;
    return m;
  });
  LOGFONTA bold = settings.logFont;
  bold.lfWeight = FW_BOLD;
  // Queued ahead of the command, which asks for the font while it runs.
  Run([&] { QueueFontAnswer(bold); });
  Command(IDM_VIEW_FONT);
  ASSERT_EQ(viewState.charExtra, 2);
  settings.showDbsp = 0;
  // The literal is split because c is a hex digit and would otherwise be read as part of the
  // escape before it.
  Load({"ab\x82\xa0\x82\xa2" "c"});
  std::vector<std::pair<std::string, int>> runs;
  for (const DrawOp& op : Repaint())
    if (op.kind == DrawOp::Kind::kText) runs.emplace_back(op.bytes, op.charExtra);
  EXPECT_EQ(runs, (std::vector<std::pair<std::string, int>>{
                      {"ab", 0}, {"\x82\xa0\x82\xa2", 2}, {"c", 0}}));
}

TEST_F(FontTest, ANarrowWindowStillHasOneRowAndOneColumn) {
  Run([] { MoveWindow(viewWindow, 0, 0, 3, 5, TRUE); });
  EXPECT_EQ(viewState.pageCols, 1);
  EXPECT_EQ(viewState.pageLines, 1);
}

TEST_F(FontTest, TheCaretIsLeftAloneWhileAnotherWindowHasTheFocus) {
  Load({"abc"});
  EXPECT_EQ(ShownCaret().owner, viewWindow);
  Run([] { SetFocus(mainWindow); });
  EXPECT_EQ(ShownCaret().owner, nullptr);
  // Overwrite mode turned on while the focus is elsewhere: only the size is kept.
  Send(WM_KEYDOWN, VK_INSERT, 1);
  // Send addresses viewWindow directly, as the focus is on mainWindow. The caret still moves to
  // column 1, which is why x is kCw once the focus returns.
  Send(WM_KEYDOWN, VK_RIGHT, 1);
  EXPECT_EQ(ShownCaret().owner, nullptr);
  Run([] { SetFocus(viewWindow); });
  EXPECT_EQ(ShownCaret().owner, viewWindow);
  EXPECT_EQ(ShownCaret().width, kCw);
  EXPECT_EQ(ShownCaret().x, kCw);
  Send(WM_KEYDOWN, VK_INSERT, 1);
}

}  // namespace
