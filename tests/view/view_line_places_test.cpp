// The places the view remembers on long lines must never outlive the text they
// were found on: after every edit, typed, pasted or undone, the caret stands
// where a plain model of the text puts it.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/support/sjis_model.h"
#include "tests/view/view_fixture.h"

namespace {

using Lines = std::vector<std::string>;

class LinePlacesTest : public ViewScenario {
 protected:
  // Automatic indenting and space removal are switched off so that edits change only what the
  // plain model changes. The base SetUp runs first because it saves the settings to restore.
  void SetUp() override {
    ViewScenario::SetUp();
    settings.tabCount = 4;
    settings.autoIndent = 0;
    settings.autoDeleteSpaces = 0;
  }
  // Adding the scrolled-off columns gives the column from the start of the line, however far the
  // view has scrolled.
  static int ShownColumn() { return viewState.caretScreenCol + viewState.leftColumn; }
};

TEST_F(LinePlacesTest, TypingAfterADeleteOnALongLineGoesInAtTheCaret) {
  Load({"\t\t" + std::string(6000, 'a')});
  // The two tabs fill columns 0 to 7, so column 20 is character 14, well inside the line; Home and
  // Delete then change the text in front of it.
  scenario->Click(viewWindow, X(20), Y(0));
  Key(VK_HOME);
  Command(IDM_EDIT_DELETE);
  Char('x');
  for (int i = 0; i < 13; ++i) Key(VK_RIGHT);
  Char('y');
  EXPECT_EQ(DocumentLines(), (Lines{"x\t" + std::string(12, 'a') + "y" + std::string(5988, 'a')}));
  EXPECT_EQ(viewState.caretCol, 15);
  // x takes column 0, the tab runs on to 4, twelve letters reach 16 and y ends at 17.
  EXPECT_EQ(ShownColumn(), 17);
  ExpectConsistent();
}

// The text and caret as a user expects them, kept with plain string work.
struct PlainEditor {
  Lines lines;
  int lineNo = 0;
  // Counts characters, not bytes; CaretByte turns it into an offset into the line.
  int col = 0;
  // The display column that Vertical aims for. It is not updated by the editing methods; the test
  // loop sets it after each step.
  int64_t desired = 0;
  int tab = 4;
  // Each entry is a whole copy of the text, so undoing needs no knowledge of the edit.
  std::vector<Lines> undo;
  std::vector<Lines> redo;

  std::string& Line() { return lines[static_cast<size_t>(lineNo)]; }
  size_t CaretByte() { return ModelCharBytes(Line(), col); }
  int ColumnOf(const std::string& line, int charIndex) const {
    return ModelWidth(line.substr(0, ModelCharBytes(line, charIndex)), tab);
  }
  int CaretColumn() { return ColumnOf(Line(), col); }
  // The character whose cells hold the column, or the line's end.
  int CharAtColumn(const std::string& line, int64_t column) const {
    int index = 0;
    int at = 0;
    for (size_t i = 0; i < line.size(); ++index) {
      const size_t size = ModelCharSize(line, i);
      // A tab runs to the next multiple of the tab width: with 4, both column 4 and column 5 lead
      // to 8. Since i moves by whole characters, a tab that is the second byte of a pair is not
      // taken for one.
      const int next = size == 2 ? at + 2 : line[i] == '\t' ? (at / tab + 1) * tab : at + 1;
      // A column on the right half of a wide character, or anywhere within a tab, yields that
      // character's own index.
      if (column < next) return index;
      at = next;
      i += size;
    }
    return index;
  }

  // An edit of its own group: history first, then the change.
  void Edit() {
    undo.push_back(lines);
    redo.clear();
  }
  // Cuts off the text after the caret, adds the pieces between line breaks, and puts the tail back
  // behind the last one. Pasting "ab", a break and "c" after the x of "xy" gives "xab" and "cy",
  // with the caret at 1. Line() is called afresh each time because lineNo moves and the insertion
  // can relocate the strings.
  void Insert(const std::string& bytes) {
    Edit();
    std::string tail = Line().substr(CaretByte());
    Line().erase(CaretByte());
    size_t from = 0;
    for (size_t end; (end = bytes.find("\r\n", from)) != std::string::npos; from = end + 2) {
      Line() += bytes.substr(from, end - from);
      lines.insert(lines.begin() + lineNo + 1, std::string());
      ++lineNo;
    }
    Line() += bytes.substr(from);
    // Counted before the tail returns, so the caret ends right behind the inserted text.
    col = ModelChars(Line());
    Line() += tail;
  }
  // At the end of a line the next line is joined on; at the end of the document nothing changes
  // and no history entry is made.
  void DeleteForward() {
    if (col < ModelChars(Line())) {
      Edit();
      const size_t from = CaretByte();
      Line().erase(from, ModelCharSize(Line(), from));
    } else if (lineNo + 1 < static_cast<int>(lines.size())) {
      Edit();
      Line() += lines[static_cast<size_t>(lineNo) + 1];
      lines.erase(lines.begin() + lineNo + 1);
    }
  }
  // Steps back one character, or to the end of the previous line, and deletes from there. Only the
  // caret has moved when DeleteForward saves the history, so the entry holds the text before the
  // edit.
  void BackSpace() {
    if (col == 0 && lineNo == 0) return;
    if (col > 0) {
      --col;
    } else {
      --lineNo;
      col = ModelChars(Line());
    }
    DeleteForward();
  }
  void Home() {
    if (col != 0) {
      col = 0;
      return;
    }
    size_t i = 0;
    while (i < Line().size()) {
      // The full-width space is one character of two bytes, so i advances by 2 and col by 1.
      const bool wideSpace = Line().compare(i, 2, "\x81\x40") == 0;
      if (!wideSpace && Line()[i] != ' ' && Line()[i] != '\t') break;
      i += wideSpace ? 2 : 1;
      ++col;
    }
  }
  void Vertical(int step) {
    lineNo = std::clamp(lineNo + step, 0, static_cast<int>(lines.size()) - 1);
    // Runs even when the clamp kept the line, so Up on the first line still moves the caret to the
    // desired column.
    col = CharAtColumn(Line(), desired);
  }
};

// Pieces of text: letters, tabs, kanji, full-width spaces and a tab that is the
// second byte of a pair.
const char* const kPieces[] = {"abc", "\t", "\x8a\xbf\x8e\x9a", "\x81\x40", "x\t\t", "\x81\t", "\x88\x9f", "q"};

// Adds whole pieces, so no pair is cut in half; the result can exceed the requested size by up to
// 3 bytes.
std::string LongText(std::mt19937& random, size_t bytes) {
  std::string text;
  while (text.size() < bytes) text += kPieces[random() % std::size(kPieces)];
  return text;
}

class RandomLongLineEdits : public LinePlacesTest, public testing::WithParamInterface<unsigned> {};

TEST_P(RandomLongLineEdits, KeepTheCaretWhereThePlainModelHasIt) {
  // The test parameter is the seed, so a failing step can be repeated with the same sequence of
  // actions.
  std::mt19937 random(GetParam());
  PlainEditor model;
  // Seeds 1 to 8 give tab widths 4, 5, 6, 7, 8, 3, 4 and 5. The view and the model must use the
  // same one.
  model.tab = settings.tabCount = 3 + static_cast<int>(GetParam() % 6);
  model.lines = {LongText(random, 5000), "short\tline", LongText(random, 4500), LongText(random, 9000)};
  Load(model.lines);

  for (int step = 0; step < 800; ++step) {
    const unsigned action = random() % 20;
    std::string what;
    switch (action) {
      case 0: case 1: case 2: {
        const char letter = static_cast<char>('a' + random() % 26);
        what = std::string("type ") + letter;
        Char(static_cast<BYTE>(letter));
        model.Insert(std::string(1, letter));
        break;
      }
      case 3:
        what = "type a tab";
        Char('\t');
        model.Insert("\t");
        break;
      case 4: {
        const char* pair = random() % 2 ? "\x8a\xbf" : "\x81\x40";
        what = "type a pair";
        // The pair arrives as two WM_CHAR messages but is one Insert in the model, so a single
        // undo must remove both bytes.
        Char(static_cast<BYTE>(pair[0]));
        Char(static_cast<BYTE>(pair[1]));
        model.Insert(pair);
        break;
      }
      case 5: case 6:
        what = "Delete";
        Command(IDM_EDIT_DELETE);
        model.DeleteForward();
        break;
      case 7: case 8:
        what = "BackSpace";
        Char(8);
        model.BackSpace();
        break;
      case 9: {
        std::string text = kPieces[random() % std::size(kPieces)];
        text += kPieces[random() % std::size(kPieces)];
        // Now and then a line break, and now and then as much as a long line.
        if (random() % 8 == 0) text += "\r\n" + std::string(kPieces[random() % std::size(kPieces)]);
        if (random() % 16 == 0) text += LongText(random, 4200);
        what = "paste";
        PutClipboard(text);
        Command(IDM_EDIT_PASTE);
        model.Insert(text);
        break;
      }
      case 10: case 11: {
        const int row = static_cast<int>(random() % kViewRows);
        const int screenCol = static_cast<int>(random() % kViewCols);
        what = "click at row " + std::to_string(row) + " column " + std::to_string(screenCol);
        // The target is worked out before the click, which may scroll the view and change
        // topLineNo and leftColumn. A row below the last line counts as the last line.
        model.lineNo = std::min(viewState.topLineNo + row, static_cast<int>(model.lines.size()) - 1);
        model.col = model.CharAtColumn(model.Line(), static_cast<int64_t>(viewState.leftColumn) + screenCol);
        scenario->Click(viewWindow, X(screenCol), Y(row));
        break;
      }
      case 12:
        what = "Left";
        Key(VK_LEFT);
        if (model.col > 0) {
          --model.col;
        } else if (model.lineNo > 0) {
          --model.lineNo;
          model.col = ModelChars(model.Line());
        }
        break;
      case 13:
        what = "Right";
        Key(VK_RIGHT);
        if (model.col < ModelChars(model.Line())) {
          ++model.col;
        } else if (model.lineNo + 1 < static_cast<int>(model.lines.size())) {
          ++model.lineNo;
          model.col = 0;
        }
        break;
      case 14:
        what = "Home";
        Key(VK_HOME);
        model.Home();
        break;
      case 15:
        what = "End";
        Key(VK_END);
        model.col = ModelChars(model.Line());
        break;
      case 16: case 17:
        what = action == 16 ? "Up" : "Down";
        Key(action == 16 ? VK_UP : VK_DOWN);
        model.Vertical(action == 16 ? -1 : 1);
        break;
      case 18: case 19: {
        // The caret after an undo or redo is the command's to choose; the
        // text is the one before or after the edit, and the caret must be
        // drawn where that text puts it.
        const bool isUndo = action == 18;
        what = isUndo ? "Undo" : "Redo";
        std::vector<Lines>& from = isUndo ? model.undo : model.redo;
        std::vector<Lines>& to = isUndo ? model.redo : model.undo;
        Command(isUndo ? IDM_EDIT_UNDO : IDM_EDIT_REDO);
        // With an empty history the model stays as it is, so the command must leave the text alone
        // as well.
        if (!from.empty()) {
          to.push_back(model.lines);
          model.lines = from.back();
          from.pop_back();
        }
        // Copied from the view, so for undo and redo the caret comparisons below hold trivially;
        // the range checks and the ShownColumn comparison are what test it.
        model.lineNo = viewState.caretLineNo;
        model.col = viewState.caretCol;
        break;
      }
    }
    // Up and Down leave the desired column alone, undo and redo take the view's, and other actions
    // reset it to the caret's column.
    if (action >= 18)
      model.desired = viewState.desiredColumn;
    else if (action != 16 && action != 17)
      model.desired = model.CaretColumn();
    what = "step " + std::to_string(step) + ": " + what;

    // Compared first, because the checks that follow measure the caret against the model's lines.
    ASSERT_EQ(DocumentLines(), model.lines) << what;
    ASSERT_EQ(viewState.caretLineNo, model.lineNo) << what;
    ASSERT_GE(model.col, 0) << what;
    ASSERT_LE(model.col, ModelChars(model.Line())) << what;
    ASSERT_EQ(viewState.caretCol, model.col) << what;
    ASSERT_EQ(ShownColumn(), model.CaretColumn()) << what;
    ASSERT_EQ(viewState.desiredColumn, model.desired) << what;
    // No action here extends a selection, so the anchor must follow the caret at each step.
    ASSERT_EQ(viewState.anchorCol, viewState.caretCol) << what;
    ASSERT_EQ(viewState.anchorLineNo, viewState.caretLineNo) << what;
  }
}

// The upper bound is excluded, so the seeds are 1 to 8.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomLongLineEdits, testing::Range(1u, 9u));

}  // namespace
