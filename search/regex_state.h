// What the regular-expression commands share: the pattern compiled by
// RegexReady, the way they stop, and the clock of one command.
#pragma once

#include <chrono>
#include <cstdint>

#include "search/regex_line.h"
#include "search/regex_template.h"

// Null until RegexReady succeeded for the current pattern.
RegexMatcher* CurrentRegex();
// Null until RegexReady succeeded with the replacement.
const ReplaceTemplate* CurrentReplaceTemplate();
// The message for a search the limits or a lack of memory stopped.
void ShowRegexStop(int outcome);

// Tells when one command has run past regexTimeLimitMs.
struct RegexClock {
  RegexClock();
  bool Expired();
  std::chrono::steady_clock::time_point start;
  uint32_t ticks = 0;
};
