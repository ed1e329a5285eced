// The document model on large generated Shift-JIS data: reading a 100 MB file
// beside a plain buffered read of it, the memory the loaded document takes,
// LineAt in a million lines, edits of a 1 MB line, and undo and redo of
// 100,000 edit groups; then reading a table of file shapes (empty lines, one
// long line, CR-only ends, only double-byte text), each beside a plain read.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "document/document.h"
#include "files/text_file.h"
#include "view/view_state.h"

namespace {

constexpr size_t kFileBytes = 100u * 1024 * 1024;
constexpr int kColumns = 80;

// One 80-column line of ASCII words, hiragana, katakana and kanji.
std::string MakeLine(std::mt19937& rng) {
  static const char* const pieces[] = {
      "the ", "ruvo", "text", " 42 ", "\x82\xA0\x82\xA2",  // hiragana
      "\x83\x4A\x83\x69",                                   // katakana
      "\x8A\xBF\x8E\x9A",                                   // kanji
      "\x93\xFA\x96\x7B", "\x81\x42", "\t"};
  std::string line;
  std::uniform_int_distribution<int> pick(0, 9);
  while (true) {
    std::string piece = pieces[pick(rng)];
    if (piece == "\t") piece = "  ";  // keep bytes equal to columns
    if (line.size() + piece.size() > kColumns) break;
    line += piece;
  }
  line.resize(kColumns, '.');
  return line;
}

struct BigFile {
  std::string folder;
  std::string path;
  size_t size = 0;
};

const BigFile& TheBigFile() {
  static BigFile file = [] {
    BigFile made;
    char pattern[] = "/tmp/ruvo-bench-XXXXXX";
    made.folder = mkdtemp(pattern);
    made.path = made.folder + "/big.txt";
    std::ofstream out(made.path, std::ios::binary);
    std::mt19937 rng(1);
    std::string block;
    while (made.size < kFileBytes) {
      std::string line = MakeLine(rng) + "\r\n";
      block += line;
      made.size += line.size();
      if (block.size() > (1 << 20)) {
        out << block;
        block.clear();
      }
    }
    out << block;
    std::atexit([] { std::filesystem::remove_all(TheBigFile().folder); });
    return made;
  }();
  return file;
}

long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::string(field).size());
  }
  return 0;
}

void ResetPeakRss() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

size_t HeapInUse() {
  struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

void EmptyDocument() {
  viewState.caretLine = nullptr;
  ClearUndoLog();
  FreeAllLines();
}

// Also hands the freed memory back, so that the next load starts as in a
// fresh process and pays for every page it touches.
void EmptyDocumentAndHeap() {
  EmptyDocument();
  malloc_trim(0);
}

size_t PlainBufferedRead(const BigFile& file) {
  static std::vector<char> buffer(1 << 16);
  FILE* in = std::fopen(file.path.c_str(), "rb");
  size_t lineEnds = 0;
  size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0) {
    lineEnds += static_cast<size_t>(std::count(buffer.data(), buffer.data() + n, '\n'));
  }
  std::fclose(in);
  return lineEnds;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_PlainBufferedRead(benchmark::State& state) {
  const BigFile& file = TheBigFile();
  for (auto _ : state) benchmark::DoNotOptimize(PlainBufferedRead(file));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size));
}
BENCHMARK(BM_PlainBufferedRead)->Unit(benchmark::kMillisecond)->Iterations(5);

// Timed by the clock: the reader's threads work beside the one measured.
// Arg 0: into fresh pages, as the first file a process opens. Arg 1: into the
// heap the previous document left (the C library would otherwise give it back
// to the system when a whole document is freed).
void BM_ReadTextFile(benchmark::State& state) {
  const BigFile& file = TheBigFile();
  const bool reuseMemory = state.range(0) != 0;
  if (reuseMemory) mallopt(M_TRIM_THRESHOLD, 1 << 30);
  double readSeconds = 0;
  double plainSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (reuseMemory) {
      EmptyDocument();
    } else {
      EmptyDocumentAndHeap();
    }
    // A plain read beside every load, so that the ratio holds for the
    // machine's state of the moment.
    auto plainStart = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(PlainBufferedRead(file));
    plainSeconds += SecondsSince(plainStart);
    state.ResumeTiming();
    auto readStart = std::chrono::steady_clock::now();
    if (!ReadTextFile(file.path.c_str())) state.SkipWithError("read failed");
    readSeconds += SecondsSince(readStart);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size));
  state.counters["lines"] = document.lineCount;
  // The reader's throughput as a share of the plain read's; the goal is 0.25.
  state.counters["of_plain_read"] = readSeconds > 0 ? plainSeconds / readSeconds : 0;
  state.SetLabel(reuseMemory ? "heap kept between loads" : "fresh pages");
  mallopt(M_TRIM_THRESHOLD, 128 * 1024);
  EmptyDocumentAndHeap();
}
BENCHMARK(BM_ReadTextFile)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Memory the loaded document holds, beside the size of its file.
void BM_LoadedDocumentMemory(benchmark::State& state) {
  const BigFile& file = TheBigFile();
  double heapRatio = 0;
  double peakRatio = 0;
  for (auto _ : state) {
    EmptyDocumentAndHeap();
    size_t heapBefore = HeapInUse();
    long rssBefore = StatusKb("VmRSS:");
    ResetPeakRss();
    if (!ReadTextFile(file.path.c_str())) state.SkipWithError("read failed");
    long peak = StatusKb("VmHWM:");
    // Signed: a read that takes almost nothing from the heap can end with less of it in use.
    heapRatio = (static_cast<double>(HeapInUse()) - static_cast<double>(heapBefore)) / static_cast<double>(file.size);
    peakRatio = static_cast<double>(peak - rssBefore) * 1024.0 / static_cast<double>(file.size);
  }
  state.counters["file_MB"] = static_cast<double>(file.size) / (1 << 20);
  state.counters["heap_per_file_byte"] = heapRatio;
  state.counters["peak_rss_per_file_byte"] = peakRatio;
  EmptyDocument();
}
BENCHMARK(BM_LoadedDocumentMemory)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// A document of a million short lines.
void MakeMillionLines() {
  EmptyDocument();
  std::mt19937 rng(2);
  LineNode* line = nullptr;
  for (int i = 0; i < 1000000; ++i) {
    std::string text = MakeLine(rng).substr(0, 20 + i % 40);
    line = AppendToLine(line, 0, text.data(), static_cast<uint32_t>(text.size()));
    line->charCount = CountChars(line->text, line->byteLength);
  }
  RecomputeWidestLine(4);
}

void BM_LineAt(benchmark::State& state) {
  MakeMillionLines();
  const int target = static_cast<int>(state.range(0));
  viewState.caretLine = document.firstLine;
  viewState.caretLineNo = 0;
  for (auto _ : state) benchmark::DoNotOptimize(LineAt(target));
  state.SetLabel(target > 500000 ? "near the end" : "middle, far from every known line");
  EmptyDocument();
}
BENCHMARK(BM_LineAt)->Arg(999900)->Arg(500000);

void BM_InsertCharsIntoLongLine(benchmark::State& state) {
  EmptyDocument();
  ResetDocument();
  std::mt19937 rng(3);
  std::string text;
  while (text.size() < (1 << 20)) text += MakeLine(rng);
  InsertChars(document.firstLine, 0, text.data(), static_cast<uint32_t>(text.size()), 0, NextEditGroup());
  const int middle = document.firstLine->charCount / 2;
  for (auto _ : state) {
    InsertChars(document.firstLine, middle, "\x82\xA0", 2, 0, NextEditGroup());
  }
  state.SetItemsProcessed(state.iterations());
  EmptyDocument();
}
BENCHMARK(BM_InsertCharsIntoLongLine)->Unit(benchmark::kMicrosecond);

// The width of a 10 MB line with a tab every few words (0), or with none (1),
// and memchr over the same bytes for the reference.
void BM_LongLineWidth(benchmark::State& state) {
  std::mt19937 rng(3);
  std::string text;
  while (text.size() < (10u << 20)) text += MakeLine(rng);
  // The lines' double spaces after a word become tabs, one in about 30 bytes.
  if (state.range(0) == 0) {
    for (size_t at = text.find("  "); at != std::string::npos; at = text.find("  ", at + 2)) text[at] = '\t';
  }
  for (auto _ : state) benchmark::DoNotOptimize(TextWidth(text.data(), static_cast<uint32_t>(text.size())));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.SetLabel(state.range(0) == 1 ? "no tabs" : "tabs");
}
BENCHMARK(BM_LongLineWidth)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LongLineMemchrReference(benchmark::State& state) {
  std::string text(10u << 20, 'a');
  for (auto _ : state) benchmark::DoNotOptimize(std::memchr(text.data(), '\t', text.size()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LongLineMemchrReference)->Unit(benchmark::kMicrosecond);

constexpr int kGroups = 100000;

// Typing on a 1,000-line document with a caret, as the view would: a
// character per group, Enter as its own group now and then.
void TypeGroups() {
  EmptyDocument();
  std::mt19937 rng(4);
  LineNode* line = nullptr;
  for (int i = 0; i < 1000; ++i) {
    std::string text = MakeLine(rng);
    line = AppendToLine(line, 0, text.data(), static_cast<uint32_t>(text.size()));
    line->charCount = CountChars(line->text, line->byteLength);
  }
  int lineNo = 500;
  LineNode* caret = LineAt(lineNo);
  int col = 0;
  for (int i = 0; i < kGroups; ++i) {
    int g = NextEditGroup();
    if (i % 50 == 49) {
      SplitAtChar(caret, col, lineNo, g);
      caret = caret->next;
      ++lineNo;
      col = 0;
    } else {
      InsertChars(caret, col, i % 3 ? "a" : "\x82\xA0", i % 3 ? 1 : 2, lineNo, g);
      ++col;
    }
  }
  viewState.caretLine = caret;
  viewState.caretLineNo = lineNo;
}

void BM_UndoGroups(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    TypeGroups();
    state.ResumeTiming();
    for (int i = 0; i < kGroups; ++i) UndoWholeGroup();
  }
  state.SetItemsProcessed(state.iterations() * kGroups);
  EmptyDocument();
}
BENCHMARK(BM_UndoGroups)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RedoGroups(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    TypeGroups();
    for (int i = 0; i < kGroups; ++i) UndoWholeGroup();
    state.ResumeTiming();
    for (int i = 0; i < kGroups; ++i) RedoWholeGroup();
  }
  state.SetItemsProcessed(state.iterations() * kGroups);
  EmptyDocument();
}
BENCHMARK(BM_RedoGroups)->Unit(benchmark::kMillisecond)->Iterations(3);


// ---- Reading every shape of file -------------------------------------------------

struct ShapeFile {
  const char* name;
  std::string path;
  size_t size = 0;
};

// The files, made once in the big file's folder.
const std::vector<ShapeFile>& ShapeFiles() {
  static const std::vector<ShapeFile> files = [] {
    std::vector<ShapeFile> made;
    auto make = [&](const char* name, const char* file, auto lineOf, const char* end, size_t bytes) {
      ShapeFile shape{name, TheBigFile().folder + "/" + file};
      std::ofstream out(shape.path, std::ios::binary);
      std::mt19937 rng(5);
      std::string block;
      while (shape.size < bytes) {
        std::string line = lineOf(rng) + end;
        block += line;
        shape.size += line.size();
        if (block.size() > (1 << 20)) {
          out << block;
          block.clear();
        }
      }
      out << block;
      made.push_back(shape);
    };
    auto empty = [](std::mt19937&) { return std::string(); };
    auto text = [](std::mt19937& rng) { return MakeLine(rng); };
    auto kana = [](std::mt19937& rng) {
      static const char* const pairs[] = {"\x82\xA0", "\x82\xA2", "\x8A\xBF", "\x93\xFA"};
      std::string line;
      while (line.size() < kColumns) line += pairs[rng() % 4];
      return line;
    };
    make("20 M empty lines", "empty.txt", empty, "\r\n", 40u << 20);
    make("one line of 50 MB", "one.txt", text, "", 50u << 20);
    make("CR-only ends, 100 MB", "cr.txt", text, "\r", kFileBytes);
    make("only double-byte, 100 MB", "kana.txt", kana, "\r\n", kFileBytes);
    return made;
  }();
  return files;
}

void BM_ReadShape(benchmark::State& state) {
  const ShapeFile& shape = ShapeFiles()[static_cast<size_t>(state.range(0))];
  BigFile plain;
  plain.path = shape.path;
  plain.size = shape.size;
  double readSeconds = 0;
  double plainSeconds = 0;
  double memoryRatio = 0;
  for (auto _ : state) {
    state.PauseTiming();
    EmptyDocumentAndHeap();
    auto plainStart = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(PlainBufferedRead(plain));
    plainSeconds += SecondsSince(plainStart);
    const long rssBefore = StatusKb("VmRSS:");
    state.ResumeTiming();
    auto readStart = std::chrono::steady_clock::now();
    if (!ReadTextFile(shape.path.c_str())) state.SkipWithError("read failed");
    readSeconds += SecondsSince(readStart);
    memoryRatio = static_cast<double>(StatusKb("VmRSS:") - rssBefore) * 1024.0 / static_cast<double>(shape.size);
  }
  state.SetLabel(shape.name);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * shape.size));
  state.counters["lines"] = document.lineCount;
  state.counters["of_plain_read"] = readSeconds > 0 ? plainSeconds / readSeconds : 0;
  // Resident memory the loaded document added.
  state.counters["rss_per_file_byte"] = memoryRatio;
  EmptyDocumentAndHeap();
}
BENCHMARK(BM_ReadShape)->DenseRange(0, 3)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
