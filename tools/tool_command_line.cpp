// A tool's arguments from its ExeName template, and the one command line that
// the process start splits back into exactly those arguments.
#include <cstring>
#include <string>
#include <vector>

#include "platform/cp932_bytes.h"
#include "platform/command_line_split.h"
#include "tools/run_tool.h"

namespace {

const char kFileMarker[] = "&F";

// Quotes one argument (not the program) by the Windows rules: backslashes are
// doubled only where a quote follows them; a trail byte 0x5C is no backslash.
void AppendQuoted(const std::string& arg, std::string* out) {
  bool plain = !arg.empty() && arg.find_first_of(" \t\"") == std::string::npos;
  if (plain) {
    *out += arg;
    return;
  }
  *out += '"';
  size_t backslashes = 0;
  for (size_t i = 0; i < arg.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(arg[i]);
    if (IsCp932LeadByte(byte) && i + 1 < arg.size()) {
      out->append(arg, i, 2);
      ++i;
      backslashes = 0;
      continue;
    }
    if (byte == '\\') {
      ++backslashes;
    } else if (byte == '"') {
      out->append(backslashes + 1, '\\');
      backslashes = 0;
    } else {
      backslashes = 0;
    }
    *out += static_cast<char>(byte);
  }
  out->append(backslashes, '\\');  // they come before the closing quote
  *out += '"';
}

}  // namespace

bool BuildToolArguments(const char* exeName, const char* path, std::vector<std::string>* args) {
  args->clear();
  if (exeName == nullptr) return false;
  *args = SplitWindowsCommandLine(exeName);
  if (args->empty() || (*args)[0].empty()) return false;
  for (std::string& arg : *args) {
    size_t at = arg.find(kFileMarker);
    if (at == std::string::npos) continue;
    // The document's name goes into its argument as it stands: it stays one argument.
    if (path == nullptr || path[0] == '\0') return false;
    arg.replace(at, std::strlen(kFileMarker), path);
    break;  // only the first marker
  }
  return true;
}

bool JoinWindowsCommandLine(const std::vector<std::string>& args, std::string* commandLine) {
  commandLine->clear();
  if (args.empty() || args[0].empty()) return false;
  // The program runs to the next blank unless quoted, and can hold no quote at all.
  const std::string& program = args[0];
  if (program.find('"') != std::string::npos) return false;
  if (program.find_first_of(" \t") != std::string::npos) {
    *commandLine = "\"" + program + "\"";
  } else {
    *commandLine = program;
  }
  for (size_t i = 1; i < args.size(); ++i) {
    *commandLine += ' ';
    AppendQuoted(args[i], commandLine);
  }
  // Bytes that are no CP932 text could pair up across a quote: then refuse.
  return SplitWindowsCommandLine(commandLine->c_str()) == args;
}
