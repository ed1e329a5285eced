// The view as drawn on the desktop: columns, colours and marks against a reference.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <cstdlib>

#include "platform/core/cp932_convert.h"
#include "platform/qt/qt_backend.h"
#include "platform/win32.h"
#include "tests/desktop/desktop_run.h"

namespace {

// Tabs at two places of the grid, kanji, a full-width space, a line end, bytes that
// are not CP932 (shown as marks in their columns) and the end.
const std::string kFixture =
    "a\tb\x81\x40\x8a\xbf\x8e\x9a!\r\n"    // a TAB b 全角空白 漢字 !
    "\t\x82\xa0x\tyz\r\n"                 // TAB あ x TAB yz
    "end\x80\x85\x40";                  // end, then a byte and a pair that are no CP932

std::string ReferencePath(const char* name = "view_reference.png") {
  return std::string(RUVO_DESKTOP_TEST_DIR) + "/" + name;
}

// Cells of 8 x 8 pixels that differ: a wrong column, colour or mark changes many
// pixels of a cell by more than a little (the light grey of the marks is 63 from
// white); a few edge pixels of glyphs may differ between font renderers.
int DifferingCells(const QImage& a, const QImage& b, QImage* marked) {
  int differing = 0;
  *marked = a.convertToFormat(QImage::Format_RGB32);
  for (int cy = 0; cy < a.height(); cy += 8) {
    for (int cx = 0; cx < a.width(); cx += 8) {
      int bad = 0;
      for (int y = cy; y < std::min(cy + 8, a.height()); ++y) {
        for (int x = cx; x < std::min(cx + 8, a.width()); ++x) {
          QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
          int diff = std::max({std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                               std::abs(p.blue() - q.blue())});
          if (diff > 24) ++bad;
        }
      }
      if (bad > 2) {
        ++differing;
        for (int x = cx; x < std::min(cx + 8, a.width()); ++x) marked->setPixelColor(x, cy, Qt::red);
      }
    }
  }
  return differing;
}

TEST(DesktopRendering, ViewWithTabsKanjiWideSpaceSelectionAndMarksMatchesTheReference) {
  TempFolder folder;
  const std::string& home = folder.path;
  std::string path = home + "/marks.txt";
  WriteBytes(path, kFixture);
  std::string picture = home + "/view.png";
  int result = RunProgram(
      {path},
      {
          Do([] {
            // From "b" on line 0 to column 2 of line 1: the selection crosses a line end.
            PressKey(Qt::Key_Right);
            PressKey(Qt::Key_Right);
            PressKey(Qt::Key_Down, Qt::ShiftModifier);
            PressKey(Qt::Key_Right, Qt::ShiftModifier);
          }),
          Do([picture] {
            QImage view = PictureOfWindow(ViewWindowOfProgram());
            view.copy(0, 0, std::min(view.width(), 240), std::min(view.height(), 64)).save(
                QString::fromStdString(picture));
          }),
          // Saved as it was read: the marks never change the document.
          Do([] { PressKey(Qt::Key_S, Qt::ControlModifier); }),
          Do([] { CloseMainWindow(); }),
      },
      home);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(path), kFixture);
  QImage drawn(QString::fromStdString(picture));
  ASSERT_FALSE(drawn.isNull());
  if (std::getenv("RUVO_UPDATE_REFERENCE")) drawn.save(QString::fromStdString(ReferencePath()));
  QImage reference(QString::fromStdString(ReferencePath()));
  ASSERT_FALSE(reference.isNull()) << "no reference image at " << ReferencePath();
  ASSERT_EQ(drawn.size(), reference.size());
  QImage marked;
  int differing = DifferingCells(drawn, reference, &marked);
  if (differing > 0) marked.save(QString::fromStdString(home + "/differences.png"));
  EXPECT_EQ(differing, 0) << "see " << home << "/differences.png";
}

// Compares a picture with its reference image, which RUVO_UPDATE_REFERENCE
// replaces instead.
void ExpectMatchesReference(const std::string& picture, const char* name, const std::string& home) {
  QImage drawn(QString::fromStdString(picture));
  ASSERT_FALSE(drawn.isNull());
  if (std::getenv("RUVO_UPDATE_REFERENCE")) drawn.save(QString::fromStdString(ReferencePath(name)));
  QImage reference(QString::fromStdString(ReferencePath(name)));
  ASSERT_FALSE(reference.isNull()) << "no reference image at " << ReferencePath(name);
  ASSERT_EQ(drawn.size(), reference.size());
  QImage marked;
  int differing = DifferingCells(drawn, reference, &marked);
  if (differing > 0) marked.save(QString::fromStdString(home + "/differences.png"));
  EXPECT_EQ(differing, 0) << "see " << home << "/differences.png";
}

// One paragraph wrapped at the window's edge: a full stop and closing brackets
// hang at the ends of rows, an opening bracket goes down with its word, an
// ASCII word stays whole, only the real line end has its mark, and a selection
// runs on from one row to the next.
TEST(DesktopRendering, WrappedParagraphMatchesTheReference) {
  std::string paragraph;
  ASSERT_TRUE(Utf8ToCp932(
      // 32 columns, 30 before the two kept for a hanging character:
      "あいうえおかきくけこさしすせそ。"      // the full stop hangs in columns 30-31
      "たちつてとなにぬねのはひふへ「まみ」"  // the bracket goes down with まみ
      "ruvo keeps wrapping, whole words. "   // "whole" goes down whole
      "やゆよらりるれろっ"                    // the small kana hangs
      "た（わをん）。\r\n"
      "end",
      &paragraph));
  TempFolder folder;
  const std::string& home = folder.path;
  std::string path = home + "/paragraph.txt";
  WriteBytes(path, paragraph);
  std::string picture = home + "/wrapped.png";
  int result = RunProgram(
      {path},
      {
          Do([] { TopWidgetOf(MainWindowOfProgram())->resize(260, 300); }),
          Do([] { PressKey(Qt::Key_W, Qt::ControlModifier); }),
          Do([] {
            // A selection across the first row break, from え to the same column below.
            for (int i = 0; i < 3; ++i) PressKey(Qt::Key_Right);
            PressKey(Qt::Key_Down, Qt::ShiftModifier);
          }),
          Do([picture] {
            QImage view = PictureOfWindow(ViewWindowOfProgram());
            view.copy(0, 0, view.width(), std::min(view.height(), 112)).save(
                QString::fromStdString(picture));
          }),
          Do([] { PressKey(Qt::Key_S, Qt::ControlModifier); }),
          Do([] { CloseMainWindow(); }),
      },
      home);
  ASSERT_EQ(result, 0);
  // Wrapping is display only: the file is saved as it was read.
  EXPECT_EQ(ReadBytes(path), paragraph);
  ExpectMatchesReference(picture, "view_wrapped_reference.png", home);
}

// Writes the picture of the editor that the README shows, when asked for with
// RUVO_SCREENSHOT=path; skipped otherwise.
TEST(DesktopRendering, Screenshot) {
  const char* target = std::getenv("RUVO_SCREENSHOT");
  if (target == nullptr) GTEST_SKIP() << "set RUVO_SCREENSHOT to a path to write the screenshot";
  std::string text;
  ASSERT_TRUE(Utf8ToCp932(
      "【メモ】　ruvo の使い方\r\n"
      "\tタブは→、全角の空白は□で表示されます。\r\n"
      "\t改行は↓、文書の終わりは←です。\r\n"
      "\r\n"
      "・半角の文字は１桁、漢字は２桁の升目に並びます。\r\n"
      "・選択した範囲は色を変えて表示されます。\r\n"
      "\r\n"
      "\t項目\t\t値\r\n"
      "\tタブ幅\t\t4\r\n"
      "\t文字コード\tシフトJIS\r\n"
      "\t改行\t\tCR LF",
      &text));
  TempFolder folder;
  const std::string& home = folder.path;
  std::string path = home + "/memo.txt";
  WriteBytes(path, text);
  int result = RunProgram(
      {path},
      {
          Do([] { TopWidgetOf(MainWindowOfProgram())->resize(720, 420); }),
          Do([] {
            for (int i = 0; i < 4; ++i) PressKey(Qt::Key_Down);
            PressKey(Qt::Key_Right);
            PressKey(Qt::Key_Down, Qt::ShiftModifier);
            for (int i = 0; i < 6; ++i) PressKey(Qt::Key_Right, Qt::ShiftModifier);
          }),
          Do([target] { TopWidgetOf(MainWindowOfProgram())->grab().save(QString::fromUtf8(target)); }),
          Do([] { CloseMainWindow(); }),
      },
      home);
  ASSERT_EQ(result, 0);
}

}  // namespace
