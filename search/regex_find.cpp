// The regular-expression search on the document: the compiled pattern kept
// between commands, the problems told in message boxes, find next and find
// previous.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "shared/shell_handles.h"
#include "document/document.h"
#include "resources/resource.h"
#include "search/regex_line.h"
#include "search/regex_search.h"
#include "search/regex_state.h"
#include "search/search.h"
#include "shared/options.h"
#include "view/view_state.h"

// Milliseconds one find may spend going through lines before RegexClock::Expired ends it.
int64_t regexTimeLimitMs = 10000;

namespace {

// The one pattern shared by find and replace. The parsed replacement and the found groups belong
// to this pattern, so RegexReady drops both when it compiles another.
struct Compiled {
  RegexMatcher matcher;
  bool usable = false;
  std::string replaceSource;  // the replacement parsed into replace
  bool replaceParsed = false;
  ReplaceTemplate replace;
  // The match the last forward find selected: its line and groups.
  const LineNode* foundLine = nullptr;
  // Byte offsets in the line's text; index 0 is the whole match.
  std::vector<RegexSpan> foundGroups;
};

Compiled& State() {
  static Compiled state;
  return state;
}

void ShowText(HWND owner, UINT id, const char* argument, UINT icon) {
  char format[324] = "";
  LoadStringA(appInstance, id, format, sizeof format);
  char text[324];
  if (argument != nullptr) {
    // The loaded string serves as the format here, so it needs a place for one string argument.
    // Longer results are cut to 323 bytes.
    std::snprintf(text, sizeof text, format, argument);
  } else {
    // Without an argument the string goes through "%s", so a percent sign in it stays as it is.
    std::snprintf(text, sizeof text, "%s", format);
  }
  MessageBoxA(owner, text, "ruvo", MB_OK | icon);
}

bool MatchCase() { return (searchState.flags & FR_MATCHCASE) != 0; }

}  // namespace

bool RegexSearchOn() { return settings.regexSearch != 0; }

// Null until RegexReady has compiled a pattern, so callers go through RegexReady first.
RegexMatcher* CurrentRegex() { return State().usable ? &State().matcher : nullptr; }

const ReplaceTemplate* CurrentReplaceTemplate() { return State().replaceParsed ? &State().replace : nullptr; }

void ShowRegexStop(int outcome) {
  ShowText(mainWindow, outcome == kRegexNoMemory ? IDS_REGEX_NO_MEMORY : IDS_REGEX_TOO_LONG, nullptr,
           MB_ICONEXCLAMATION);
}

// Brings the compiled state in line with the search texts and tells the user of a problem. Only
// when it returns true may the caller use the matcher, and the replacement too if it asked for
// one.
bool RegexReady(HWND owner, bool replacement) {
  Compiled& c = State();
  searchState.findWhat[SEARCH_TEXT_SIZE - 1] = '\0';
  uint32_t length = static_cast<uint32_t>(strnlen(searchState.findWhat, SEARCH_TEXT_SIZE - 1));
  if (length == 0) return false;  // nothing to find, as for the literal search
  std::string source(searchState.findWhat, length);
  // An unchanged pattern is not compiled again. One that failed is tried on each call, so its
  // message appears each time.
  if (!c.usable || c.matcher.source != source || c.matcher.fold != !MatchCase()) {
    c.replaceParsed = false;
    c.foundLine = nullptr;
    c.usable = CompileRegex(&c.matcher, source.data(), length, MatchCase());
  }
  if (!c.usable) {
    ShowText(owner, IDS_REGEX_BAD_PATTERN, c.matcher.error.c_str(), MB_ICONEXCLAMATION);
    return false;
  }
  if (!replacement) return true;
  searchState.replaceWith[SEARCH_TEXT_SIZE - 1] = '\0';
  std::string with(searchState.replaceWith, strnlen(searchState.replaceWith, SEARCH_TEXT_SIZE - 1));
  // A replacement is parsed against the groups of the current pattern, so it is parsed again when
  // either text has changed.
  if (!c.replaceParsed || c.replaceSource != with) {
    std::string bad;
    c.replaceParsed = ParseReplaceTemplate(with.data(), static_cast<uint32_t>(with.size()), c.matcher, &c.replace, &bad);
    c.replaceSource = with;
    if (!c.replaceParsed) {
      ShowText(owner, IDS_REGEX_BAD_GROUP, bad.c_str(), MB_ICONEXCLAMATION);
      return false;
    }
  }
  return true;
}

RegexClock::RegexClock() : start(std::chrono::steady_clock::now()) {}

bool RegexClock::Expired() {
  // The clock is read only now and then: reading it costs more than a short line.
  if (ticks++ % 256 != 0) return false;
  auto spent = std::chrono::steady_clock::now() - start;
  return std::chrono::duration_cast<std::chrono::milliseconds>(spent).count() >= regexTimeLimitMs;
}

namespace {

void Select(LineNode* line, int lineNo, int anchorCol, int caretCol) {
  viewState.caretLine = line;
  viewState.anchorCol = anchorCol;
  viewState.caretCol = caretCol;
  viewState.anchorLineNo = viewState.caretLineNo = lineNo;
}

// Copies the groups out of the matcher, whose region is written again by later matches;
// RegexReplacementOfFound puts them back.
void RememberFound(const RegexMatcher& matcher, const LineNode* line) {
  Compiled& c = State();
  c.foundLine = line;
  c.foundGroups.clear();
  for (int i = 0; i <= matcher.groups; ++i) c.foundGroups.push_back(RegexGroup(matcher, i));
}

// Characters of the match [begin, end) of the line, at least 1.
int Reported(int anchorCol, int caretCol) {
  // An empty match counts as 1, because 0 tells the caller that nothing was found.
  int n = caretCol > anchorCol ? caretCol - anchorCol : anchorCol - caretCol;
  return n > 0 ? n : 1;
}

}  // namespace

// Searches from the caret to the end of the document without wrapping round, one line at a time,
// and selects the match with the caret at its end. Returns its length in characters, or 0 if there
// is none or the search was stopped.
int RegexFindForward(bool atSelection) {
  if (viewState.caretLine == nullptr || !RegexReady(mainWindow, false)) return 0;
  RegexMatcher* matcher = CurrentRegex();
  LineNode* line = viewState.caretLine;
  int lineNo = viewState.caretLineNo;
  uint32_t from = viewState.caretCol <= 0 ? 0 : PlaceOfChar(line, viewState.caretCol).byte;
  // An empty match at the caret would select the same place again on each find next, so it is
  // accepted only when atSelection is set.
  bool refuseEmpty = !atSelection;
  RegexClock clock;
  for (;;) {
    RegexLine subject = PrepareRegexLine(matcher, line->text, line->byteLength);
    RegexSpan match;
    int outcome = NextRegexMatch(matcher, subject, from, refuseEmpty, &match);
    if (outcome == kRegexMatched) {
      int anchorCol = PlaceOfByte(line, static_cast<uint32_t>(match.begin)).charIndex;
      int caretCol = PlaceOfByte(line, static_cast<uint32_t>(match.end)).charIndex;
      RememberFound(*matcher, line);
      Select(line, lineNo, anchorCol, caretCol);
      return Reported(anchorCol, caretCol);
    }
    // Checked after a line without a match, so a match is still reported when the time has run
    // out.
    if (outcome < 0 || clock.Expired()) {
      ShowRegexStop(outcome < 0 ? outcome : kRegexRunaway);
      return 0;
    }
    if (line->next == nullptr) return 0;
    line = line->next;
    ++lineNo;
    from = 0;
    refuseEmpty = false;
  }
}

// The matcher only runs forward, so each line is scanned from its start and the last match that
// ends at or before the caret is kept. Returns as RegexFindForward does.
int RegexFindBackward() {
  if (viewState.caretLine == nullptr || !RegexReady(mainWindow, false)) return 0;
  RegexMatcher* matcher = CurrentRegex();
  // Only a forward find leaves groups for a replacement, so those of an earlier one are dropped.
  State().foundLine = nullptr;
  LineNode* line = viewState.caretLine;
  int lineNo = viewState.caretLineNo;
  int64_t limit = viewState.caretCol <= 0 ? 0 : PlaceOfChar(line, viewState.caretCol).byte;
  int64_t passOver = limit;  // an empty match exactly at the caret
  RegexClock clock;
  for (;;) {
    RegexLine subject = PrepareRegexLine(matcher, line->text, line->byteLength);
    RegexSpan last{-1, -1};
    uint32_t from = 0;
    bool refuseEmpty = false;
    RegexSpan match;
    int outcome;
    while ((outcome = NextRegexMatch(matcher, subject, from, refuseEmpty, &match)) == kRegexMatched) {
      if (match.begin > limit) break;
      bool passed = match.begin == match.end && match.begin == passOver;
      // With the caret at byte 5 and matches at 0-2, 3-5 and 6-8, the third ends the loop and 3-5
      // is kept. A match at 4-7 reaches past the caret and is not taken.
      if (match.end <= limit && !passed) last = match;
      // After an empty match the next one may not be empty at the same place, or the loop would
      // find it forever.
      refuseEmpty = match.begin == match.end;
      from = static_cast<uint32_t>(match.end);
    }
    if (outcome < 0 || clock.Expired()) {
      ShowRegexStop(outcome < 0 ? outcome : kRegexRunaway);
      return 0;
    }
    if (last.begin >= 0) {
      int startCol = PlaceOfByte(line, static_cast<uint32_t>(last.begin)).charIndex;
      int endCol = PlaceOfByte(line, static_cast<uint32_t>(last.end)).charIndex;
      // The caret goes to the start of the match, so the next backward find looks before it.
      Select(line, lineNo, endCol, startCol);
      return Reported(startCol, endCol);
    }
    if (line->prev == nullptr) return 0;
    line = line->prev;
    --lineNo;
    limit = line->byteLength;
    // No match begins at -1, so on earlier lines an empty match at the very end counts.
    passOver = -1;
  }
}

// Succeeds only while the caret is on the line of the last forward match. The groups are offsets
// into that line's text, so call this before the line is edited.
bool RegexReplacementOfFound(std::string* out) {
  Compiled& c = State();
  if (!c.usable || !c.replaceParsed || c.foundLine != viewState.caretLine || c.foundLine == nullptr) return false;
  // The groups as they were found, laid back into the region for expansion.
  OnigRegion* region = c.matcher.region;
  for (int i = 0; i < region->num_regs && i < static_cast<int>(c.foundGroups.size()); ++i) {
    region->beg[i] = c.foundGroups[i].begin;
    region->end[i] = c.foundGroups[i].end;
  }
  out->clear();
  ExpandReplaceTemplate(c.replace, c.matcher, c.foundLine->text, out);
  return true;
}
