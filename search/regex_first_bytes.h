// The characters a match of a pattern can start with, read off the pattern for a
// plain subset of the syntax: literal characters, classes of listed
// characters and ranges, groups, alternatives, repeats and the zero-width
// anchors ^ $ \b \B. Anything else, or a pattern that can match empty, tells
// nothing.
#pragma once

#include <bitset>
#include <cstdint>

struct RegexFirstSet {
  std::bitset<256> bytes;     // single bytes, and the lead bytes of the pairs
  std::bitset<65536> pairs;   // double-byte characters, lead byte high
};

// true with set filled when the pattern shows what its matches start with.
bool RegexFirstChars(const char* pattern, uint32_t length, bool fold, RegexFirstSet* set);
