// Undo or redo of one whole edit group without a view around it: the bare step
// loop of the Undo and Redo commands, for callers that need no caret or
// painting. When a view exists, its caret line is kept on each step's line so
// that LineAt never walks from a freed line.
#pragma once

// 1 when a group was undone (or redone), 0 when there was none.
int UndoWholeGroup();
int RedoWholeGroup();
