// Matching a pattern inside one line of Shift-JIS bytes. Matches start and end
// on character boundaries only, characters stepped as IsDoubleByteAt steps
// them, and case folding touches single-byte letters only.
#pragma once

#include <cstdint>
#include <vector>

struct SearchPattern {
  const char* bytes;  // as typed
  uint32_t length;    // 1 to 255
  int chars;          // characters of the pattern as typed
  bool fold;          // compare upper-cased single-byte letters
  // Every byte of the pattern upper-cased, trail bytes too: a quick filter
  // whose candidates are checked properly afterwards.
  char loose[256];
  bool looseScan;     // the filter must run on a folded copy of the line
};

// Fills pattern from text (at most 255 bytes are used); false when it is empty.
bool PreparePattern(SearchPattern* pattern, const char* text, bool matchCase);

enum MatchResult : int64_t { kNoMatch = -1, kNoMemory = -2 };

// In the line text of byteLength bytes: the byte offset of the first match
// that starts at or after from (a character boundary) and ends at or before
// limit; kNoMatch or kNoMemory otherwise.
int64_t FindFirstMatch(const char* text, uint32_t byteLength, uint32_t from, uint32_t limit,
                       const SearchPattern& pattern);
// The match that ends furthest right at or before limit.
int64_t FindLastMatch(const char* text, uint32_t byteLength, uint32_t limit, const SearchPattern& pattern);
// The starts of the matches in [from, limit) that a scan from from finds when
// each resumes where the one before ended; false when no memory could be had.
bool FindDisjointMatches(const char* text, uint32_t byteLength, uint32_t from, uint32_t limit,
                         const SearchPattern& pattern, std::vector<uint32_t>* starts);
