// Any file must read without harm: the lines are exactly the bytes between
// line ends (NUL as a space), the counts and the widest line are exact, and
// writing the document back gives the file with every line end as CR LF.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "document/document.h"
#include "files/text_file.h"
#include "settings/settings.h"

namespace {

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
  }
}

std::vector<std::string> temporaryFiles;

std::string TempPath(const char* stem) {
  std::string pattern = std::string("/tmp/ruvo-fuzz-") + stem + "-XXXXXX";
  int fd = mkstemp(pattern.data());
  Require(fd >= 0, "temporary file");
  close(fd);
  if (temporaryFiles.empty()) {
    std::atexit([] {
      for (const std::string& path : temporaryFiles) unlink(path.c_str());
    });
  }
  temporaryFiles.push_back(pattern);
  return pattern;
}

std::string Slurp(const std::string& path) {
  std::string bytes;
  FILE* in = std::fopen(path.c_str(), "rb");
  Require(in != nullptr, "reopen written file");
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes.append(buffer, n);
  std::fclose(in);
  return bytes;
}

// The file as it must come back: CR LF, lone CR and lone LF each become CR LF.
std::string Normalised(const uint8_t* data, size_t size) {
  std::string out;
  for (size_t i = 0; i < size; ++i) {
    char c = static_cast<char>(data[i]);
    if (c == '\r') {
      out += "\r\n";
      if (i + 1 < size && data[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c == '\0' ? ' ' : c;
    }
  }
  return out;
}

std::vector<std::string> SplitLines(const std::string& normalised) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < normalised.size(); ++i) {
    if (normalised[i] == '\r' && i + 1 < normalised.size() && normalised[i + 1] == '\n') {
      lines.emplace_back();
      ++i;
    } else {
      lines.back() += normalised[i];
    }
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string input = TempPath("in");
  static const std::string output = TempPath("out");
  FILE* file = std::fopen(input.c_str(), "wb");
  Require(file != nullptr, "write input");
  if (size != 0) std::fwrite(data, 1, size, file);
  std::fclose(file);

  settings.tabCount = 1 + static_cast<int>(size % 16);
  Require(ReadTextFile(input.c_str()) == 1, "read succeeds");

  const std::string expected = Normalised(data, size);
  const std::vector<std::string> lines = SplitLines(expected);
  Require(document.lineCount == static_cast<int>(lines.size()), "lineCount");
  int widest = 0;
  size_t index = 0;
  LineNode* previous = nullptr;
  for (LineNode* line = document.firstLine; line != nullptr; previous = line, line = line->next, ++index) {
    Require(index < lines.size(), "more lines than line ends");
    Require(line->prev == previous, "links");
    Require(std::string(line->text, line->byteLength) == lines[index], "line bytes");
    Require(std::strlen(line->text) == line->byteLength, "no NUL inside a line");
    Require(std::memchr(line->text, '\r', line->byteLength) == nullptr, "no CR inside a line");
    Require(std::memchr(line->text, '\n', line->byteLength) == nullptr, "no LF inside a line");
    Require(line->charCount == CountChars(line->text, line->byteLength), "charCount");
    widest = std::max(widest, DisplayWidth(line->text, line->charCount));
    if (line->next == nullptr) Require(document.lastLine == line, "lastLine");
  }
  Require(index == lines.size(), "fewer lines than line ends");
  Require(document.widestLine == widest, "widestLine exact");

  Require(WriteTextFile(output.c_str()) == 1, "write succeeds");
  Require(Slurp(output) == expected, "written bytes");
  return 0;
}
