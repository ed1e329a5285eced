// Find forward and backward from the caret, one line at a time, never
// wrapping around; a match found becomes the view's selection.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "document/doc_alloc.h"
#include "document/document.h"
#include "search/search.h"
#include "document/sjis_walk.h"
#include "search/search_match.h"
#include "view/view_state.h"

namespace {

bool MatchCase() { return (searchState.flags & FR_MATCHCASE) != 0; }

// The limit of a replace all inside a selection, as a byte offset of line.
uint32_t LimitOf(const LineNode* line, int lineNo) {
  // The limit's column counts characters, so it is turned into bytes here. Lines past the limit's
  // line are not cut short; the callers leave their loops before reaching them.
  if (searchState.limitActive && lineNo == searchState.limitEndLineNo) {
    return searchState.limitEndCol <= 0 ? 0 : PlaceOfChar(line, searchState.limitEndCol).byte;
  }
  return line->byteLength;
}

// The new text of a line: the old one with every match at starts (disjoint,
// in order, length bytes each) replaced by the replacement.
void BuildReplaced(const LineNode* line, const std::vector<uint32_t>& starts, uint32_t length, const char* with,
                   uint32_t withLength, char* out) {
  // For "abcabc" with "b" replaced by "XY", starts is 1 and 4, and the pieces written are "a",
  // "XY", "ca", "XY", "c". out must hold the new length and a NUL.
  uint32_t read = 0;
  for (uint32_t start : starts) {
    std::memcpy(out, line->text + read, start - read);
    out += start - read;
    // An empty replacement comes as a null pointer, which memcpy must not be given.
    if (withLength != 0) std::memcpy(out, with, withLength);
    out += withLength;
    read = start + length;
  }
  // The extra byte carries the line's closing NUL over with the tail.
  std::memcpy(out, line->text + read, line->byteLength - read + 1);
}

}  // namespace

// Walks the replacement from its start, since a last byte in the lead range may be the second half
// of a pair. Bytes 41 81 end in a lone lead byte and give true; 82 A0 end in a whole character and
// give false. ReplaceEvery picks its method by this answer.
bool ReplacementPairsWithWhatFollows() {
  int chars = 0;
  const char* with = GetReplaceText(&chars);
  if (with == nullptr) return false;
  uint32_t length = static_cast<uint32_t>(strnlen(with, SEARCH_TEXT_SIZE - 1));
  uint32_t i = 0;
  uint32_t last = 0;
  while (i < length) {
    last = i;
    i += IsDoubleByteAt(with + i) ? 2 : 1;
  }
  return i - last == 1 && LeadBytes()[static_cast<unsigned char>(with[last])];
}

// Replaces from the caret to the document's end or the limit, swapping each changed line's text
// once however many matches it has. When memory or a swap fails, the lines already done stay
// replaced and counted.
int ReplaceInLines(int group, uint32_t* caretByte) {
  SearchPattern pattern;
  if (!PreparePattern(&pattern, searchState.findWhat, MatchCase())) return 0;
  LineNode* line = viewState.caretLine;
  int lineNo = viewState.caretLineNo;
  if (line == nullptr) return 0;
  int withChars = 0;
  const char* with = GetReplaceText(&withChars);
  const uint32_t withLength = with == nullptr ? 0 : static_cast<uint32_t>(strnlen(with, SEARCH_TEXT_SIZE - 1));
  uint32_t from = viewState.caretCol <= 0 ? 0 : PlaceOfChar(line, viewState.caretCol).byte;
  std::vector<uint32_t> starts;
  int count = 0;
  LineNode* lastLine = nullptr;
  int lastLineNo = 0;
  uint32_t lastEnd = 0;
  // Only the caret's line starts part way in; later lines are read from their first byte.
  for (; line != nullptr; line = line->next, ++lineNo, from = 0) {
    if (searchState.limitActive && lineNo > searchState.limitEndLineNo) break;
    if (!FindDisjointMatches(line->text, line->byteLength, from, LimitOf(line, lineNo), pattern, &starts)) break;
    if (starts.empty()) continue;
    const uint64_t n = starts.size();
    // Worked in 64 bits, as many matches with a long replacement can outgrow 32. A line of 10
    // bytes with two 3-byte matches replaced by 5 bytes becomes 10 - 6 + 10 = 14.
    const uint64_t length = line->byteLength - n * pattern.length + n * withLength;
    char* text = NewLineTextBlock(length);
    if (text == nullptr) break;
    BuildReplaced(line, starts, pattern.length, with, withLength, text);
    const uint32_t first = starts.front();
    const uint32_t oldEnd = starts.back() + pattern.length;
    // Where the last replacement ends in the new text. With those matches at 1 and 6, oldEnd is 9
    // and newEnd is 9 - 6 + 10 = 13, leaving one byte after it.
    const uint32_t newEnd = static_cast<uint32_t>(oldEnd - n * pattern.length + n * withLength);
    // Neither the pattern nor the replacement pairs with the bytes around
    // it, so the text between the matches reads as before.
    const int64_t chars = line->charCount + static_cast<int64_t>(n) * (withChars - pattern.chars);
    if (!SwapLineText(line, text, static_cast<uint32_t>(length), static_cast<int>(chars), first, oldEnd, newEnd,
                      lineNo, group)) {
      // A refused swap leaves the new block with this function, so it is freed here.
      DocFree(text);
      break;
    }
    count += static_cast<int>(n);
    if (searchState.limitActive && lineNo == searchState.limitEndLineNo) {
      // The limit moves with the text before it: two matches of 3 characters replaced by 5 push it
      // 4 columns right.
      searchState.limitEndCol += static_cast<int>(n) * (withChars - pattern.chars);
    }
    lastLine = line;
    lastLineNo = lineNo;
    lastEnd = newEnd;
  }
  if (lastLine != nullptr) {
    viewState.caretLine = lastLine;
    viewState.caretLineNo = lastLineNo;
    // Counted back from the end: the rest after the last match is the short part.
    viewState.caretCol = lastLine->charCount - static_cast<int>(CountCharStarts(lastLine->text + lastEnd,
                                                                                 lastLine->byteLength - lastEnd));
    // Lets ReplaceEvery read the character at the caret by its byte offset; left unwritten when
    // nothing was replaced.
    if (caretByte != nullptr) *caretByte = lastEnd;
  }
  // The selection collapses even when nothing matched, which is why ReplaceEvery notes the old
  // range beforehand for repainting.
  viewState.anchorCol = viewState.caretCol;
  viewState.anchorLineNo = viewState.caretLineNo;
  return count;
}

// Returns the match's length in characters, or 0 with caret and anchor untouched. The caret lands
// on the match's end, so the next call goes on after it; ReplaceNextCommand first moves the caret
// back to the start to find a selected match again.
int FindForward() {
  SearchPattern pattern;
  if (!PreparePattern(&pattern, searchState.findWhat, MatchCase())) return 0;
  LineNode* line = viewState.caretLine;
  int lineNo = viewState.caretLineNo;
  if (line == nullptr) return 0;
  if (searchState.limitActive && lineNo > searchState.limitEndLineNo) return 0;
  uint32_t from = viewState.caretCol <= 0 ? 0 : PlaceOfChar(line, viewState.caretCol).byte;
  for (;;) {
    int64_t m = FindFirstMatch(line->text, line->byteLength, from, LimitOf(line, lineNo), pattern);
    // Running out of memory ends the search; going on to the next line could skip a match in this
    // one.
    if (m == kNoMemory) return 0;
    if (m >= 0) {
      int k = PlaceOfByte(line, static_cast<uint32_t>(m)).charIndex;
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

// Mirrors FindForward with the caret on the match's start and the anchor on its end, so repeated
// calls step back without overlapping. In "aXbX" with the caret at 4, "X" is found at 3, then at
// 1. The limit of a replace all is not consulted.
int FindBackward() {
  SearchPattern pattern;
  if (!PreparePattern(&pattern, searchState.findWhat, MatchCase())) return 0;
  LineNode* line = viewState.caretLine;
  int lineNo = viewState.caretLineNo;
  if (line == nullptr) return 0;
  // On the caret's line a match must end at or before the caret.
  uint32_t limit = viewState.caretCol <= 0 ? 0 : PlaceOfChar(line, viewState.caretCol).byte;
  for (;;) {
    int64_t m = FindLastMatch(line->text, line->byteLength, limit, pattern);
    if (m == kNoMemory) return 0;
    if (m >= 0) {
      int k = PlaceOfByte(line, static_cast<uint32_t>(m)).charIndex;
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

// Reverses the order of characters in place but keeps the two bytes of a pair in order: 41 82 A0
// becomes 82 A0 41. Returns 0 with the text unchanged for null or when memory runs out.
int ReverseChars(char* text) {
  if (text == nullptr) return 0;
  size_t length = std::strlen(text);
  char* reversed = static_cast<char*>(std::malloc(length + 1));
  if (reversed == nullptr) return 0;
  reversed[length] = '\0';
  size_t end = length;
  for (size_t i = 0; i < length;) {
    size_t n = IsDoubleByteAt(text + i) ? 2 : 1;
    // Filled from the back, so each character lands just before the one copied earlier.
    end -= n;
    std::memcpy(reversed + end, text + i, n);
    i += n;
  }
  std::memcpy(text, reversed, length);
  std::free(reversed);
  return 1;
}

// Null stands for an empty replacement, and callers then just delete the match. Otherwise the
// pointer is to the shared buffer itself, not a copy, and the count is in characters while callers
// measure the bytes themselves.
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
