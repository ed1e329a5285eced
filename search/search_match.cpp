#include "search/search_match.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

inline bool IsLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
inline bool IsLower(unsigned char b) { return b >= 'a' && b <= 'z'; }
inline char Upper(char c) { return IsLower(static_cast<unsigned char>(c)) ? static_cast<char>(c - 0x20) : c; }

// Bytes of the character at i: two for a lead byte followed by anything but
// NUL inside the line, as IsDoubleByteAt decides.
inline uint32_t CharBytes(const char* text, uint32_t byteLength, uint32_t i) {
  return IsLead(static_cast<unsigned char>(text[i])) && i + 1 < byteLength && text[i + 1] != '\0' ? 2 : 1;
}

// One scratch block for the folded copy of a line, kept between lines.
struct Scratch {
  char* bytes = nullptr;
  uint32_t size = 0;
  ~Scratch() { std::free(bytes); }
};
Scratch scratch;

char* ScratchOf(uint32_t size) {
  if (size > scratch.size) {
    char* grown = static_cast<char*>(std::realloc(scratch.bytes, size));
    if (grown == nullptr) return nullptr;
    scratch.bytes = grown;
    scratch.size = size;
  }
  return scratch.bytes;
}

#if defined(__SSE2__)
// Sixteen candidates at a time: the places where the needle's first two bytes
// stand, each then checked in full. Reads no byte at or past end.
int64_t ScanPairs(const char* hay, uint32_t from, uint32_t end, const char* needle, uint32_t length) {
  const uint32_t last = end - length;  // the last start the needle fits after
  const __m128i first = _mm_set1_epi8(needle[0]);
  const __m128i second = _mm_set1_epi8(needle[1]);
  uint32_t i = from;
  for (; end - i >= 17; i += 16) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + i));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + i + 1));
    unsigned mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(here, first), _mm_cmpeq_epi8(next, second))));
    while (mask != 0) {
      const uint32_t c = i + static_cast<uint32_t>(__builtin_ctz(mask));
      if (c > last) return -1;
      if (std::memcmp(hay + c + 2, needle + 2, length - 2) == 0) return c;
      mask &= mask - 1;
    }
  }
  for (; i <= last; ++i) {
    if (hay[i] == needle[0] && hay[i + 1] == needle[1] && std::memcmp(hay + i + 2, needle + 2, length - 2) == 0) {
      return i;
    }
  }
  return -1;
}
#endif

// First offset in [from, end - length] where needle's bytes occur, or -1.
int64_t ScanBytes(const char* hay, uint32_t from, uint32_t end, const char* needle, uint32_t length) {
  if (end < from || end - from < length) return -1;
  const char* start = hay + from;
  size_t span = end - from;
  if (length == 1) {
    const void* found = std::memchr(start, needle[0], span);
    return found == nullptr ? -1 : static_cast<const char*>(found) - hay;
  }
#if defined(__SSE2__)
  return ScanPairs(hay, from, end, needle, length);
#else
  const void* found = memmem(start, span, needle, length);
  return found == nullptr ? -1 : static_cast<const char*>(found) - hay;
#endif
}

// Whether offset c (not below boundary, a character start) starts a character.
// A byte after a non-lead byte always does, and lead bytes after one pair up
// from the first: only the run of lead bytes just before c needs reading.
// The byte at c is no NUL, so the last lead byte of the run pairs with it.
inline bool StartsCharacter(const char* text, uint32_t boundary, uint32_t c) {
  uint32_t j = c;
  while (j > boundary && IsLead(static_cast<unsigned char>(text[j - 1]))) --j;
  return ((c - j) & 1) == 0;
}

// The pattern stands at offset c of the line, which is a character boundary:
// compares it character by character and checks that it ends on a boundary.
bool MatchesAt(const char* text, uint32_t byteLength, uint32_t c, const SearchPattern& pattern) {
  uint32_t i = 0;
  while (i < pattern.length) {
    uint32_t n = CharBytes(text, byteLength, c + i);
    if (i + n > pattern.length) return false;  // ends inside a double-byte character
    if (n == 2) {
      if (text[c + i] != pattern.bytes[i] || text[c + i + 1] != pattern.bytes[i + 1]) return false;
    } else if (pattern.fold ? Upper(text[c + i]) != Upper(pattern.bytes[i]) : text[c + i] != pattern.bytes[i]) {
      return false;
    }
    i += n;
  }
  return true;
}

// Calls accept(offset) for every match in [from, limit) in order, until it
// returns false; with disjoint set, the next match starts after the last one
// accepted ends. Returns false when no memory could be had for the filter.
template <typename Accept>
bool EachMatch(const char* text, uint32_t byteLength, uint32_t from, uint32_t limit, const SearchPattern& pattern,
               bool disjoint, Accept accept) {
  if (limit > byteLength) limit = byteLength;
  if (from > limit || limit - from < pattern.length) return true;
  const char* hay = text;
  if (pattern.looseScan) {
    char* copy = ScratchOf(limit);
    if (copy == nullptr) return false;
    for (uint32_t i = from; i < limit; ++i) copy[i] = Upper(text[i]);
    hay = copy;
  }
  uint32_t boundary = from;  // a character start at or before the next candidate
  uint32_t at = from;
  for (;;) {
    int64_t found = ScanBytes(hay, at, limit, pattern.loose, pattern.length);
    if (found < 0) return true;
    uint32_t c = static_cast<uint32_t>(found);
    if (!StartsCharacter(text, boundary, c)) {  // the trail byte of a pair
      boundary = at = c + 1;
      continue;
    }
    boundary = c;
    if (!MatchesAt(text, byteLength, c, pattern)) {
      at = c + 1;
      continue;
    }
    if (!accept(c)) return true;
    at = disjoint ? c + pattern.length : c + 1;
    // A match ends on a character start, so the walk may resume there.
    if (disjoint) boundary = at;
  }
}

}  // namespace

bool PreparePattern(SearchPattern* pattern, const char* text, bool matchCase) {
  uint32_t length = text == nullptr ? 0 : static_cast<uint32_t>(strnlen(text, 255));
  if (length == 0) return false;
  pattern->bytes = text;
  pattern->length = length;
  pattern->fold = !matchCase;
  int chars = 0;
  bool letters = false;
  for (uint32_t i = 0; i < length;) {
    uint32_t n = CharBytes(text, length, i);
    unsigned char b = static_cast<unsigned char>(text[i]);
    if (n == 1 && ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z'))) letters = true;
    i += n;
    ++chars;
  }
  pattern->chars = chars;
  // Without single-byte letters in the pattern, folding cannot change what
  // matches: the raw bytes are searched.
  pattern->looseScan = pattern->fold && letters;
  for (uint32_t i = 0; i < length; ++i) pattern->loose[i] = pattern->looseScan ? Upper(text[i]) : text[i];
  return true;
}

int64_t FindFirstMatch(const char* text, uint32_t byteLength, uint32_t from, uint32_t limit,
                       const SearchPattern& pattern) {
  int64_t result = kNoMatch;
  bool ok = EachMatch(text, byteLength, from, limit, pattern, false, [&](uint32_t c) {
    result = c;
    return false;
  });
  return ok ? result : kNoMemory;
}

int64_t FindLastMatch(const char* text, uint32_t byteLength, uint32_t limit, const SearchPattern& pattern) {
  int64_t result = kNoMatch;
  bool ok = EachMatch(text, byteLength, 0, limit, pattern, false, [&](uint32_t c) {
    result = c;
    return true;
  });
  return ok ? result : kNoMemory;
}

bool FindDisjointMatches(const char* text, uint32_t byteLength, uint32_t from, uint32_t limit,
                         const SearchPattern& pattern, std::vector<uint32_t>* starts) {
  starts->clear();
  return EachMatch(text, byteLength, from, limit, pattern, true, [&](uint32_t c) {
    starts->push_back(c);
    return true;
  });
}
