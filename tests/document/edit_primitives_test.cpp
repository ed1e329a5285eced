/*
 * Runs the basic edits on small documents and compares both the resulting lines and the exact undo
 * records they leave. A successful edit must be reversible from those records, and a refused one
 * must leave text and log untouched. Memory failures are injected at chosen allocations to show
 * where an edit stops and what it keeps. The larger edits, deleting a range and overwriting, are
 * checked as series of basic records in one group that a single undo takes back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc_fixture.h"
#include "document/doc_alloc.h"

namespace {

// A copy of an undo record that can be compared. The meaning of extent depends on the kind: for
// deleted text or a deleted line it is the number of bytes removed, for inserted text it is the
// end offset. Inserting two bytes at offset 1 gives extent 3, and deleting bytes 1 to 4 also gives
// 3.
struct Rec {
  UndoKind kind;
  int lineNo;
  uint32_t offset;
  uint32_t extent;
  std::string payload;
  bool operator==(const Rec&) const = default;
};

// GoogleTest prints records with this when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Rec& r) {
  return out << "{kind " << r.kind << ", line " << r.lineNo << ", offset " << r.offset << ", extent "
             << r.extent << ", '" << r.payload << "'}";
}

// The undo stack, oldest record first.
std::vector<Rec> UndoRecords() {
  std::vector<Rec> records;
  // The log is linked from the newest record back, so each one is put at the front. A null payload
  // becomes an empty string.
  for (UndoRecord* r = undoLog.undoTop; r != nullptr; r = r->prev) {
    records.insert(records.begin(),
                   {r->kind, r->lineNo, r->offset, r->extent, r->payload != nullptr ? r->payload : ""});
  }
  return records;
}

using Lines = std::vector<std::string>;

}  // namespace

class Primitives : public DocumentTest {};

// Offsets in the records are bytes even when the edit took a character column: inserting "xy" at
// character 1, after a pair, records offset 2 and extent 4.
TEST_F(Primitives, EachPrimitiveRecordsItsInverse) {
  const int g = 7;
  struct Case {
    const char* name;
    Lines before;
    // The edit is a function, not a ready result, because NthLine has to look the line up after
    // LoadLines has built this case's document.
    int (*edit)(int group);
    Lines after;
    Rec record;
  } cases[] = {
      {"insert line before first", {"a", "b"},
       [](int group) { return InsertLineBefore(NthLine(0), "new", 3, 0, group); },
       {"new", "a", "b"}, {UNDO_LINE_INSERTED, 0, 0, 0, ""}},
      {"insert empty line", {"a", "b"},
       [](int group) { return InsertLineBefore(NthLine(1), nullptr, 0, 1, group); },
       {"a", "", "b"}, {UNDO_LINE_INSERTED, 1, 0, 0, ""}},
      {"delete first line", {"a\x82\xA0", "b"}, [](int group) { return DeleteLine(NthLine(0), 0, group); },
       {"b"}, {UNDO_LINE_DELETED, 0, 0, 3, "a\x82\xA0"}},
      {"delete last line", {"a", "bc"}, [](int group) { return DeleteLine(NthLine(1), 1, group); },
       {"a"}, {UNDO_LINE_DELETED, 1, 0, 2, "bc"}},
      {"delete bytes", {"abcdef"}, [](int group) { return DeleteBytes(NthLine(0), 1, 4, 0, group); },
       {"aef"}, {UNDO_TEXT_DELETED, 0, 1, 3, "bcd"}},
      {"delete chars to the end", {"x", "a\x82\xA0" "bc"},
       [](int group) { return DeleteChars(NthLine(1), 1, 4, 1, group); },
       {"x", "a"}, {UNDO_TEXT_DELETED, 1, 1, 4, "\x82\xA0" "bc"}},
      {"insert bytes", {"ad"}, [](int group) { return InsertBytes(NthLine(0), 1, "bc", 2, 0, group); },
       {"abcd"}, {UNDO_TEXT_INSERTED, 0, 1, 3, ""}},
      {"insert chars after a pair", {"\x82\xA0z"},
       [](int group) { return InsertChars(NthLine(0), 1, "xy", 2, 0, group); },
       {"\x82\xA0xyz"}, {UNDO_TEXT_INSERTED, 0, 2, 4, ""}},
      {"insert chars at the end", {"ab"}, [](int group) { return InsertChars(NthLine(0), 2, "c", 1, 0, group); },
       {"abc"}, {UNDO_TEXT_INSERTED, 0, 2, 3, ""}},
      {"join", {"ab", "cd", "e"}, [](int group) { return JoinWithNext(NthLine(0), 0, group); },
       {"abcd", "e"}, {UNDO_LINES_JOINED, 0, 2, 0, ""}},
      {"split", {"ab\x82\xA0" "cd"}, [](int group) { return SplitAtByte(NthLine(0), 2, 0, group); },
       {"ab", "\x82\xA0" "cd"}, {UNDO_LINE_SPLIT, 0, 2, 0, ""}},
      {"split at char count", {"x", "a\x82\xA0"}, [](int group) { return SplitAtChar(NthLine(1), 2, 1, group); },
       {"x", "a\x82\xA0", ""}, {UNDO_LINE_SPLIT, 1, 3, 0, ""}},
      {"split at char 0", {"abc"}, [](int group) { return SplitAtChar(NthLine(0), 0, 0, group); },
       {"", "abc"}, {UNDO_LINE_SPLIT, 0, 0, 0, ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadLines(c.before);
    EXPECT_EQ(c.edit(g), 1);
    EXPECT_EQ(DocLines(), c.after);
    ExpectConsistent();
    // An ASSERT, because the next line reads undoTop and needs a record to be there.
    ASSERT_EQ(UndoRecords(), std::vector<Rec>{c.record});
    EXPECT_EQ(undoLog.undoTop->group, g);
    // Undoing the record gives the text back.
    EXPECT_NE(UndoStep(nullptr, nullptr), nullptr);
    EXPECT_EQ(DocLines(), c.before);
    ExpectConsistent();
    // One step empties the log, which shows that the edit left a single record.
    EXPECT_EQ(UndoEmpty(), 1);
  }
}

// The first line is three bytes but two characters long, so byte 4 and character 3 are both just
// past its end. Mixing up the two units would let some of these calls through.
TEST_F(Primitives, BadArgumentsChangeAndRecordNothing) {
  struct Case {
    const char* name;
    int (*edit)();
  } cases[] = {
      {"insert line before null", [] { return InsertLineBefore(nullptr, "a", 1, 0, 1); }},
      {"insert line of null bytes", [] { return InsertLineBefore(NthLine(0), nullptr, 2, 0, 1); }},
      {"delete the only line", [] { LoadLines({"abc"}); return DeleteLine(NthLine(0), 0, 1); }},
      {"delete null line", [] { return DeleteLine(nullptr, 0, 1); }},
      {"delete bytes past the end", [] { return DeleteBytes(NthLine(0), 1, 4, 0, 1); }},
      {"delete empty byte span", [] { return DeleteBytes(NthLine(0), 2, 2, 0, 1); }},
      {"delete reversed byte span", [] { return DeleteBytes(NthLine(0), 2, 1, 0, 1); }},
      {"delete chars equal", [] { return DeleteChars(NthLine(0), 1, 1, 0, 1); }},
      {"delete chars past count", [] { return DeleteChars(NthLine(0), 0, 3, 0, 1); }},
      {"delete chars negative", [] { return DeleteChars(NthLine(0), -1, 1, 0, 1); }},
      {"insert bytes past the end", [] { return InsertBytes(NthLine(0), 4, "x", 1, 0, 1); }},
      {"insert zero bytes", [] { return InsertBytes(NthLine(0), 0, "x", 0, 0, 1); }},
      {"insert null bytes", [] { return InsertBytes(NthLine(0), 0, nullptr, 1, 0, 1); }},
      {"insert chars past count", [] { return InsertChars(NthLine(0), 3, "x", 1, 0, 1); }},
      {"insert chars negative", [] { return InsertChars(NthLine(0), -1, "x", 1, 0, 1); }},
      {"join the last line", [] { return JoinWithNext(NthLine(1), 1, 1); }},
      {"split past the end", [] { return SplitAtByte(NthLine(0), 4, 0, 1); }},
      {"split chars past count", [] { return SplitAtChar(NthLine(0), 3, 0, 1); }},
      {"split chars negative", [] { return SplitAtChar(NthLine(0), -1, 0, 1); }},
      {"overwrite past count", [] { return OverwriteChars(NthLine(0), 3, "x", 1, 0, 1); }},
      {"overwrite nothing", [] { return OverwriteChars(NthLine(0), 0, "x", 0, 0, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadLines({"a\x82\xA0", "bc"});
    Lines before = DocLines();
    // Holds for the single-line case as well: "abc" is three columns wide, the same as "a" and a
    // pair.
    int widest = document.widestLine;
    EXPECT_EQ(c.edit(), 0);
    // The case that deletes the only line loads its own one-line document, which cannot be
    // compared with before.
    if (DocLines().size() == 2) {
      EXPECT_EQ(DocLines(), before);
    }
    EXPECT_EQ(document.widestLine, widest);
    EXPECT_EQ(UndoEmpty(), 1);
    ExpectConsistent();
  }
}

TEST_F(Primitives, AllocationFailureChangesNothing) {
  struct Case {
    const char* name;
    // The loop below fails each of these in turn, so the number has to change if the edit
    // allocates more or fewer blocks.
    int allocations;  // blocks the edit needs before it records
    int (*edit)();
  } cases[] = {
      {"insert line", 2, [] { return InsertLineBefore(NthLine(1), "xyz", 3, 1, 1); }},
      {"delete bytes", 1, [] { return DeleteBytes(NthLine(0), 0, 2, 0, 1); }},
      {"insert bytes", 1, [] { return InsertBytes(NthLine(0), 1, "q", 1, 0, 1); }},
      {"join", 1, [] { return JoinWithNext(NthLine(0), 0, 1); }},
      {"split", 3, [] { return SplitAtByte(NthLine(0), 1, 0, 1); }},
  };
  for (const Case& c : cases) {
    for (int failing = 0; failing < c.allocations; ++failing) {
      SCOPED_TRACE(std::string(c.name) + " failing allocation " + std::to_string(failing));
      LoadLines({"abcd", "ef", "g"});
      // Lets the first `failing` allocations through and fails the one after them. It is set after
      // LoadLines, which allocates as well.
      FailAllocations(failing, 1);
      EXPECT_EQ(c.edit(), 0);
      // Switched off again before the next case loads its lines.
      FailAllocations(0, 0);
      EXPECT_EQ(DocLines(), (Lines{"abcd", "ef", "g"}));
      EXPECT_EQ(UndoEmpty(), 1);
      ExpectConsistent();
    }
  }
}

TEST_F(Primitives, WidestLineGrowsOnInsertAndJoinButNeverShrinks) {
  LoadLines({"abcdef", "gh", "ij"});
  EXPECT_EQ(document.widestLine, 6);
  DeleteBytes(NthLine(0), 0, 5, 0, 1);
  DeleteLine(NthLine(1), 1, 1);
  // The lines are now "", "f" and "ij", none wider than 2 columns, yet widestLine stays at 6.
  SplitAtByte(NthLine(0), 0, 0, 1);
  EXPECT_EQ(document.widestLine, 6);
  InsertChars(NthLine(2), 0, "\t\t", 2, 2, 1);  // "\t\tij": 10 columns
  EXPECT_EQ(document.widestLine, 10);
  InsertLineBefore(NthLine(0), "\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0", 12, 0, 1);
  EXPECT_EQ(document.widestLine, 12);
  // The first join adds an empty line to the 12 columns; the second adds "f" and makes 13.
  JoinWithNext(NthLine(0), 0, 1);
  JoinWithNext(NthLine(0), 0, 1);
  EXPECT_EQ(document.widestLine, 13);
  ExpectConsistent();
}

// A lead byte before a tab pairs with it; cutting the two apart gives the tab
// its columns back, and widestLine must cover them.
TEST_F(Primitives, ByteCutsInsideAPairStillCoverTheWidestLine) {
  // The lead byte and first tab form a pair of 2 columns, and the second tab fills up to 4.
  // Without the lead byte both are real tabs and reach 8.
  LoadLines({"\x82\t\t"});
  EXPECT_EQ(document.widestLine, 4);
  DeleteBytes(NthLine(0), 0, 1, 0, 1);
  EXPECT_EQ(document.widestLine, 8);
  LoadLines({"\x82\t\t\t"});
  // Leaves the lone lead byte on one line and three tabs, 12 columns wide, on the next.
  SplitAtByte(NthLine(0), 1, 0, 1);
  EXPECT_EQ(document.widestLine, 12);
}

TEST_F(Primitives, DeleteRangeAcrossLines) {
  struct Case {
    const char* name;
    int startCol, startLine, endCol, endLine;
    Lines after;
    int resultLine;  // number of the returned line afterwards
    // True when the range starts at column 0 and spans lines. The start line is then deleted whole
    // and the end line's node survives, with no join. Otherwise the end line is joined into the
    // start line, and that node is returned.
    bool resultWasEndLine;
    std::vector<Rec> records;
  } cases[] = {
      {"middle of 2 to middle of 5", 3, 2, 4, 5,
       {"l0-abcdef", "l1-abcdef", "l2-bcdef", "l6-abcdef"}, 2, false,
       {{UNDO_TEXT_DELETED, 2, 3, 6, "abcdef"},
        {UNDO_LINE_DELETED, 3, 0, 9, "l3-abcdef"},
        {UNDO_LINE_DELETED, 3, 0, 9, "l4-abcdef"},
        {UNDO_TEXT_DELETED, 3, 0, 4, "l5-a"},
        {UNDO_LINES_JOINED, 2, 3, 0, ""}}},
      {"column 0 to column 0", 0, 2, 0, 4,
       {"l0-abcdef", "l1-abcdef", "l4-abcdef", "l5-abcdef", "l6-abcdef"}, 2, true,
       {{UNDO_LINE_DELETED, 2, 0, 9, "l2-abcdef"}, {UNDO_LINE_DELETED, 2, 0, 9, "l3-abcdef"}}},
      {"end of a line to column 0 of the next", 9, 1, 0, 2,
       {"l0-abcdef", "l1-abcdefl2-abcdef", "l3-abcdef", "l4-abcdef", "l5-abcdef", "l6-abcdef"}, 1, false,
       {{UNDO_LINES_JOINED, 1, 9, 0, ""}}},
      {"column 0 to the end of the document", 0, 0, 9, 6, {""}, 0, true,
       {{UNDO_LINE_DELETED, 0, 0, 9, "l0-abcdef"},
        {UNDO_LINE_DELETED, 0, 0, 9, "l1-abcdef"},
        {UNDO_LINE_DELETED, 0, 0, 9, "l2-abcdef"},
        {UNDO_LINE_DELETED, 0, 0, 9, "l3-abcdef"},
        {UNDO_LINE_DELETED, 0, 0, 9, "l4-abcdef"},
        {UNDO_LINE_DELETED, 0, 0, 9, "l5-abcdef"},
        {UNDO_TEXT_DELETED, 0, 0, 9, "l6-abcdef"}}},
  };
  const Lines original = {"l0-abcdef", "l1-abcdef", "l2-abcdef", "l3-abcdef",
                          "l4-abcdef", "l5-abcdef", "l6-abcdef"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadLines(original);
    // Taken before the deletion, because the numbers shift and the surviving node is recognised by
    // its address.
    LineNode* endLine = NthLine(c.endLine);
    LineNode* result = DeleteRange(NthLine(c.startLine), c.startCol, c.startLine, c.endCol, c.endLine,
                                   c.startLine, 3);
    EXPECT_EQ(DocLines(), c.after);
    ExpectConsistent();
    EXPECT_EQ(result, NthLine(c.resultLine));
    if (c.resultWasEndLine) {
      EXPECT_EQ(result, endLine);
    }
    // Compares the order too, since undo replays the records from the last to the first.
    EXPECT_EQ(UndoRecords(), c.records);
    // One group: undone in one step.
    EXPECT_EQ(UndoWholeGroup(), 1);
    EXPECT_EQ(DocLines(), original);
    EXPECT_EQ(UndoEmpty(), 1);
    ExpectConsistent();
  }
}

TEST_F(Primitives, DeleteRangeOnOneLineAndRefusals) {
  LoadLines({"ab\x82\xA0" "cd", "x"});
  // Character columns 1 to 3 cover "b" and the pair, three bytes in all, and leave "acd".
  EXPECT_EQ(DeleteRange(NthLine(0), 1, 0, 3, 0, 0, 1), NthLine(0));
  EXPECT_EQ(DocLines(), (Lines{"acd", "x"}));
  LoadLines({"", "xy"});
  // The range holds just the break after an empty line. It is recorded as the deletion of that
  // line, not as a join, and the returned node is the old second line, now number 0.
  LineNode* result = DeleteRange(NthLine(0), 0, 0, 0, 1, 0, 1);
  EXPECT_EQ(result, NthLine(0));
  EXPECT_EQ(DocLines(), (Lines{"xy"}));
  EXPECT_EQ(UndoRecords(), (std::vector<Rec>{{UNDO_LINE_DELETED, 0, 0, 0, ""}}));

  // Loaded once for every refusal, so the checks after the loop catch a change made by any of
  // them.
  LoadLines({"abc", "def"});
  struct Case {
    int startCol, startLine, endCol, endLine;
  } refusals[] = {
      {1, 0, 1, 0},  // empty
      {2, 0, 1, 0},  // reversed
      {4, 0, 1, 1},  // start column past the line
      {0, 0, 4, 1},  // end column past the line
      {0, 0, 0, 2},  // end line missing
      {0, 1, 0, 0},  // end before start
      {-1, 0, 1, 1},
  };
  for (const auto& c : refusals) {
    EXPECT_EQ(DeleteRange(NthLine(0), c.startCol, c.startLine, c.endCol, c.endLine, 0, 1), nullptr);
  }
  EXPECT_EQ(DeleteRange(nullptr, 0, 0, 1, 0, 0, 1), nullptr);
  EXPECT_EQ(DocLines(), (Lines{"abc", "def"}));
  EXPECT_EQ(UndoEmpty(), 1);
}

// A failure in the first step gives null and an unchanged document. A later one keeps the steps
// already done and returns the start line, so a non-null result does not mean that the whole range
// is gone.
TEST_F(Primitives, DeleteRangeStopsWhereMemoryRunsOut) {
  // Each step takes a text block and then an undo record (with its payload).
  LoadLines({"abc", "mid", "def"});
  FailAllocations(0, 1);  // the first step, the start line's tail, fails
  EXPECT_EQ(DeleteRange(NthLine(0), 1, 0, 1, 2, 0, 1), nullptr);
  FailAllocations(0, 0);
  EXPECT_EQ(DocLines(), (Lines{"abc", "mid", "def"}));

  // The document is still whole after the refused call, so the count starts afresh. The sixth
  // allocation fails, which leaves "d" undeleted and the lines unjoined: "a" and "def".
  FailAllocations(5, 1);  // tail (3 blocks) and middle line (2 blocks) done, end line's head fails
  LineNode* result = DeleteRange(NthLine(0), 1, 0, 1, 2, 0, 1);
  FailAllocations(0, 0);
  EXPECT_EQ(result, NthLine(0));
  EXPECT_EQ(DocLines(), (Lines{"a", "def"}));
  ExpectConsistent();
  // The finished steps share one group, so even a partial deletion is undone at once.
  EXPECT_EQ(UndoWholeGroup(), 1);
  EXPECT_EQ(DocLines(), (Lines{"abc", "mid", "def"}));
}

// Overwriting keeps the text behind it in its display column where it can. A single byte over a
// pair is followed by a space, so "z" stays at column 3, and a pair over "bc" takes both bytes.
// Over the last byte there is nothing more to take, and the line grows by a column.
TEST_F(Primitives, OverwriteChars) {
  struct Case {
    const char* name;
    std::string before;
    int col;
    std::string bytes;
    std::string after;
    // How many undo records the overwrite leaves: 1 when it appends and up to 3 when the widths
    // differ.
    size_t records;
  } cases[] = {
      {"single byte over a pair", "a\x82\xA0z", 1, "x", "ax z", 3},
      {"pair over two single bytes", "abcd", 1, "\x82\xA0", "a\x82\xA0" "d", 3},
      {"pair over one pair", "\x82\xA0\x82\xA1", 0, "\x82\xA2", "\x82\xA2\x82\xA1", 2},
      {"at the end appends", "ab", 2, "c", "abc", 1},
      {"pair over the last byte", "ab", 1, "\x82\xA0", "a\x82\xA0", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadLines({c.before});
    EXPECT_EQ(OverwriteChars(NthLine(0), c.col, c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), 0, 4),
              1);
    EXPECT_EQ(DocLines(), Lines{c.after});
    EXPECT_EQ(UndoRecords().size(), c.records);
    // However many records there are, they share group 4 and go back in one undo.
    EXPECT_EQ(UndoWholeGroup(), 1);
    EXPECT_EQ(DocLines(), Lines{c.before});
  }
}
