// One whole job of the editor's engine as a process, so that it can be timed
// from outside beside other editors' batch modes on the same file:
//
//   ruvo-bench replace INPUT OUTPUT PATTERN REPLACEMENT [--match-case]
//       open INPUT, replace all of PATTERN by REPLACEMENT, save as OUTPUT
//   ruvo-bench find INPUT PATTERN [--match-case]
//       open INPUT and find PATTERN forward from the start
//
// PATTERN and REPLACEMENT are Shift-JIS bytes; \xHH in them stands for one
// byte, so that Japanese text can be given from any terminal. The count
// replaced, or the place found (line and column, 1-based, or "not found"), is
// printed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
               "       ruvo-bench find INPUT PATTERN [--match-case]\n");
  return 2;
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
