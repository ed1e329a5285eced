/*
 * Splits a CP932 command line into arguments by the Windows quoting rules. The first word, the
 * program, is read by simpler rules in which a backslash is an ordinary character, so paths stay
 * intact; the later words go through the backslash and quote handling. Both loops copy double-byte
 * characters whole before they look at single bytes.
 */
#include "platform/core/process_command_line.h"

#include <string_view>

#include "platform/core/cp932_convert.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The second byte of a CP932 character can be 0x5C, the backslash, so pairs must be recognised
// first. A lead byte at the very end has no partner and is taken alone.
bool LeadAt(std::string_view text, size_t pos) {
  return IsCp932LeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size();
}

}  // namespace

std::vector<std::string> SplitWindowsCommandLine(const char* commandLine) {
  std::vector<std::string> args;
  if (!commandLine) return args;
  std::string_view text(commandLine);
  size_t pos = 0;
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  if (pos == text.size()) return args;

  // The program: quotes group, nothing escapes.
  std::string program;
  bool quoted = false;
  while (pos < text.size()) {
    if (LeadAt(text, pos)) {
      program.append(text.substr(pos, 2));
      pos += 2;
      continue;
    }
    char c = text[pos];
    if (IsBlank(c) && !quoted) break;
    if (c == '"') {
      quoted = !quoted;
    } else {
      program.push_back(c);
    }
    ++pos;
  }
  args.push_back(std::move(program));

  for (;;) {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    if (pos == text.size()) break;
    std::string arg;
    quoted = false;
    while (pos < text.size()) {
      if (LeadAt(text, pos)) {
        arg.append(text.substr(pos, 2));
        pos += 2;
        continue;
      }
      char c = text[pos];
      if (IsBlank(c) && !quoted) break;
      if (c == '\\') {
        size_t run = 0;
        while (pos < text.size() && text[pos] == '\\') {
          ++run;
          ++pos;
        }
        // Backslashes are special only before a quote. Three and a quote give one backslash and a
        // literal quote; two and a quote give one backslash, and the quote then opens or closes a
        // group.
        if (pos < text.size() && text[pos] == '"') {
          arg.append(run / 2, '\\');
          if (run % 2 == 1) {
            arg.push_back('"');
            ++pos;
          }
        } else {
          arg.append(run, '\\');
        }
        continue;
      }
      if (c == '"') {
        // Inside quotes, a doubled quote is one literal quote and the group stays open: "a""b"
        // gives a"b.
        if (quoted && pos + 1 < text.size() && text[pos + 1] == '"') {
          arg.push_back('"');
          pos += 2;
        } else {
          quoted = !quoted;
          ++pos;
        }
        continue;
      }
      arg.push_back(c);
      ++pos;
    }
    // An empty pair of quotes still yields an argument, an empty one.
    args.push_back(std::move(arg));
  }
  return args;
}
