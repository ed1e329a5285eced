// Lines read from a file share a few large blocks; every edit of them, and
// its undo and redo, must give the same text as on lines of their own, and
// freeing the document must free only what the lines own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/document.h"
#include "document/undo_groups.h"
#include "files/text_file.h"
#include "tests/support/sjis_model.h"
#include "textfile_fixture.h"

namespace {

using Lines = std::vector<std::string>;

class EditReadLines : public TextFileTest {};

TEST_F(EditReadLines, EveryPrimitiveOnReadLinesUndoesAndRedoes) {
  std::string longLine;
  while (longLine.size() < 9000) longLine += "ab\t\x82\xA0 ";
  const Lines read = {"first", "", longLine, "\x82\xA0\x82\xA2", "", "last"};
  std::string file;
  for (const std::string& line : read) file += line + "\r\n";
  ASSERT_EQ(ReadTextFile(WriteBytes("in.txt", file).c_str()), 1);
  ClearUndoLog();
  Lines model = read;
  model.push_back("");
  ASSERT_EQ(DocLines(), model);

  auto nth = [](int n) { return LineAt(n); };
  const int g = NextEditGroup();
  ASSERT_EQ(InsertBytes(nth(0), 5, "!", 1, 0, g), 1);  // a short read line grows
  model[0] += "!";
  ASSERT_EQ(InsertBytes(nth(1), 0, "x", 1, 1, g), 1);  // so does the shared empty one
  model[1] = "x";
  ASSERT_EQ(DeleteBytes(nth(2), 1, 3, 2, g), 1);  // a long one shrinks where it lies
  model[2].erase(1, 2);
  ASSERT_EQ(OverwriteChars(nth(2), 0, "\x88\x9F", 2, 2, g), 1);
  ModelOverwrite(model[2], 0, "\x88\x9F");
  ASSERT_EQ(SplitAtByte(nth(2), 8000, 2, g), 1);  // its tail keeps the read block
  model.insert(model.begin() + 3, model[2].substr(8000));
  model[2].erase(8000);
  ASSERT_EQ(SplitAtByte(nth(2), 10, 2, g), 1);  // its head keeps it
  model.insert(model.begin() + 3, model[2].substr(10));
  model[2].erase(10);
  ASSERT_EQ(InsertBytes(nth(4), 3, "yz", 2, 4, g), 1);  // the tail, read, grows
  model[4].insert(3, "yz");
  ASSERT_EQ(JoinWithNext(nth(5), 5, g), 1);
  model[5] += model[6];
  model.erase(model.begin() + 6);
  ASSERT_EQ(DeleteLine(nth(6), 6, g), 1);
  model.erase(model.begin() + 6);
  ASSERT_EQ(DocLines(), model);
  for (LineNode* line = document.firstLine; line != nullptr; line = line->next) {
    EXPECT_EQ(line->charCount, ModelChars(std::string(line->text, line->byteLength)));
  }

  const Lines all = model;
  ASSERT_EQ(UndoWholeGroup(), 1);
  Lines before = read;
  before.push_back("");
  EXPECT_EQ(DocLines(), before);
  ASSERT_EQ(RedoWholeGroup(), 1);
  EXPECT_EQ(DocLines(), all);
  FreeAllLines();
  ClearUndoLog();
}

}  // namespace
