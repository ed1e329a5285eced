// The screen rows of the view's lines, computed only for lines that are shown
// or walked over and kept until the line's text, the tab width or the window's
// width changes.
#pragma once

#include <memory>
#include <vector>

#include "document/fast_column_walk.h"
#include "document/line_list.h"

using WrapRowList = std::shared_ptr<const std::vector<ColumnPlace>>;

// The rows of the line at the current tab width and window width (pageCols):
// the start of each, the first at the line's start. Never empty.
WrapRowList RowsOf(const LineNode* line);

// The line's row count when its rows are known, else a guess from its length
// that walks nothing: for the scroll bar, which may be off by a little.
int64_t RowCountGuess(const LineNode* line);

// Drops every line's rows, as for a new document.
void ForgetWrapRows();
