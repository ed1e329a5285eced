// Regular-expression find next over a generated 100 MB Shift-JIS document
// beside grep (-P and -E, bytes in the C locale) over the same bytes in a
// file, in the same run: a literal kanji pattern, a kana class and an ASCII
// alternation, none of which occurs, so that both sides scan everything.
// grep runs as a process on a file in the page cache; the editor searches
// the document it holds.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/shell.h"
#include "document/document.h"
#include "document/undo_groups.h"
#include "files/document_state.h"
#include "files/text_file.h"
#include "search/search.h"
#include "settings/settings.h"
#include "view/view_state.h"

extern char** environ;

namespace {

constexpr size_t kDocumentBytes = 100u * 1024 * 1024;
constexpr int kLineBytes = 80;

struct Pattern {
  const char* editor;  // Shift-JIS, as typed into the dialog
  const char* grepP;   // the same bytes for grep -P
  const char* grepE;   // and for grep -E
};
// 行番; a class of kana (ゎ, ゐ, ゑ) whose lead byte is that of the text's kana; words.
const Pattern kKanji = {"\x8D\x73\x94\xD4", "\x8D\x73\x94\xD4", "\x8D\x73\x94\xD4"};
const Pattern kKana = {"[\x82\xEC\x82\xEE\x82\xEF]+", "\\x82[\\xEC\\xEE\\xEF]", "\x82[\xEC\xEE\xEF]"};
const Pattern kWords = {"zebra|yak|gnu", "zebra|yak|gnu", "zebra|yak|gnu"};

std::string MakeLine(std::mt19937& rng) {
  static const char* const pieces[] = {"the ", "ruvo", "text", " 42 ", "\x82\xA0\x82\xA2", "\x83\x4A\x83\x69",
                                       "\x8A\xBF\x8E\x9A", "\x93\xFA\x96\x7B", "\x81\x42", "  "};
  std::uniform_int_distribution<int> pick(0, 9);
  std::string line;
  for (;;) {
    std::string piece = pieces[pick(rng)];
    if (line.size() + piece.size() > static_cast<size_t>(kLineBytes)) break;
    line += piece;
  }
  line.resize(kLineBytes, '.');
  return line;
}

const std::vector<std::string>& Lines() {
  static const std::vector<std::string> lines = [] {
    std::mt19937 rng(7);
    std::vector<std::string> made(kDocumentBytes / (kLineBytes + 2));
    for (std::string& line : made) line = MakeLine(rng);
    return made;
  }();
  return lines;
}

// The document's bytes as a file, written once.
const std::string& FilePath() {
  static const std::string path = [] {
    std::string name = "/tmp/ruvo-bench-regex-" + std::to_string(getpid()) + ".txt";
    std::ofstream out(name, std::ios::binary);
    for (const std::string& line : Lines()) out << line << "\r\n";
    return name;
  }();
  return path;
}

void BuildDocument() {
  viewState = ViewState{};
  FreeAllLines();
  ClearUndoLog();
  LineNode* line = nullptr;
  for (const std::string& text : Lines()) {
    line = AppendToLine(line, 0, text.data(), static_cast<uint32_t>(text.size()));
    line->charCount = CountChars(line->text, line->byteLength);
  }
  RecomputeWidestLine(4);
  viewState.caretLine = document.firstLine;
}

void EditorFind(benchmark::State& state, const Pattern& pattern) {
  viewWindow = nullptr;
  statusBar = nullptr;
  mainWindow = nullptr;
  BuildDocument();
  settings.regexSearch = 1;
  snprintf(searchState.findWhat, sizeof searchState.findWhat, "%s", pattern.editor);
  searchState.flags = FR_MATCHCASE;
  for (auto _ : state) {
    viewState.caretLine = document.firstLine;
    viewState.caretLineNo = viewState.caretCol = viewState.anchorCol = viewState.anchorLineNo = 0;
    if (FindNextCommand(nullptr) != 0) state.SkipWithError("the pattern occurs");
  }
  settings.regexSearch = 0;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kDocumentBytes));
}

// Replace all of every run of hiragana, with the whole match put back in
// brackets: about three million replacements, one pass over each line.
void BM_RegexReplaceAllKana(benchmark::State& state) {
  viewWindow = nullptr;
  statusBar = nullptr;
  mainWindow = nullptr;
  settings.regexSearch = 1;
  snprintf(searchState.findWhat, sizeof searchState.findWhat, "%s", "[\x82\x9F-\x82\xF1]+");
  snprintf(searchState.replaceWith, sizeof searchState.replaceWith, "<\\0>");
  searchState.flags = FR_MATCHCASE;
  for (auto _ : state) {
    state.PauseTiming();
    BuildDocument();
    state.ResumeTiming();
    ReplaceAll(nullptr);
  }
  settings.regexSearch = 0;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kDocumentBytes));
}

void Grep(benchmark::State& state, const char* mode, const char* pattern) {
  const std::string& path = FilePath();
  char localeAll[] = "LC_ALL=C";
  char* env[] = {localeAll, nullptr};
  for (auto _ : state) {
    const char* argv[] = {"grep", "-c", mode, pattern, path.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    if (posix_spawnp(&child, "grep", &actions, nullptr, const_cast<char**>(argv), env) != 0) {
      state.SkipWithError("no grep");
      break;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 1) state.SkipWithError("grep found it or failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kDocumentBytes));
}

void BM_RegexFindKanji(benchmark::State& state) { EditorFind(state, kKanji); }
void BM_GrepPKanji(benchmark::State& state) { Grep(state, "-P", kKanji.grepP); }
void BM_GrepEKanji(benchmark::State& state) { Grep(state, "-E", kKanji.grepE); }
void BM_RegexFindKanaClass(benchmark::State& state) { EditorFind(state, kKana); }
void BM_GrepPKanaClass(benchmark::State& state) { Grep(state, "-P", kKana.grepP); }
void BM_GrepEKanaClass(benchmark::State& state) { Grep(state, "-E", kKana.grepE); }
void BM_RegexFindWords(benchmark::State& state) { EditorFind(state, kWords); }
void BM_GrepPWords(benchmark::State& state) { Grep(state, "-P", kWords.grepP); }
void BM_GrepEWords(benchmark::State& state) { Grep(state, "-E", kWords.grepE); }

}  // namespace

BENCHMARK(BM_RegexFindKanji)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GrepPKanji)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GrepEKanji)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RegexFindKanaClass)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GrepPKanaClass)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GrepEKanaClass)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RegexFindWords)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GrepPWords)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GrepEWords)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RegexReplaceAllKana)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::remove(FilePath().c_str());
  return 0;
}
