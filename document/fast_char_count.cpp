#include "document/fast_char_count.h"

#include "document/sjis_text.h"
#include "document/sjis_walk.h"

namespace {

int64_t CountBetween(const char* text, uint32_t from, uint32_t to) {
  return static_cast<int64_t>(CountCharStarts(text + from, to - from));
}

}  // namespace

ParseWindow WindowAround(const char* text, uint32_t length, uint32_t from, uint32_t to) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  const bool* lead = LeadBytes();
  // The lead bytes just before `from` pair up from the first of them, which
  // follows a non-lead byte or the start; an odd one out begins a pair with
  // (or, before the end, is alone without) whatever comes at `from`.
  uint32_t run = 0;
  while (run < from && lead[bytes[from - run - 1]]) ++run;
  uint32_t start = from - (run & 1);
  uint32_t end = to;
  while (end < length && lead[bytes[end]]) ++end;
  if (end < length) ++end;
  return {start, end};
}

int CountAfterSplice(const char* oldText, int oldCount, const char* newText, ParseWindow window,
                     uint32_t inserted, uint32_t removed) {
  const uint32_t oldEnd = window.end - inserted + removed;
  int64_t count = oldCount + CountBetween(newText, window.start, window.end) -
                  CountBetween(oldText, window.start, oldEnd);
  return static_cast<int>(count);
}

int CountAfterJoin(const char* joined, uint32_t length, uint32_t headLength, int headCount, int tailCount) {
  ParseWindow window = WindowAround(joined, length, headLength, headLength);
  // Apart, the head ended at its NUL and the tail began a parse of its own.
  int64_t apart = CountBetween(joined, window.start, headLength) + CountBetween(joined, headLength, window.end);
  int64_t count = static_cast<int64_t>(headCount) + tailCount - apart + CountBetween(joined, window.start, window.end);
  return static_cast<int>(count);
}

void CountsAfterSplit(const char* text, uint32_t length, int count, uint32_t at, ParseWindow window,
                      uint32_t knownByte, int knownCount, int* headCount, int* tailCount) {
  int64_t apart = CountBetween(text, window.start, at) + CountBetween(text, at, window.end);
  int64_t both = count - CountBetween(text, window.start, window.end) + apart;
  if (at - knownByte <= length - at) {
    int64_t head = knownCount + CountBetween(text, knownByte, at);
    *headCount = static_cast<int>(head);
    *tailCount = static_cast<int>(both - head);
  } else {
    int64_t tail = CountBetween(text, at, length);
    *tailCount = static_cast<int>(tail);
    *headCount = static_cast<int>(both - tail);
  }
}
