// One whole job of the editor's engine as a process, so that it can be timed
// from outside beside other editors' batch modes on the same file:
//
//   ruvo-bench replace INPUT OUTPUT PATTERN REPLACEMENT [--match-case]
//       open INPUT, replace all of PATTERN by REPLACEMENT, save as OUTPUT
//   ruvo-bench find INPUT PATTERN [--match-case]
//       open INPUT and find PATTERN forward from the start
//   ruvo-bench open INPUT
//       open INPUT and print its number of lines and the process's peak
//       memory, in MiB and per byte of the file
//   ruvo-bench make SHAPE MEGABYTES OUTPUT
//       write a generated Shift-JIS file of about MEGABYTES MB: SHAPE is
//       lines (80 columns, CR LF), cr (the same with CR only), line (all of it
//       one line), double (only double-byte characters), lone (every line
//       ending in a lone lead byte), every (XQ on every line), empty (empty
//       lines); XQ stands on every tenth line otherwise
//
// PATTERN and REPLACEMENT are Shift-JIS bytes; \xHH in them stands for one
// byte, so that Japanese text can be given from any terminal. The count
// replaced, or the place found (line and column, 1-based, or "not found"), is
// printed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "app/shell.h"
#include "document/document.h"
#include "files/document_state.h"
#include "files/text_file.h"
#include "search/search.h"
#include "view/view_state.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Unescape(const char* text) {
  std::string bytes;
  for (size_t i = 0; text[i] != '\0'; ++i) {
    if (text[i] == '\\' && text[i + 1] == 'x' && HexDigit(text[i + 2]) >= 0 && HexDigit(text[i + 3]) >= 0) {
      bytes += static_cast<char>(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
      i += 3;
    } else {
      bytes += text[i];
    }
  }
  return bytes;
}

bool SetText(char* buffer, const std::string& text) {
  if (text.size() > SEARCH_TEXT_SIZE - 1) return false;
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  return true;
}

int Usage() {
  std::fprintf(stderr,
               "usage: ruvo-bench replace INPUT OUTPUT PATTERN REPLACEMENT [--match-case]\n"
               "       ruvo-bench find INPUT PATTERN [--match-case]\n"
               "       ruvo-bench open INPUT\n"
               "       ruvo-bench make SHAPE MEGABYTES OUTPUT\n");
  return 2;
}

// One 80-column line of ASCII words, kana and kanji.
std::string TextLine(std::mt19937& rng) {
  static const char* const pieces[] = {"the ", "ruvo", "text", " 42 ", "\x82\xA0\x82\xA2", "\x83\x4A\x83\x69",
                                       "\x8A\xBF\x8E\x9A", "\x93\xFA\x96\x7B", "\x81\x42", "  "};
  std::uniform_int_distribution<int> pick(0, 9);
  std::string line;
  for (;;) {
    std::string piece = pieces[pick(rng)];
    if (line.size() + piece.size() > 80) break;
    line += piece;
  }
  line.resize(80, '.');
  return line;
}

std::string DoubleByteLine(std::mt19937& rng) {
  static const char* const kana[] = {"\x82\xA0", "\x82\xA2", "\x83\x4A", "\x8A\xBF", "\x93\xFA", "\x96\x7B"};
  std::uniform_int_distribution<int> pick(0, 5);
  std::string line;
  while (line.size() < 80) line += kana[pick(rng)];
  return line;
}

int Make(const std::string& shape, const char* megabytes, const char* path) {
  const size_t bytes = static_cast<size_t>(std::atof(megabytes) * 1024 * 1024);
  FILE* out = std::fopen(path, "wb");
  if (out == nullptr) return 1;
  std::mt19937 rng(7);
  std::string block;
  const char* end = shape == "cr" ? "\r" : shape == "line" ? "" : "\r\n";
  size_t written = 0;
  for (size_t i = 0; written < bytes; ++i) {
    std::string line;
    if (shape == "double") {
      line = DoubleByteLine(rng);
    } else if (shape != "empty") {
      line = TextLine(rng);
      if (shape == "every" || i % 10 == 0) line.replace(40, 2, "XQ");
      if (shape == "lone") line.back() = '\x82';
    }
    block += line;
    block += end;
    written += line.size() + std::strlen(end);
    if (block.size() >= (1u << 20)) {
      std::fwrite(block.data(), 1, block.size(), out);
      block.clear();
    }
  }
  std::fwrite(block.data(), 1, block.size(), out);
  return std::fclose(out) == 0 ? 0 : 1;
}

// The process's peak resident memory.
long PeakKb() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return 0;
  char line[256];
  long kb = 0;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atol(line + 6);
  }
  std::fclose(status);
  return kb;
}

long FileBytes(const char* path) {
  FILE* in = std::fopen(path, "rb");
  if (in == nullptr) return 1;
  std::fseek(in, 0, SEEK_END);
  long size = std::ftell(in);
  std::fclose(in);
  return size > 0 ? size : 1;
}

bool Open(const char* path) {
  if (!ReadTextFile(path)) {
    std::fprintf(stderr, "ruvo-bench: cannot read %s\n", path);
    return false;
  }
  viewState = ViewState{};
  viewState.caretLine = document.firstLine;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "make") == 0) return Make(argv[2], argv[3], argv[4]);
  if (argc == 3 && std::strcmp(argv[1], "open") == 0) {
    if (!Open(argv[2])) return 1;
    std::printf("%d lines, peak memory %.1f MiB, %.3f x file\n", document.lineCount, PeakKb() / 1024.0,
                PeakKb() * 1024.0 / static_cast<double>(FileBytes(argv[2])));
    return 0;
  }
  if (argc < 4) return Usage();
  std::string job = argv[1];
  bool replace = job == "replace";
  if (!replace && job != "find") return Usage();
  int fixed = replace ? 6 : 4;
  if (argc < fixed || argc > fixed + 1) return Usage();
  bool matchCase = argc == fixed + 1 && std::strcmp(argv[fixed], "--match-case") == 0;
  if (argc == fixed + 1 && !matchCase) return Usage();
  if (!SetText(searchState.findWhat, Unescape(argv[replace ? 4 : 3])) ||
      (replace && !SetText(searchState.replaceWith, Unescape(argv[5])))) {
    std::fprintf(stderr, "ruvo-bench: a pattern or replacement holds at most 255 bytes\n");
    return 2;
  }
  searchState.flags = matchCase ? FR_MATCHCASE : 0;
  // No windows: the engine works on the document alone.
  viewWindow = nullptr;
  statusBar = nullptr;
  mainWindow = nullptr;
  if (!Open(argv[2])) return 1;
  if (!replace) {
    if (FindNextCommand(nullptr) > 0) {
      std::printf("found at line %d, column %d\n", viewState.caretLineNo + 1, viewState.anchorCol + 1);
    } else {
      std::printf("not found\n");
    }
    return 0;
  }
  int count = ReplaceEvery(nullptr);
  if (!WriteTextFile(argv[3])) {
    std::fprintf(stderr, "ruvo-bench: cannot write %s\n", argv[3]);
    return 1;
  }
  std::printf("%d replaced\n", count);
  return 0;
}
