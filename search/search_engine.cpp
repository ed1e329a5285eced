// Find forward and backward from the caret, one line at a time, never
// wrapping around; a match found becomes the view's selection.
#include <cstdlib>
#include <cstring>

#include "document/document.h"
#include "search/search.h"
#include "search/search_match.h"
#include "view/view_state.h"

namespace {

bool MatchCase() { return (searchState.flags & FR_MATCHCASE) != 0; }

// The limit of a replace all inside a selection, as a byte offset of line.
uint32_t LimitOf(const LineNode* line, int lineNo) {
  if (searchState.limitActive && lineNo == searchState.limitEndLineNo) {
    return searchState.limitEndCol <= 0 ? 0 : CharsToBytes(line->text, searchState.limitEndCol);
  }
  return line->byteLength;
}

}  // namespace

int FindForward() {
  SearchPattern pattern;
  if (!PreparePattern(&pattern, searchState.findWhat, MatchCase())) return 0;
  LineNode* line = viewState.caretLine;
  int lineNo = viewState.caretLineNo;
  if (line == nullptr) return 0;
  if (searchState.limitActive && lineNo > searchState.limitEndLineNo) return 0;
  uint32_t from = viewState.caretCol <= 0 ? 0 : CharsToBytes(line->text, viewState.caretCol);
  for (;;) {
    int64_t m = FindFirstMatch(line->text, line->byteLength, from, LimitOf(line, lineNo), pattern);
    if (m == kNoMemory) return 0;
    if (m >= 0) {
      int k = CountChars(line->text, static_cast<uint32_t>(m));
      viewState.caretLine = line;
      viewState.anchorCol = k;
      viewState.caretCol = k + pattern.chars;
      viewState.anchorLineNo = viewState.caretLineNo = lineNo;
      return pattern.chars;
    }
    if (line->next == nullptr) return 0;
    line = line->next;
    ++lineNo;
    if (searchState.limitActive && lineNo > searchState.limitEndLineNo) return 0;
    from = 0;
  }
}

int FindBackward() {
  SearchPattern pattern;
  if (!PreparePattern(&pattern, searchState.findWhat, MatchCase())) return 0;
  LineNode* line = viewState.caretLine;
  int lineNo = viewState.caretLineNo;
  if (line == nullptr) return 0;
  // On the caret's line a match must end at or before the caret.
  uint32_t limit = viewState.caretCol <= 0 ? 0 : CharsToBytes(line->text, viewState.caretCol);
  for (;;) {
    int64_t m = FindLastMatch(line->text, line->byteLength, limit, pattern);
    if (m == kNoMemory) return 0;
    if (m >= 0) {
      int k = CountChars(line->text, static_cast<uint32_t>(m));
      viewState.caretLine = line;
      viewState.caretCol = k;
      viewState.anchorCol = k + pattern.chars;
      viewState.anchorLineNo = viewState.caretLineNo = lineNo;
      return pattern.chars;
    }
    if (line->prev == nullptr) return 0;
    line = line->prev;
    --lineNo;
    limit = line->byteLength;
  }
}

int ReverseChars(char* text) {
  if (text == nullptr) return 0;
  size_t length = std::strlen(text);
  char* reversed = static_cast<char*>(std::malloc(length + 1));
  if (reversed == nullptr) return 0;
  reversed[length] = '\0';
  size_t end = length;
  for (size_t i = 0; i < length;) {
    size_t n = IsDoubleByteAt(text + i) ? 2 : 1;
    end -= n;
    std::memcpy(reversed + end, text + i, n);
    i += n;
  }
  std::memcpy(text, reversed, length);
  std::free(reversed);
  return 1;
}

const char* GetReplaceText(int* replaceChars) {
  searchState.replaceWith[SEARCH_TEXT_SIZE - 1] = '\0';  // a full buffer still ends
  size_t length = strnlen(searchState.replaceWith, SEARCH_TEXT_SIZE - 1);
  if (length == 0) {
    if (replaceChars != nullptr) *replaceChars = 0;
    return nullptr;
  }
  if (replaceChars != nullptr) *replaceChars = CountChars(searchState.replaceWith, static_cast<uint32_t>(length));
  return searchState.replaceWith;
}
