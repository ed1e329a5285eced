// The bytes a match of a pattern can start with, read off the pattern for a
// plain subset of the syntax: literal characters, classes of listed
// characters and ranges, groups, alternatives, repeats and the zero-width
// anchors ^ $ \b \B. Anything else, or a pattern that can match empty, tells
// nothing.
#pragma once

#include <cstdint>

// true with set filled (set[b]: a match can start with byte b) when known.
bool RegexFirstBytes(const char* pattern, uint32_t length, bool fold, bool set[256]);
