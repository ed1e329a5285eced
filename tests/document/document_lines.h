// Builds the one document from a list of lines and reads it back.
#pragma once

#include <string>
#include <vector>

#include "document/document.h"
#include "settings/settings.h"

// ResetDocument leaves one empty line, which becomes the last one: {"one", "two"} inserts "one"
// before it and then fills it with "two". An empty list leaves that single line.
inline void BuildDocument(const std::vector<std::string>& lines) {
  ClearUndoLog();
  ResetDocument();
  LineNode* line = document.firstLine;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i + 1 < lines.size()) {
      InsertLineBefore(line, lines[i].data(), static_cast<uint32_t>(lines[i].size()),
                       static_cast<int>(i), 0);
    } else if (!lines[i].empty()) {
      InsertChars(line, 0, lines[i].data(), static_cast<uint32_t>(lines[i].size()),
                  static_cast<int>(i), 0);
    }
  }
  // The insertions above were recorded as edits; without this a test's undo would reach them.
  ClearUndoLog();
  RecomputeWidestLine(settings.tabCount);
}

inline std::vector<std::string> DocumentLines() {
  std::vector<std::string> lines;
  for (LineNode* line = document.firstLine; line; line = line->next)
    lines.emplace_back(line->text, line->byteLength);
  return lines;
}
