// Regular-expression replace all: each line is walked once, its matches
// replaced by one deletion and one insertion, all in one edit group.
#include <string>

#include "shared/shell_handles.h"
#include "document/document.h"
#include "files/document_state.h"
#include "search/regex_search.h"
#include "search/regex_state.h"
#include "search/search.h"
#include "view/view.h"
#include "view/view_state.h"

namespace {

// The limit of a replace all inside a selection, as a byte offset of line.
uint32_t LimitOf(const LineNode* line, int lineNo) {
  if (searchState.limitActive && lineNo == searchState.limitEndLineNo) {
    return searchState.limitEndCol <= 0 ? 0 : PlaceOfChar(line, searchState.limitEndCol).byte;
  }
  return line->byteLength;
}

struct LineResult {
  int count = 0;
  uint32_t first = 0;  // the replaced span [first, last) and what replaces it
  uint32_t last = 0;
  std::string middle;
  int outcome = kRegexNoMatch;
};

// Python-like walk: after an empty match the next must not be empty at the
// same place, so every position is tried once and the walk ends.
void ReplaceInLine(RegexMatcher* matcher, const ReplaceTemplate& replace, const LineNode* line, uint32_t from,
                   uint32_t limit, LineResult* result) {
  RegexLine subject = PrepareRegexLine(matcher, line->text, line->byteLength);
  bool refuseEmpty = false;
  RegexSpan match;
  while ((result->outcome = NextRegexMatch(matcher, subject, from, refuseEmpty, &match)) == kRegexMatched) {
    uint32_t begin = static_cast<uint32_t>(match.begin);
    uint32_t end = static_cast<uint32_t>(match.end);
    if (end > limit) break;
    if (result->count == 0) {
      result->first = begin;
    } else {
      result->middle.append(line->text + result->last, begin - result->last);
    }
    ExpandReplaceTemplate(replace, *matcher, line->text, &result->middle);
    result->last = end;
    ++result->count;
    refuseEmpty = begin == end;
    from = end;
  }
  if (result->outcome == kRegexMatched) result->outcome = kRegexNoMatch;
}

// Puts the line's result in; false when the document would not take it.
bool Apply(LineNode* line, int lineNo, int group, const LineResult& result) {
  if (result.last > result.first && !DeleteBytes(line, result.first, result.last, lineNo, group)) return false;
  if (!result.middle.empty() &&
      !InsertBytes(line, result.first, result.middle.data(), static_cast<uint32_t>(result.middle.size()), lineNo,
                   group)) {
    return false;
  }
  return true;
}

}  // namespace

int RegexReplaceEvery(HWND view) {
  if (viewState.caretLine == nullptr || searchState.findWhat[0] == '\0') return 0;
  if (!RegexReady(mainWindow, true)) return -1;
  if (readOnly) return 0;
  RegexMatcher* matcher = CurrentRegex();
  const ReplaceTemplate& replace = *CurrentReplaceTemplate();
  int group = NextEditGroup();
  LineNode* line = viewState.caretLine;
  int lineNo = viewState.caretLineNo;
  uint32_t from = viewState.caretCol <= 0 ? 0 : PlaceOfChar(line, viewState.caretCol).byte;
  int count = 0;
  int firstChanged = -1;
  int lastChanged = -1;
  int stop = kRegexNoMatch;
  RegexClock clock;
  for (; line != nullptr; line = line->next, ++lineNo, from = 0) {
    if (searchState.limitActive && lineNo > searchState.limitEndLineNo) break;
    LineResult result;
    ReplaceInLine(matcher, replace, line, from, LimitOf(line, lineNo), &result);
    if (result.count > 0) {
      if (!Apply(line, lineNo, group, result)) break;
      count += result.count;
      if (firstChanged < 0) firstChanged = lineNo;
      lastChanged = lineNo;
      viewState.caretLine = line;
      viewState.caretLineNo = viewState.anchorLineNo = lineNo;
      viewState.caretCol = viewState.anchorCol =
          PlaceOfByte(line, result.first + static_cast<uint32_t>(result.middle.size())).charIndex;
    }
    if (result.outcome < 0 || clock.Expired()) {
      stop = result.outcome < 0 ? result.outcome : kRegexRunaway;
      break;
    }
  }
  if (count > 0) {
    if (view != nullptr) InvalidateRows(view, firstChanged, lastChanged);
    AfterReplace(view);
  }
  if (stop < 0) ShowRegexStop(stop);
  return count;
}
