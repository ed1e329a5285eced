/*
 * Undoes or redoes records until the group number on top of the stack changes. One loop serves
 * both directions through function pointers to the top group, the caret position and the step.
 */
#include "document/undo_groups.h"

#include "document/line_list.h"
#include "document/undo_log.h"

namespace {

void KeepCaretOn(LineNode* line, int lineNo) {
  if (lineCursor.caretLine == nullptr || *lineCursor.caretLine == nullptr) return;
  *lineCursor.caretLine = line;
  *lineCursor.caretLineNo = lineNo;
}

using CaretFn = LineNode* (*)(int*, int*);
using StepFn = LineNode* (*)(int*, int*);
using TopFn = int (*)();

int WholeGroup(TopFn topGroup, CaretFn caretPosition, StepFn step) {
  const int group = topGroup();
  if (group == 0) return 0;
  do {
    int col = 0;
    int lineNo = 0;
    // Read before the step, which pops the record that holds the line number.
    LineNode* at = caretPosition(&col, &lineNo);
    if (at == nullptr) break;
    int lineDelta = 0;
    int linesChanged = 0;
    LineNode* line = step(&lineDelta, &linesChanged);
    if (line == nullptr) break;
    // The step may have freed the line the caret pointed to.
    KeepCaretOn(line, lineNo);
  } while (topGroup() == group);
  // A dropped history also ends the loop: the top group is then 0, which never equals group here.
  return 1;
}

}  // namespace

int UndoWholeGroup() { return WholeGroup(UndoTopGroup, UndoCaretPosition, UndoStep); }
int RedoWholeGroup() { return WholeGroup(RedoTopGroup, RedoCaretPosition, RedoStep); }
