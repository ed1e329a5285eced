// Find and replace on a generated 100 MB Shift-JIS document: find next of a
// pattern that does not occur (a whole scan) beside a plain memmem over the
// same bytes, and replace all of one and two million occurrences with their
// undo, to show the cost grows linearly. Then replace all on a table of
// shapes (long lines, only double-byte text, lone lead bytes, an occurrence
// on every line), each beside a plain memmem-and-copy replace of the same
// bytes laid out as a file.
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


// ---- Replace all on every shape -------------------------------------------------

struct Shape {
  const char* name;
  std::vector<std::string> lines;
  const char* pattern;
  const char* with;
};

// 80-column lines with an occurrence of kToken on every tenth of them.
std::vector<std::string> TextLines(size_t bytes, int every) {
  std::mt19937 rng(11);
  std::vector<std::string> lines;
  for (size_t total = 0, i = 0; total < bytes; ++i) {
    std::string line = MakeLine(rng);
    if (every > 0 && i % static_cast<size_t>(every) == 0) line.replace(40, 2, kToken);
    total += line.size() + 2;
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::string> OneLine(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) joined += line;
  return {joined};
}

std::vector<std::string> DoubleByteLines(size_t bytes) {
  static const char* const kana[] = {"\x82\xA0", "\x82\xA2", "\x83\x4A", "\x8A\xBF", "\x93\xFA", "\x96\x7B"};
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> pick(0, 5);
  std::vector<std::string> lines;
  for (size_t total = 0, i = 0; total < bytes; ++i) {
    std::string line;
    while (line.size() < kLineBytes) line += kana[pick(rng)];
    if (i % 10 == 0) line.replace(40, 4, kMissingKanji);  // 行番 stands for the token here
    total += line.size() + 2;
    lines.push_back(std::move(line));
  }
  return lines;
}

// Every line ends in a lead byte that has nothing to pair with.
std::vector<std::string> LoneLeadLines(size_t bytes) {
  std::vector<std::string> lines = TextLines(bytes, 10);
  for (std::string& line : lines) line.back() = '\x82';
  return lines;
}

constexpr size_t kMB = 1024 * 1024;

const std::vector<Shape>& Shapes() {
  static const std::vector<Shape> shapes = [] {
    std::vector<Shape> made;
    made.push_back({"one line of 1 MB", OneLine(TextLines(kMB, 10)), kToken, kReplacement});
    made.push_back({"one line of 4 MB", OneLine(TextLines(4 * kMB, 10)), kToken, kReplacement});
    made.push_back({"one line of 50 MB", OneLine(TextLines(50 * kMB, 10)), kToken, kReplacement});
    made.push_back({"50 MB in 80-column lines", TextLines(50 * kMB, 10), kToken, kReplacement});
    made.push_back({"only double-byte, 10 MB", DoubleByteLines(10 * kMB), kMissingKanji, kReplacement});
    made.push_back({"lone lead bytes, 10 MB", LoneLeadLines(10 * kMB), kToken, kReplacement});
    made.push_back({"an occurrence on every line, 10 MB", TextLines(10 * kMB, 1), kToken, kReplacement});
    return made;
  }();
  return shapes;
}

void BM_ReplaceAllShape(benchmark::State& state) {
  Quiet();
  const Shape& shape = Shapes()[static_cast<size_t>(state.range(0))];
  state.SetLabel(shape.name);
  snprintf(searchState.findWhat, sizeof searchState.findWhat, "%s", shape.pattern);
  snprintf(searchState.replaceWith, sizeof searchState.replaceWith, "%s", shape.with);
  searchState.flags = FR_MATCHCASE;
  int count = 0;
  for (auto _ : state) {
    state.PauseTiming();
    BuildDocument(shape.lines);
    state.ResumeTiming();
    count = ReplaceEvery(nullptr);
  }
  state.counters["occurrences"] = count;
}

// The yardstick: the same bytes as a file holds them, each occurrence found
// with memmem and the output copied once.
void BM_PlainReplaceShape(benchmark::State& state) {
  const Shape& shape = Shapes()[static_cast<size_t>(state.range(0))];
  state.SetLabel(shape.name);
  std::string bytes;
  for (const std::string& line : shape.lines) bytes += line + "\r\n";
  const size_t patternLength = strlen(shape.pattern);
  const size_t withLength = strlen(shape.with);
  for (auto _ : state) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    const char* at = bytes.data();
    const char* end = at + bytes.size();
    while (const void* hit = memmem(at, static_cast<size_t>(end - at), shape.pattern, patternLength)) {
      const char* found = static_cast<const char*>(hit);
      out.append(at, found);
      out.append(shape.with, withLength);
      at = found + patternLength;
    }
    out.append(at, end);
    benchmark::DoNotOptimize(out.data());
  }
}

}  // namespace

BENCHMARK(BM_ReplaceAllShape)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainReplaceShape)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK(BM_FindNextMissingKanji)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemmemMissingKanji)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNextMissingWordFolded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNextMissingWordMatchCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemmemMissingWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceAll)->Arg(1000000)->Arg(2000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_UndoReplaceAll)->Arg(1000000)->Arg(2000000)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
