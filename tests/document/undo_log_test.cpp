#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "doc_fixture.h"
#include "document/doc_alloc.h"

namespace {
using Lines = std::vector<std::string>;

// Types one character as its own group, at the end of line 0.
void Type(const char* c) {
  int g = NextEditGroup();
  InsertChars(NthLine(0), NthLine(0)->charCount, c, static_cast<uint32_t>(std::strlen(c)), 0, g);
}
}  // namespace

class Undo : public DocumentTest {};

TEST_F(Undo, EmptyStacksDoNothing) {
  EXPECT_EQ(UndoTopGroup(), 0);
  EXPECT_EQ(RedoTopGroup(), 0);
  EXPECT_EQ(UndoStep(nullptr, nullptr), nullptr);
  EXPECT_EQ(RedoStep(nullptr, nullptr), nullptr);
  EXPECT_EQ(UndoWholeGroup(), 0);
  EXPECT_EQ(RedoWholeGroup(), 0);
  int col = 5, lineNo = 5;
  EXPECT_EQ(UndoCaretPosition(&col, &lineNo), nullptr);
  EXPECT_EQ(col, 5);
  EXPECT_EQ(lineNo, 5);
}

TEST_F(Undo, GroupsAreUndoneOneAtATimeAndANewEditEmptiesRedo) {
  Type("a");
  Type("b");
  EXPECT_EQ(UndoWholeGroup(), 1);
  EXPECT_EQ(DocLines(), Lines{"a"});
  EXPECT_EQ(RedoWholeGroup(), 1);
  EXPECT_EQ(DocLines(), Lines{"ab"});
  EXPECT_EQ(UndoWholeGroup(), 1);
  EXPECT_EQ(RedoEmpty(), 0);
  Type("c");
  EXPECT_EQ(RedoEmpty(), 1);
  EXPECT_EQ(DocLines(), Lines{"ac"});
}

TEST_F(Undo, StepReportsLineDeltaAndChangedLines) {
  struct Case {
    const char* name;
    Lines before;
    void (*edit)(int group);
    int lineDelta;
    int linesChanged;
  } cases[] = {
      {"line inserted", {"a", "b"}, [](int g) { InsertLineBefore(NthLine(1), "x", 1, 1, g); }, -1, 0},
      {"line deleted", {"a", "b"}, [](int g) { DeleteLine(NthLine(0), 0, g); }, 1, 0},
      {"text inserted", {"ab"}, [](int g) { InsertBytes(NthLine(0), 1, "x", 1, 0, g); }, 0, 1},
      {"text deleted", {"ab"}, [](int g) { DeleteBytes(NthLine(0), 0, 1, 0, g); }, 0, 1},
      {"split", {"ab"}, [](int g) { SplitAtByte(NthLine(0), 1, 0, g); }, -1, 1},
      {"joined", {"a", "b"}, [](int g) { JoinWithNext(NthLine(0), 0, g); }, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoadLines(c.before);
    c.edit(NextEditGroup());
    int lineDelta = 9, linesChanged = 9;
    LineNode* line = UndoStep(&lineDelta, &linesChanged);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(DocLines(), c.before);
    EXPECT_EQ(lineDelta, c.lineDelta);
    EXPECT_EQ(linesChanged, c.linesChanged);
    EXPECT_EQ(RedoTopGroup(), 1);
    // Redo reverses it again with the opposite delta.
    EXPECT_NE(RedoStep(&lineDelta, &linesChanged), nullptr);
    EXPECT_EQ(lineDelta, -c.lineDelta);
    EXPECT_EQ(UndoTopGroup(), 1);
    EXPECT_EQ(RedoEmpty(), 1);
  }
}

TEST_F(Undo, CaretPositionIsTheRecordsLineAndCharacter) {
  LoadLines({"x", "\x82\xA0\x82\xA0" "ab"});
  InsertChars(NthLine(1), 3, "!", 1, 1, NextEditGroup());
  int col = -1, lineNo = -1;
  EXPECT_EQ(UndoCaretPosition(&col, &lineNo), NthLine(1));
  EXPECT_EQ(col, 3);  // byte offset 5 is character 3
  EXPECT_EQ(lineNo, 1);
  UndoStep(nullptr, nullptr);
  EXPECT_EQ(RedoCaretPosition(&col, &lineNo), NthLine(1));
  EXPECT_EQ(col, 3);
}

TEST_F(Undo, SavedPointFollowsUndoRedoAndNewEdits) {
  EXPECT_EQ(IsAtSavedPoint(), 1);  // untouched document
  Type("a");
  EXPECT_EQ(IsAtSavedPoint(), 0);
  UndoWholeGroup();
  EXPECT_EQ(IsAtSavedPoint(), 1);
  RedoWholeGroup();
  MarkSaved();
  EXPECT_EQ(IsAtSavedPoint(), 1);
  UndoWholeGroup();
  EXPECT_EQ(IsAtSavedPoint(), 0);
  RedoWholeGroup();
  EXPECT_EQ(IsAtSavedPoint(), 1);
  UndoWholeGroup();
  Type("b");  // the saved group is gone from both stacks
  EXPECT_EQ(IsAtSavedPoint(), 0);
  while (UndoWholeGroup()) EXPECT_EQ(IsAtSavedPoint(), 0);
  ClearUndoLog();
  EXPECT_EQ(NextEditGroup(), 1);
  EXPECT_EQ(IsAtSavedPoint(), 1);
}

TEST_F(Undo, MultiLineGroupsComeBackInOneStep) {
  LoadLines({"  indented text", "next"});
  // Enter in the middle with auto-indent: split, copy the indent, drop trailing blank.
  int g = NextEditGroup();
  SplitAtChar(NthLine(0), 11, 0, g);
  InsertChars(NthLine(1), 0, "  ", 2, 1, g);
  DeleteChars(NthLine(0), 10, 11, 0, g);
  EXPECT_EQ(DocLines(), (Lines{"  indented", "  text", "next"}));
  // A paste of three lines at the end, its own group.
  g = NextEditGroup();
  SplitAtChar(NthLine(2), 4, 2, g);
  InsertChars(NthLine(2), 4, "A", 1, 2, g);
  InsertLineBefore(NthLine(3), "B", 1, 3, g);
  InsertChars(NthLine(4), 0, "C", 1, 4, g);
  EXPECT_EQ(DocLines(), (Lines{"  indented", "  text", "nextA", "B", "C"}));

  EXPECT_EQ(UndoWholeGroup(), 1);
  EXPECT_EQ(DocLines(), (Lines{"  indented", "  text", "next"}));
  EXPECT_EQ(UndoWholeGroup(), 1);
  EXPECT_EQ(DocLines(), (Lines{"  indented text", "next"}));
  EXPECT_EQ(RedoWholeGroup(), 1);
  EXPECT_EQ(RedoWholeGroup(), 1);
  EXPECT_EQ(DocLines(), (Lines{"  indented", "  text", "nextA", "B", "C"}));
  ExpectConsistent();
}

TEST_F(Undo, DeletedFirstLineComesBackAsTheFirstLine) {
  LoadLines({"first", "second"});
  DeleteLine(NthLine(0), 0, NextEditGroup());
  UndoWholeGroup();
  EXPECT_EQ(DocLines(), (Lines{"first", "second"}));
  EXPECT_STREQ(document.firstLine->text, "first");
}

// InsertLineBefore cannot put a line after the last one; the undo must not put
// the deleted last line before it instead.
TEST_F(Undo, DeletedLastLineComesBackAtTheEnd) {
  for (const std::string& text : {std::string("last"), std::string()}) {
    LoadLines({"first", text});
    DeleteLine(NthLine(1), 1, NextEditGroup());
    EXPECT_EQ(UndoWholeGroup(), 1);
    EXPECT_EQ(DocLines(), (Lines{"first", text}));
    ExpectConsistent();
    EXPECT_EQ(RedoWholeGroup(), 1);
    EXPECT_EQ(DocLines(), Lines{"first"});
    EXPECT_EQ(UndoWholeGroup(), 1);
    EXPECT_EQ(DocLines(), (Lines{"first", text}));
  }
}

TEST_F(Undo, ARecordThatCannotBeStoredDropsTheHistoryAndTheSavedPoint) {
  LoadLines({"abc"});
  Type("d");
  MarkSaved();
  Type("e");
  UndoWholeGroup();  // "e" now waits on the redo stack
  // The edit's text block succeeds, its undo record does not.
  FailAllocations(1, 1);
  EXPECT_EQ(InsertChars(NthLine(0), 0, "X", 1, 0, NextEditGroup()), 1);
  FailAllocations(0, 0);
  EXPECT_EQ(DocLines(), Lines{"Xabcd"});
  EXPECT_EQ(UndoEmpty(), 1);
  EXPECT_EQ(RedoEmpty(), 1);
  EXPECT_EQ(IsAtSavedPoint(), 0);
  // Later edits are recorded again, but never lead back to "saved".
  Type("f");
  EXPECT_EQ(UndoWholeGroup(), 1);
  EXPECT_EQ(DocLines(), Lines{"Xabcd"});
  EXPECT_EQ(IsAtSavedPoint(), 0);
  MarkSaved();
  EXPECT_EQ(IsAtSavedPoint(), 1);
}

TEST_F(Undo, AFailedInverseKeepsTheRecordForAnotherTry) {
  LoadLines({"abc"});
  Type("d");
  FailAllocations(0, 1);  // the inverse DeleteBytes cannot get its block
  EXPECT_EQ(UndoStep(nullptr, nullptr), nullptr);
  FailAllocations(0, 0);
  EXPECT_EQ(DocLines(), Lines{"abcd"});
  EXPECT_EQ(UndoTopGroup(), 1);
  EXPECT_EQ(UndoWholeGroup(), 1);
  EXPECT_EQ(DocLines(), Lines{"abc"});
}

TEST_F(Undo, RecordFailureWhileUndoingStopsTheStepCleanly) {
  LoadLines({"abc"});
  Type("d");
  Type("e");
  // The inverse of "e" gets its block, its redo record fails.
  FailAllocations(1, 1);
  EXPECT_NE(UndoStep(nullptr, nullptr), nullptr);
  FailAllocations(0, 0);
  EXPECT_EQ(DocLines(), Lines{"abcd"});
  EXPECT_EQ(UndoEmpty(), 1);
  EXPECT_EQ(RedoEmpty(), 1);
  EXPECT_EQ(IsAtSavedPoint(), 0);
}

// Each allocation of undoing, and then of redoing, the deletion of the last line
// fails in turn. The lines then hold only text that was there, and a history
// that is kept still leads to both ends.
TEST_F(Undo, EveryAllocationFailingInTurnAroundTheLastLineLeavesSoundText) {
  const std::string last = "the last line, longer than the allocator's own bookkeeping";
  const Lines deleted{"first"};
  const Lines restored{"first", last};
  const Lines halfway{"first", ""};
  for (const bool redoing : {false, true}) {
    const Lines& from = redoing ? restored : deleted;
    const Lines& to = redoing ? deleted : restored;
    auto forward = redoing ? RedoWholeGroup : UndoWholeGroup;
    auto back = redoing ? UndoWholeGroup : RedoWholeGroup;
    bool clean = false;
    for (int skip = 0; !clean && skip < 64; ++skip) {
      SCOPED_TRACE((redoing ? "redo, allocation " : "undo, allocation ") + std::to_string(skip));
      LoadLines(restored);
      DeleteLine(NthLine(1), 1, NextEditGroup());
      if (redoing) {
        ASSERT_EQ(UndoWholeGroup(), 1);
      }
      FailAllocations(skip, 1);
      forward();
      FailAllocations(0, 0);
      ExpectConsistent();
      const Lines now = DocLines();
      ASSERT_TRUE(now == from || now == to || now == halfway);
      const bool historyKept = !UndoEmpty() || !RedoEmpty();
      clean = now == to && historyKept && (redoing ? RedoEmpty() : UndoEmpty());
      if (!historyKept) {
        EXPECT_EQ(IsAtSavedPoint(), 0);
        continue;
      }
      // What failed is tried again, then taken back.
      if (now != to) {
        EXPECT_EQ(forward(), 1);
      }
      EXPECT_EQ(DocLines(), to);
      EXPECT_EQ(back(), 1);
      EXPECT_EQ(DocLines(), from);
      ExpectConsistent();
    }
    EXPECT_TRUE(clean) << "some allocation of the step never got to fail";
  }
}

TEST_F(Undo, WholeGroupKeepsTheViewCaretOnALiveLine) {
  LoadLines({"a", "b", "c", "d"});
  testCaret.line = NthLine(3);
  testCaret.lineNo = 3;
  int g = NextEditGroup();
  JoinWithNext(NthLine(2), 2, g);
  testCaret.line = NthLine(2);
  testCaret.lineNo = 2;
  DeleteLine(NthLine(2), 2, g);
  testCaret.line = NthLine(1);
  testCaret.lineNo = 1;
  EXPECT_EQ(UndoWholeGroup(), 1);
  EXPECT_EQ(DocLines(), (Lines{"a", "b", "c", "d"}));
  EXPECT_EQ(testCaret.line, NthLine(testCaret.lineNo));
  EXPECT_EQ(RedoWholeGroup(), 1);
  EXPECT_EQ(DocLines(), (Lines{"a", "b"}));
  EXPECT_EQ(testCaret.line, NthLine(testCaret.lineNo));
}
