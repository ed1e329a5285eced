/*
 * Finds the matches of a compiled pattern in one line, as byte offsets, with Oniguruma doing the
 * matching. CompileRegex fills a RegexMatcher, PrepareRegexLine chooses the bytes to read, and
 * NextRegexMatch either scans for possible first characters and tries the pattern there, or lets
 * the library search. The group functions read the region the last match filled, so they are
 * called before the next search. Region and scratch belong to the matcher, so one matcher serves
 * one line at a time.
 */
#include "search/regex_line.h"

#include <cstring>
#include <mutex>


namespace {

// A runaway expression stops here instead of holding the editor: retries at
// one position, and in all of one search (about a tenth and half a second).
constexpr unsigned long kRetriesPerPosition = 2000000;
constexpr unsigned long kRetriesPerSearch = 20000000;
// What a lone lead byte (at a line's end, or before a NUL) is read as: undefined in Shift-JIS,
// a single byte to the library.
constexpr unsigned char kLoneLeadStandIn = 0x80;

inline bool IsLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

void InitialiseLibrary() {
  static std::once_flag once;
  std::call_once(once, [] {
    OnigEncoding encodings[] = {ONIG_ENCODING_SJIS};
    onig_initialize(encodings, 1);
  });
}

// The caller owns the result and releases it with onig_free. On failure it is null and error holds
// the library's text, which info lets it complete with the offending part of the pattern.
regex_t* Compile(const char* pattern, uint32_t length, OnigOptionType options, std::string* error) {
  regex_t* regex = nullptr;
  OnigErrorInfo info;
  const auto* start = reinterpret_cast<const OnigUChar*>(pattern);
  int result = onig_new(&regex, start, start + length, options, ONIG_ENCODING_SJIS, ONIG_SYNTAX_RUBY, &info);
  if (result != ONIG_NORMAL) {
    OnigUChar text[ONIG_MAX_ERROR_MESSAGE_LEN] = {};
    onig_error_code_to_str(text, result, &info);
    *error = reinterpret_cast<const char*>(text);
    return nullptr;
  }
  return regex;
}

// The library's mismatch code is negative like its errors, so a raw result cannot be passed on as
// a RegexOutcome.
int OutcomeOf(int result) {
  if (result == ONIG_MISMATCH) return kRegexNoMatch;
  if (result == ONIGERR_MEMORY) return kRegexNoMemory;
  return kRegexRunaway;  // the limits, and whatever else stops a match
}

// The first offset in [from, length) holding a byte that can start a match.
uint32_t NextCandidate(const RegexMatcher& matcher, const unsigned char* subject, uint32_t from, uint32_t length) {
  // Each further byte is looked for only in front of the nearest hit so far: with a hit at 10, the
  // next memchr covers from to 9. What remains is the smallest offset, or length when there is
  // none.
  if (matcher.scanCount > 0) {
    uint32_t nearest = length;
    for (int i = 0; i < matcher.scanCount && from < nearest; ++i) {
      const void* found = std::memchr(subject + from, matcher.scanBytes[i], nearest - from);
      if (found != nullptr) nearest = static_cast<uint32_t>(static_cast<const unsigned char*>(found) - subject);
    }
    return nearest;
  }
  while (from < length && !matcher.firstChars.bytes[subject[from]]) ++from;
  return from;
}

// Tries the one position at and does not move forward. A result of zero or more is the match's
// length in bytes, so 0 is an empty match, not a failure.
int MatchAt(RegexMatcher* matcher, regex_t* regex, const RegexLine& line, uint32_t at, RegexSpan* match) {
  const OnigUChar* str = line.subject;
  int result = onig_match_with_param(regex, str, str + line.length, str + at, matcher->region, ONIG_OPTION_NONE,
                                     matcher->param);
  if (result < 0) return OutcomeOf(result);
  *match = {static_cast<int32_t>(at), static_cast<int32_t>(at + static_cast<uint32_t>(result))};
  return kRegexMatched;
}

}  // namespace

uint32_t RegexCharBytes(const char* text, uint32_t length, uint32_t i) {
  return IsLead(static_cast<unsigned char>(text[i])) && i + 1 < length && text[i + 1] != '\0' ? 2 : 1;
}

bool CompileRegex(RegexMatcher* matcher, const char* pattern, uint32_t length, bool matchCase) {
  InitialiseLibrary();
  // The old expression goes first, so after a failed compile NextRegexMatch finds a null regex and
  // reports no match.
  FreeRegex(matcher);
  matcher->source.assign(pattern, length);
  matcher->fold = !matchCase;
  // Keeps plain groups numbered when the pattern also has named ones; Ruby syntax would otherwise
  // stop capturing them.
  OnigOptionType options = ONIG_OPTION_CAPTURE_GROUP;
  if (!matchCase) options |= ONIG_OPTION_IGNORECASE | ONIG_OPTION_IGNORECASE_IS_ASCII;
  matcher->regex = Compile(pattern, length, options, &matcher->error);
  if (matcher->regex == nullptr) return false;
  matcher->nonEmpty = Compile(pattern, length, options | ONIG_OPTION_FIND_NOT_EMPTY, &matcher->error);
  matcher->region = onig_region_new();
  matcher->param = onig_new_match_param();
  if (matcher->nonEmpty == nullptr || matcher->region == nullptr || matcher->param == nullptr) {
    if (matcher->error.empty()) matcher->error = "out of memory";
    FreeRegex(matcher);
    return false;
  }
  // Has to come before the two limits, since it resets the parameters to the library's defaults.
  onig_initialize_match_param(matcher->param);
  onig_set_retry_limit_in_match_of_match_param(matcher->param, kRetriesPerPosition);
  onig_set_retry_limit_in_search_of_match_param(matcher->param, kRetriesPerSearch);
  matcher->groups = onig_number_of_captures(matcher->regex);
  matcher->firstCharsKnown = RegexFirstChars(pattern, length, matcher->fold, &matcher->firstChars);
  matcher->scanCount = 0;
  // Three is the size of scanBytes. With C and c in the set, scanBytes becomes 0x43, 0x63 and
  // scanCount 2; a larger set leaves scanCount 0 and NextCandidate tests byte by byte.
  if (matcher->firstCharsKnown && matcher->firstChars.bytes.count() <= 3) {
    for (int b = 0; b < 256; ++b) {
      if (matcher->firstChars.bytes[b]) matcher->scanBytes[matcher->scanCount++] = static_cast<unsigned char>(b);
    }
  }
  matcher->error.clear();
  return true;
}

// Nulls what it frees, so it can be called again or on a new matcher. error is left alone, because
// CompileRegex calls this after setting the message.
void FreeRegex(RegexMatcher* matcher) {
  if (matcher->regex != nullptr) onig_free(matcher->regex);
  if (matcher->nonEmpty != nullptr) onig_free(matcher->nonEmpty);
  if (matcher->region != nullptr) onig_region_free(matcher->region, 1);
  if (matcher->param != nullptr) onig_free_match_param(matcher->param);
  matcher->regex = matcher->nonEmpty = nullptr;
  matcher->region = nullptr;
  matcher->param = nullptr;
  matcher->groups = 0;
  matcher->firstCharsKnown = false;
}

RegexLine PrepareRegexLine(RegexMatcher* matcher, const char* text, uint32_t length) {
  RegexLine line{text, length, reinterpret_cast<const unsigned char*>(text)};
  // After the last byte outside the lead range a character starts; the run of
  // lead-range bytes from there pairs up, so an odd run ends in a lone lead.
  uint32_t run = 0;
  while (run < length && IsLead(static_cast<unsigned char>(text[length - 1 - run]))) ++run;
  // For 41 81 81 81 the run is 3: the first two pair up and the last stands alone. With a run of 2
  // nothing is left over.
  bool loneAtEnd = run % 2 == 1;
  // A lead byte before a NUL is a character of its own too.
  bool nul = std::memchr(text, '\0', length) != nullptr;
  if (!loneAtEnd && !nul) return line;
  // The copy has the same length, so offsets found in it hold for text as well.
  matcher->scratch.assign(text, length);
  for (uint32_t i = 0; i < length; i += RegexCharBytes(text, length, i)) {
    if (IsLead(static_cast<unsigned char>(text[i])) && RegexCharBytes(text, length, i) == 1) {
      matcher->scratch[i] = static_cast<char>(kLoneLeadStandIn);
    }
  }
  // Points into scratch, so this line is good only until the matcher prepares another one or is
  // destroyed.
  line.subject = reinterpret_cast<const unsigned char*>(matcher->scratch.c_str());
  return line;
}

int NextRegexMatch(RegexMatcher* matcher, const RegexLine& line, uint32_t from, bool refuseEmptyAtFrom,
                   RegexSpan* match) {
  // from may equal length, where a pattern such as $ can still match empty.
  if (matcher->regex == nullptr || from > line.length) return kRegexNoMatch;
  // Only from itself is tried with the non-empty expression; after that an empty match is welcome
  // again one character on. For x* on "ab" with from 0, nothing matches at 0, from becomes 1 and
  // the empty match at 1 is returned.
  if (refuseEmptyAtFrom) {
    int outcome = MatchAt(matcher, matcher->nonEmpty, line, from, match);
    if (outcome != kRegexNoMatch) return outcome;
    if (from == line.length) return kRegexNoMatch;
    from += RegexCharBytes(line.text, line.length, from);
  }
  if (matcher->firstCharsKnown) {
    // Only where a character that can start a match stands.
    uint32_t boundary = from;
    for (;;) {
      uint32_t candidate = NextCandidate(*matcher, line.subject, boundary, line.length);
      if (candidate >= line.length) return kRegexNoMatch;
      while (boundary < candidate) boundary += RegexCharBytes(line.text, line.length, boundary);
      // The scan looks at bare bytes. If A can start a match and the line begins 83 41, the
      // candidate is 1 but boundary steps from 0 to 2, so the scan resumes at 2.
      if (boundary != candidate) continue;  // a trail byte
      uint32_t bytes = RegexCharBytes(line.text, line.length, candidate);
      // The byte set only vouches for the lead byte; the whole character, 0x8341 for 83 41, must
      // be in pairs too.
      if (bytes == 2 && !matcher->firstChars.pairs[line.subject[candidate] << 8 | line.subject[candidate + 1]]) {
        boundary += 2;
        continue;
      }
      int outcome = MatchAt(matcher, matcher->regex, line, candidate, match);
      if (outcome != kRegexNoMatch) return outcome;
      boundary += RegexCharBytes(line.text, line.length, boundary);
    }
  }
  const OnigUChar* str = line.subject;
  const OnigUChar* end = str + line.length;
  uint32_t boundary = from;
  for (;;) {
    // str stays the line's start while only the search position moves, so anchors and lookbehind
    // still see what precedes from.
    int result = onig_search_with_param(matcher->regex, str, end, str + from, end, matcher->region,
                                        ONIG_OPTION_NONE, matcher->param);
    if (result < 0) return OutcomeOf(result);
    // The library's quick scans take a lead byte before an undefined trail
    // byte for a character of its own; the document pairs them.
    uint32_t begin = static_cast<uint32_t>(matcher->region->beg[0]);
    while (boundary < begin) boundary += RegexCharBytes(line.text, line.length, boundary);
    if (boundary == begin) {
      *match = {matcher->region->beg[0], matcher->region->end[0]};
      return kRegexMatched;
    }
    // boundary has passed a match that began inside a character, so the search goes on from the
    // next whole one.
    from = boundary;
  }
}

// A number out of range, such as the -1 of RegexGroupOfName, gives the same span as a group that
// took no part.
RegexSpan RegexGroup(const RegexMatcher& matcher, int i) {
  if (matcher.region == nullptr || i < 0 || i >= matcher.region->num_regs) return {-1, -1};
  return {matcher.region->beg[i], matcher.region->end[i]};
}

int RegexGroupOfName(const RegexMatcher& matcher, const char* name, const char* nameEnd) {
  if (matcher.regex == nullptr) return -1;
  const auto* start = reinterpret_cast<const OnigUChar*>(name);
  // Several groups may share a name; given the region, the library picks the last of them that
  // took part in the match.
  int number = onig_name_to_backref_number(matcher.regex, start, reinterpret_cast<const OnigUChar*>(nameEnd),
                                           matcher.region);
  return number > 0 ? number : -1;
}

// Asks the pattern alone, so it works before any match. numbers points into the regex's own table
// and is not freed.
bool RegexHasName(const RegexMatcher& matcher, const char* name, const char* nameEnd) {
  if (matcher.regex == nullptr) return false;
  int* numbers = nullptr;
  return onig_name_to_group_numbers(matcher.regex, reinterpret_cast<const OnigUChar*>(name),
                                    reinterpret_cast<const OnigUChar*>(nameEnd), &numbers) > 0;
}
