// Bytes as a pattern, a replacement and lines of text: every match the walk
// finds lies on character boundaries, moves forward, and is the same whether
// or not the lines are first scanned for the bytes a match can start with.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "search/regex_line.h"
#include "search/regex_template.h"

namespace {

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
  }
}

// Takes bytes up to the next 0x01 (or the end).
std::string Field(const uint8_t*& data, size_t& size) {
  std::string field;
  while (size > 0 && *data != 0x01) {
    field += static_cast<char>(*data++);
    --size;
  }
  if (size > 0) {
    ++data;
    --size;
  }
  return field;
}

std::vector<bool> Boundaries(const std::string& line) {
  std::vector<bool> at(line.size() + 1, false);
  for (uint32_t i = 0; i < line.size(); i += RegexCharBytes(line.c_str(), static_cast<uint32_t>(line.size()), i)) {
    at[i] = true;
  }
  at[line.size()] = true;
  return at;
}

struct Walk {
  std::vector<RegexSpan> matches;
  std::string replaced;
  int outcome = kRegexNoMatch;
};

Walk WalkLine(RegexMatcher* matcher, const ReplaceTemplate* replace, const std::string& line) {
  Walk walk;
  const std::vector<bool> boundary = Boundaries(line);
  const uint32_t length = static_cast<uint32_t>(line.size());
  RegexLine subject = PrepareRegexLine(matcher, line.c_str(), length);
  uint32_t from = 0;
  bool refuseEmpty = false;
  RegexSpan match;
  while ((walk.outcome = NextRegexMatch(matcher, subject, from, refuseEmpty, &match)) == kRegexMatched) {
    Require(match.begin >= static_cast<int32_t>(from) && match.end >= match.begin, "match before its start");
    Require(static_cast<uint32_t>(match.end) <= length, "match past the line");
    Require(boundary[match.begin] && boundary[match.end], "match inside a character");
    Require(!(refuseEmpty && match.begin == match.end && static_cast<uint32_t>(match.begin) == from),
            "empty match where it was refused");
    for (int g = 0; g <= matcher->groups; ++g) {
      RegexSpan span = RegexGroup(*matcher, g);
      if (span.begin < 0) continue;
      Require(span.end <= static_cast<int32_t>(length) && span.begin <= span.end, "group past the line");
    }
    if (replace != nullptr) ExpandReplaceTemplate(*replace, *matcher, line.c_str(), &walk.replaced);
    walk.matches.push_back(match);
    Require(walk.matches.size() <= 2 * line.size() + 2, "the walk does not end");
    refuseEmpty = match.begin == match.end;
    from = static_cast<uint32_t>(match.end);
  }
  return walk;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  bool matchCase = (data[0] & 1) != 0;
  ++data;
  --size;
  std::string pattern = Field(data, size);
  if (pattern.empty() || pattern.size() > 255) return 0;
  std::string with = Field(data, size);
  std::vector<std::string> lines;
  while (size > 0) lines.push_back(Field(data, size));

  RegexMatcher matcher;
  if (!CompileRegex(&matcher, pattern.data(), static_cast<uint32_t>(pattern.size()), matchCase)) {
    Require(!matcher.error.empty(), "a bad pattern without a reason");
    FreeRegex(&matcher);
    return 0;
  }
  ReplaceTemplate replace;
  std::string bad;
  bool replaceOk = ParseReplaceTemplate(with.data(), static_cast<uint32_t>(with.size()), matcher, &replace, &bad);
  Require(replaceOk || !bad.empty(), "a bad replacement without its reference");

  // The same pattern without the scan for its first bytes.
  RegexMatcher plain;
  Require(CompileRegex(&plain, pattern.data(), static_cast<uint32_t>(pattern.size()), matchCase), "compiles once");
  plain.firstCharsKnown = false;
  for (const std::string& line : lines) {
    Walk scanned = WalkLine(&matcher, replaceOk ? &replace : nullptr, line);
    Walk walked = WalkLine(&plain, nullptr, line);
    if (scanned.outcome < 0 || walked.outcome < 0) continue;  // stopped by the limits
    Require(scanned.matches.size() == walked.matches.size(), "the first-byte scan changed the matches");
    for (size_t i = 0; i < scanned.matches.size(); ++i) {
      Require(scanned.matches[i].begin == walked.matches[i].begin && scanned.matches[i].end == walked.matches[i].end,
              "the first-byte scan changed a match");
    }
  }
  FreeRegex(&plain);
  FreeRegex(&matcher);
  return 0;
}
