// The replacement of a regular-expression replace: \0 to \9 and \k<name>
// insert groups of the match, \\ a backslash; every other byte is taken as
// it stands, characters stepped as Shift-JIS, so a trail byte 0x5C is no
// backslash.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "search/regex_line.h"

struct TemplatePiece {
  int group;         // -1: the literal text; -2: the group named by text
  std::string text;  // literal bytes, or the name
};

struct ReplaceTemplate {
  std::vector<TemplatePiece> pieces;
};

// Reads text (length bytes) against the compiled pattern. false, with
// badReference set to the reference as typed, when it names a group the
// pattern does not have.
bool ParseReplaceTemplate(const char* text, uint32_t length, const RegexMatcher& matcher, ReplaceTemplate* result,
                          std::string* badReference);

// Appends the replacement for the matcher's last match in lineText to out; a
// group that took no part inserts nothing.
void ExpandReplaceTemplate(const ReplaceTemplate& replace, const RegexMatcher& matcher, const char* lineText,
                           std::string* out);
