// Find and replace with the pattern taken as a regular expression, when the
// dialogs' regular-expression box is ticked: the same commands as the literal
// search, one line at a time, never wrapping around.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win32.h"

// Whether find and replace take the pattern as a regular expression.
bool RegexSearchOn();

// Compiles the pattern, and with replacement the replacement, when they
// changed. false after a message box owned by owner said what is wrong.
bool RegexReady(HWND owner, bool replacement);

// As FindForward and FindBackward: the match becomes the selection and the
// result is its length in characters, 1 for an empty match, which the caller
// still sees as found; 0 when there is none or the search stopped with a
// message. Find next passes over an empty match at the caret, so that it
// moves on; replace next (atSelection) takes it.
int RegexFindForward(bool atSelection);
// The last match of the line's matches, walked from its start, that ends at
// or before the caret (an empty one at the caret passed over); failing that,
// the last one of the nearest earlier line.
int RegexFindBackward();

// The replacement for the match the last forward find selected.
bool RegexReplacementOfFound(std::string* out);

// Replace all from the caret, inside the limit when it is active: one pass
// over each line, one edit group. The number replaced, or -1 when nothing
// was searched because the pattern or replacement is bad (the message shown).
int RegexReplaceEvery(HWND view);

// How long one command may take before it stops with a message.
extern int64_t regexTimeLimitMs;

// Shared with the literal commands: scroll, repaint, mark and report after
// the caret's line changed.
void AfterReplace(HWND view);
