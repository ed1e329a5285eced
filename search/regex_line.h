// Regular expressions over one line of Shift-JIS bytes. The library matches
// in its own Shift-JIS encoding, so the line is never converted and a match
// starts and ends only where a character does.
#pragma once

#include <oniguruma.h>

#include <cstdint>
#include <string>

#include "search/regex_first_bytes.h"

enum RegexOutcome : int {
  kRegexMatched = 1,
  kRegexNoMatch = 0,
  kRegexRunaway = -1,  // the retry limits stopped the match
  kRegexNoMemory = -2,
};

// Byte offsets into the line; both -1 for a group that took no part.
struct RegexSpan {
  int32_t begin;
  int32_t end;
};

struct RegexMatcher {
  regex_t* regex = nullptr;
  regex_t* nonEmpty = nullptr;  // the same expression, refusing empty matches
  OnigRegion* region = nullptr;
  OnigMatchParam* param = nullptr;
  std::string source;  // the pattern compiled, and how
  bool fold = false;
  int groups = 0;  // capture groups besides the whole match
  // The characters that can start a match, when the pattern shows them
  // plainly and cannot match empty: lines are scanned for them before the
  // library is asked, which costs far more per call than a scan per byte.
  bool firstCharsKnown = false;
  RegexFirstSet firstChars;
  // When those start with at most three bytes: the bytes, looked for by memchr.
  int scanCount = 0;
  unsigned char scanBytes[3] = {};
  std::string error;  // the library's description of a bad pattern
  std::string scratch;  // a line's copy, when the library cannot take it as it is
};

// One line as the matcher takes it: its bytes, and what the library reads.
struct RegexLine {
  const char* text;
  uint32_t length;
  const unsigned char* subject;  // text, or a copy in the matcher's scratch
};

// A line with a lone lead byte (at its end, or before a NUL) is read from a
// copy in which that byte is an undefined single byte, which the library
// takes as one character, as the document does. text[length] must be readable (lines keep a NUL there).
RegexLine PrepareRegexLine(RegexMatcher* matcher, const char* text, uint32_t length);

// Compiles pattern (length bytes) in Ruby-like syntax; without matchCase,
// single-byte letters fold. false with error set when it is no expression.
bool CompileRegex(RegexMatcher* matcher, const char* pattern, uint32_t length, bool matchCase);
void FreeRegex(RegexMatcher* matcher);

// The first match in the line that starts at or after from (a character
// boundary). With refuseEmptyAtFrom an empty match at from is not taken, a
// longer one there still is. Fills match and the matcher's groups.
int NextRegexMatch(RegexMatcher* matcher, const RegexLine& line, uint32_t from, bool refuseEmptyAtFrom,
                   RegexSpan* match);

// Group i of the last match (0: the whole match).
RegexSpan RegexGroup(const RegexMatcher& matcher, int i);
// The group a name stands for in the last match, -1 when the pattern has none.
int RegexGroupOfName(const RegexMatcher& matcher, const char* name, const char* nameEnd);
bool RegexHasName(const RegexMatcher& matcher, const char* name, const char* nameEnd);

// Bytes of the character at i as the document counts them: two for a lead
// byte followed by anything but NUL inside the text.
uint32_t RegexCharBytes(const char* text, uint32_t length, uint32_t i);
