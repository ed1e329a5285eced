// Splitting a command line into arguments by the Windows rules, for CreateProcessA
// and for callers that must place a text inside exactly one argument.
#pragma once

#include <string>
#include <vector>

// The first argument (the program) runs to the next blank or tab, or, when it starts
// with a quote, to the next quote; backslashes in it are plain characters. In the
// other arguments 2n backslashes before a quote give n backslashes and the quote
// opens or closes a quoted part, 2n + 1 backslashes before a quote give n backslashes
// and a literal quote, two quotes inside a quoted part give one literal quote, and
// other backslashes are plain. Text is CP932: a trail byte 0x5C is never a backslash.
std::vector<std::string> SplitWindowsCommandLine(const char* commandLine);
