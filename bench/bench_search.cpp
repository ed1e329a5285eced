// Find and replace on a generated 100 MB Shift-JIS document: find next of a
// pattern that does not occur (a whole scan) beside a plain memmem over the
// same bytes, and replace all of one and two million occurrences with their
// undo, to show the cost grows linearly.
#include <benchmark/benchmark.h>
#include <string.h>

#include <random>
#include <string>
#include <vector>

#include "app/shell.h"
#include "document/document.h"
#include "document/undo_groups.h"
#include "files/document_state.h"
#include "files/text_file.h"
#include "search/search.h"
#include "view/view_state.h"

namespace {

constexpr size_t kDocumentBytes = 100u * 1024 * 1024;
constexpr int kLineBytes = 80;
const char kToken[] = "XQ";                      // what replace all replaces; never generated otherwise
const char kReplacement[] = "\x82\xA0\x82\xA2";  // あい
const char kMissingKanji[] = "\x8D\x73\x94\xD4"; // 行番, not in the text
const char kMissingWord[] = "zebra";             // letters: the folding path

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

// The document's lines; occurrences of kToken spread evenly over them.
std::vector<std::string> MakeLines(long occurrences) {
  std::mt19937 rng(7);
  size_t count = kDocumentBytes / (kLineBytes + 2);
  std::vector<std::string> lines;
  lines.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    std::string line = MakeLine(rng);
    long here = static_cast<long>((i + 1) * occurrences / count - i * occurrences / count);
    for (long k = 0; k < here; ++k) line.replace(static_cast<size_t>(k) * 8, 2, kToken);
    lines.push_back(std::move(line));
  }
  return lines;
}

void BuildDocument(const std::vector<std::string>& lines) {
  viewState = ViewState{};
  FreeAllLines();
  ClearUndoLog();
  LineNode* line = nullptr;
  for (const std::string& text : lines) {
    line = AppendToLine(line, 0, text.data(), static_cast<uint32_t>(text.size()));
    line->charCount = CountChars(line->text, line->byteLength);
  }
  RecomputeWidestLine(4);
  viewState.caretLine = document.firstLine;
}

void Quiet() {
  viewWindow = nullptr;
  statusBar = nullptr;
  mainWindow = nullptr;
  readOnly = 0;
}

const std::vector<std::string>& PlainLines() {
  static const std::vector<std::string> lines = MakeLines(0);
  return lines;
}

void FindMissing(benchmark::State& state, const char* pattern, bool matchCase) {
  Quiet();
  BuildDocument(PlainLines());
  snprintf(searchState.findWhat, sizeof searchState.findWhat, "%s", pattern);
  searchState.flags = matchCase ? FR_MATCHCASE : 0;
  for (auto _ : state) {
    viewState.caretLine = document.firstLine;
    viewState.caretLineNo = viewState.caretCol = viewState.anchorCol = viewState.anchorLineNo = 0;
    benchmark::DoNotOptimize(FindNextCommand(nullptr));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kDocumentBytes));
}

void BM_FindNextMissingKanji(benchmark::State& state) { FindMissing(state, kMissingKanji, false); }
void BM_FindNextMissingWordFolded(benchmark::State& state) { FindMissing(state, kMissingWord, false); }
void BM_FindNextMissingWordMatchCase(benchmark::State& state) { FindMissing(state, kMissingWord, true); }

// The yardstick: one memmem over the same bytes laid out as the file holds them.
void Memmem(benchmark::State& state, const char* pattern) {
  std::string bytes;
  bytes.reserve(kDocumentBytes + 4096);
  for (const std::string& line : PlainLines()) {
    bytes += line;
    bytes += "\r\n";
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(memmem(bytes.data(), bytes.size(), pattern, strlen(pattern)));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kDocumentBytes));
}

void BM_MemmemMissingKanji(benchmark::State& state) { Memmem(state, kMissingKanji); }
void BM_MemmemMissingWord(benchmark::State& state) { Memmem(state, kMissingWord); }

void ReplaceAllOf(benchmark::State& state, bool timeUndo) {
  Quiet();
  long occurrences = state.range(0);
  const std::vector<std::string> lines = MakeLines(occurrences);
  snprintf(searchState.findWhat, sizeof searchState.findWhat, "%s", kToken);
  snprintf(searchState.replaceWith, sizeof searchState.replaceWith, "%s", kReplacement);
  searchState.flags = FR_MATCHCASE;
  for (auto _ : state) {
    state.PauseTiming();
    BuildDocument(lines);
    if (!timeUndo) state.ResumeTiming();
    ReplaceAll(nullptr);
    if (timeUndo) {
      state.ResumeTiming();
      UndoWholeGroup();
    }
  }
  state.counters["occurrences"] = static_cast<double>(occurrences);
}

void BM_ReplaceAll(benchmark::State& state) { ReplaceAllOf(state, false); }
void BM_UndoReplaceAll(benchmark::State& state) { ReplaceAllOf(state, true); }

}  // namespace

BENCHMARK(BM_FindNextMissingKanji)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemmemMissingKanji)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNextMissingWordFolded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNextMissingWordMatchCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemmemMissingWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceAll)->Arg(1000000)->Arg(2000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_UndoReplaceAll)->Arg(1000000)->Arg(2000000)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
