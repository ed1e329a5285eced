// Regular expressions are not in the Windows build yet (its regular-expression
// library has no Windows build here): a pattern is refused with a reason, and
// the plain find and replace work as everywhere.
#include "search/regex_line.h"

#include <cstring>

RegexLine PrepareRegexLine(RegexMatcher*, const char* text, uint32_t length) {
  return RegexLine{text, length, reinterpret_cast<const unsigned char*>(text)};
}

bool CompileRegex(RegexMatcher* matcher, const char* pattern, uint32_t length, bool matchCase) {
  matcher->source.assign(pattern, length);
  matcher->fold = !matchCase;
  matcher->error = "regular expressions are not available in this build";
  return false;
}

void FreeRegex(RegexMatcher* matcher) {
  matcher->regex = nullptr;
  matcher->nonEmpty = nullptr;
  matcher->region = nullptr;
  matcher->param = nullptr;
  matcher->groups = 0;
}

int NextRegexMatch(RegexMatcher*, const RegexLine&, uint32_t, bool, RegexSpan*) { return kRegexNoMatch; }

RegexSpan RegexGroup(const RegexMatcher&, int) { return RegexSpan{-1, -1}; }
int RegexGroupOfName(const RegexMatcher&, const char*, const char*) { return -1; }
bool RegexHasName(const RegexMatcher&, const char*, const char*) { return false; }

uint32_t RegexCharBytes(const char* text, uint32_t length, uint32_t i) {
  unsigned char byte = static_cast<unsigned char>(text[i]);
  bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
  return lead && i + 1 < length && text[i + 1] != '\0' ? 2 : 1;
}
