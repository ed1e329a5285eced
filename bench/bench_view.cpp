// The text view through its real window procedure on the headless backend:
// painting a 60-row screen and paging down near the top and near the end of
// a one-million-line document, and typing one character with its repaint into
// an 80-column line and into a 10 MB line, and a table of every editing key
// (typing, overwrite, BackSpace, Delete, Enter, paste, cut, undo) on lines of
// 80 columns, 10 MB and 100 MB. Each group is reported side by side: the cost
// must not grow with the size of the document or of the line.
// With long lines wrapped at the window's edge, beside the same work unwrapped:
// opening a 100 MB file of paragraphs and jumping to its end, and typing in the
// middle of a 1 MB paragraph.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/shell.h"
#include "document/document.h"
#include "files/text_file.h"
#include "platform/headless/headless_window.h"
#include "platform/win32.h"
#include "resources/resource.h"
#include "settings/settings.h"
#include "view/view.h"
#include "view/wrap_rows.h"

namespace {

constexpr int kRows = 60;
constexpr int kCols = 80;
constexpr int kLines = 1000000;
constexpr size_t kLongLineBytes = 10u * 1024 * 1024;

// A line of ASCII, kana, kanji, full-width spaces and tabs that fills at most
// 80 display columns.
std::string MakeLine(std::mt19937& rng) {
  static const char* const pieces[] = {"the ", "view", " 42 ", "\x82\xA0\x82\xA2", "\x83\x4A\x83\x69",
                                       "\x8A\xBF\x8E\x9A", "\x93\xFA\x96\x7B", "\t", "\x81\x40"};
  std::uniform_int_distribution<int> pick(0, 8);
  std::string line;
  int columns = 0;
  for (;;) {
    std::string piece = pieces[pick(rng)];
    int width = piece == "\t" ? settings.tabCount - columns % settings.tabCount
                               : static_cast<int>(piece.size());
    if (columns + width > kCols) break;
    line += piece;
    columns += width;
  }
  return line;
}

void BuildLines(int count, const std::string* only) {
  ClearUndoLog();
  ResetDocument();
  std::mt19937 rng(7);
  for (int i = 0; i < count; ++i) {
    std::string text = only ? *only : MakeLine(rng);
    InsertLineBefore(document.lastLine, text.data(), static_cast<uint32_t>(text.size()), i, 0);
  }
  ClearUndoLog();
  RecomputeWidestLine(settings.tabCount);
}

// One view window, made once: a plain parent with the view sized to 80 x 60 cells.
HWND TheView() {
  static HWND view = [] {
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(1));
    WNDCLASSEXA viewClass{};
    viewClass.cbSize = sizeof viewClass;
    viewClass.style = CS_DBLCLKS;
    viewClass.lpfnWndProc = ViewWindowProc;
    viewClass.hInstance = instance;
    viewClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    viewClass.lpszClassName = "ruvo client";
    RegisterClassExA(&viewClass);
    WNDCLASSEXA parentClass{};
    parentClass.cbSize = sizeof parentClass;
    parentClass.lpfnWndProc = DefWindowProcA;
    parentClass.hInstance = instance;
    parentClass.lpszClassName = "bench parent";
    RegisterClassExA(&parentClass);
    mainWindow = CreateWindowExA(0, "bench parent", "ruvo", WS_OVERLAPPEDWINDOW, 0, 0, 900, 1100,
                                 nullptr, nullptr, instance, nullptr);
    HWND v = CreateWindowExA(WS_EX_CLIENTEDGE, "ruvo client", nullptr, WS_CHILD | WS_VISIBLE, 0, 0,
                             kCols * kHeadlessCharWidth, kRows * kHeadlessLineHeight, mainWindow,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(4)), instance, nullptr);
    ShowWindow(mainWindow, SW_SHOWNORMAL);
    SetFocus(v);
    viewWindow = v;
    return v;
  }();
  return view;
}

// Sizes the view so that its text area is exactly 81 columns by 60 rows with
// whatever scroll bars the document needs: no row or column is partly visible.
void FitTextArea(HWND view) {
  for (int i = 0; i < 3; ++i) {
    RECT client{};
    RECT outer{};
    GetClientRect(view, &client);
    GetWindowRect(view, &outer);
    int width = outer.right - outer.left + (kCols + 1) * kHeadlessCharWidth - client.right;
    int height = outer.bottom - outer.top + kRows * kHeadlessLineHeight - client.bottom;
    MoveWindow(view, 0, 0, width, height, TRUE);
  }
}

void Repaint(HWND view) {
  InvalidateRect(view, nullptr, TRUE);
  UpdateWindow(view);
}

// A full repaint of the screen and one Page Down with Page Up back, with the
// view at the given line of a million-line document.
void BM_PaintAndPageDown(benchmark::State& state) {
  HWND view = TheView();
  static bool built = false;
  if (!built) {
    BuildLines(kLines, nullptr);
    built = true;
  }
  SendMessageA(view, VM_RESETVIEW, 0, 0);
  FitTextArea(view);
  SendMessageA(view, VM_GOTOLINE, 0, static_cast<LPARAM>(state.range(0)));
  Repaint(view);
  if (viewState.pageLines != kRows) state.SkipWithError("the view does not show 60 rows");
  for (auto _ : state) {
    Repaint(view);
    SendMessageA(view, WM_KEYDOWN, VK_NEXT, 1);
    SendMessageA(view, WM_KEYDOWN, VK_PRIOR, 1);
    ClearDrawing(view);
  }
  state.counters["top line"] = viewState.topLineNo;
}
BENCHMARK(BM_PaintAndPageDown)->Arg(10)->Arg(900000)->Unit(benchmark::kMicrosecond);

// One typed character with its repaint, the caret at column 40 of an 80-column
// line or of a 10 MB line.
void BM_TypeCharacter(benchmark::State& state) {
  HWND view = TheView();
  bool longLine = state.range(0) != 0;
  std::string text;
  if (longLine) {
    std::mt19937 rng(11);
    while (text.size() < kLongLineBytes) text += MakeLine(rng);
  } else {
    std::mt19937 rng(11);
    text = MakeLine(rng);
  }
  BuildLines(1, &text);
  SendMessageA(view, VM_RESETVIEW, 0, 0);
  FitTextArea(view);
  SendMessageA(view, VM_GOTOLINE, 41, 1);
  Repaint(view);
  for (auto _ : state) {
    SendMessageA(view, WM_CHAR, 'x', 1);
    state.PauseTiming();
    // The line keeps its length: the character goes again, unmeasured.
    SendMessageA(view, WM_COMMAND, IDM_EDIT_UNDO, 0);
    ClearDrawing(view);
    state.ResumeTiming();
  }
  state.counters["line bytes"] = static_cast<double>(document.firstLine->byteLength);
  ClearUndoLog();
}
BENCHMARK(BM_TypeCharacter)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One typed character with its repaint at the end of a 10 MB line: the window
// shows the line's last columns, far from its start.
void BM_TypeAtEndOfLongLine(benchmark::State& state) {
  HWND view = TheView();
  std::mt19937 rng(11);
  std::string text;
  while (text.size() < kLongLineBytes) text += MakeLine(rng);
  BuildLines(1, &text);
  SendMessageA(view, VM_RESETVIEW, 0, 0);
  FitTextArea(view);
  SendMessageA(view, WM_KEYDOWN, VK_END, 1);
  Repaint(view);
  for (auto _ : state) {
    SendMessageA(view, WM_CHAR, 'x', 1);
    state.PauseTiming();
    SendMessageA(view, WM_COMMAND, IDM_EDIT_UNDO, 0);
    ClearDrawing(view);
    state.ResumeTiming();
  }
  state.counters["line bytes"] = static_cast<double>(document.firstLine->byteLength);
  state.counters["left column"] = viewState.leftColumn;
  ClearUndoLog();
}
BENCHMARK(BM_TypeAtEndOfLongLine)->Unit(benchmark::kMicrosecond);

// The view's own share of typing: the caret one character right and back, with
// its scrolling and repaint, at column 40 of the same two lines.
void BM_CaretRightAndBack(benchmark::State& state) {
  HWND view = TheView();
  std::mt19937 rng(11);
  std::string text = MakeLine(rng);
  if (state.range(0) != 0)
    while (text.size() < kLongLineBytes) text += MakeLine(rng);
  BuildLines(1, &text);
  SendMessageA(view, VM_RESETVIEW, 0, 0);
  FitTextArea(view);
  SendMessageA(view, VM_GOTOLINE, 41, 1);
  Repaint(view);
  for (auto _ : state) {
    SendMessageA(view, WM_KEYDOWN, VK_RIGHT, 1);
    SendMessageA(view, WM_KEYDOWN, VK_LEFT, 1);
    ClearDrawing(view);
  }
  state.counters["line bytes"] = static_cast<double>(document.firstLine->byteLength);
}
BENCHMARK(BM_CaretRightAndBack)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);


// ---- Every editing key on a long line ---------------------------------------

enum EditKey { kType, kOverwrite, kBackSpace, kDelete, kEnter, kPaste, kCut, kUndo, kUndoEnter, kKeyCount };
const char* const kKeyNames[] = {"type", "overwrite", "BackSpace", "Delete", "Enter",
                                 "paste", "cut", "undo", "undo of Enter"};

void PutClipboardText(const char* text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, std::strlen(text) + 1);
  std::memcpy(GlobalLock(block), text, std::strlen(text));
  GlobalUnlock(block);
  OpenClipboard(nullptr);
  EmptyClipboard();
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
}

void Press(HWND view, EditKey key) {
  switch (key) {
    case kType:
    case kOverwrite: SendMessageA(view, WM_CHAR, 'x', 1); break;
    case kBackSpace: SendMessageA(view, WM_CHAR, 8, 1); break;
    case kDelete: SendMessageA(view, WM_COMMAND, IDM_EDIT_DELETE, 0); break;
    case kEnter: SendMessageA(view, WM_CHAR, 13, 1); break;
    case kPaste: SendMessageA(view, WM_COMMAND, IDM_EDIT_PASTE, 0); break;
    case kCut: SendMessageA(view, WM_COMMAND, IDM_EDIT_CUT, 0); break;
    case kUndo:
    case kUndoEnter: SendMessageA(view, WM_COMMAND, IDM_EDIT_UNDO, 0); break;
    default: break;
  }
}

// What the key needs before it, unmeasured: a selection to cut, an edit to undo.
void Prepare(HWND view, EditKey key) {
  if (key == kCut) {
    viewState.anchorCol = viewState.caretCol + 1;
    viewState.anchorLineNo = viewState.caretLineNo;
  }
  if (key == kUndo) SendMessageA(view, WM_CHAR, 'x', 1);
  if (key == kUndoEnter) SendMessageA(view, WM_CHAR, 13, 1);
}

// Arg 0: the key; arg 1: the line's size, 0 for 80 columns, else megabytes;
// arg 2: where the caret stands, 0 at column 40 (nearly the whole line after
// it), 1 in the line's middle (the most an edit of a long line moves: the
// shorter side of the caret).
void BM_EditKey(benchmark::State& state) {
  HWND view = TheView();
  const auto key = static_cast<EditKey>(state.range(0));
  const size_t bytes = static_cast<size_t>(state.range(1)) * 1024 * 1024;
  state.SetLabel(std::string(kKeyNames[key]) + (state.range(2) != 0 ? ", middle" : ""));
  std::mt19937 rng(11);
  std::string text = MakeLine(rng);
  while (text.size() < bytes) text += MakeLine(rng);
  BuildLines(1, &text);
  SendMessageA(view, VM_RESETVIEW, 0, 0);
  FitTextArea(view);
  const WPARAM column = state.range(2) != 0 ? static_cast<WPARAM>(document.firstLine->charCount / 2 + 1) : 41;
  SendMessageA(view, VM_GOTOLINE, column, 1);
  Repaint(view);
  PutClipboardText("ab");
  viewState.overwrite = key == kOverwrite;
  // The first key on a line fresh from the file gives its block room to grow
  // and measures the line once, as does the first Enter deep in a line built
  // in a block of its own; the rounds time the keys after them.
  SendMessageA(view, WM_CHAR, 'x', 1);
  SendMessageA(view, WM_COMMAND, IDM_EDIT_UNDO, 0);
  SendMessageA(view, WM_CHAR, 13, 1);
  SendMessageA(view, WM_COMMAND, IDM_EDIT_UNDO, 0);
  SendMessageA(view, VM_GOTOLINE, column, 1);
  for (auto _ : state) {
    state.PauseTiming();
    Prepare(view, key);
    ClearDrawing(view);
    state.ResumeTiming();
    Press(view, key);
    state.PauseTiming();
    // Back to the same line and caret for the next round.
    if (key == kUndo || key == kUndoEnter) {
      SendMessageA(view, WM_COMMAND, IDM_EDIT_REDO, 0);
    }
    SendMessageA(view, WM_COMMAND, IDM_EDIT_UNDO, 0);
    SendMessageA(view, VM_GOTOLINE, column, 1);
    state.ResumeTiming();
  }
  viewState.overwrite = false;
  state.counters["line bytes"] = static_cast<double>(document.firstLine->byteLength);
  ClearUndoLog();
}
BENCHMARK(BM_EditKey)
    ->ArgsProduct({benchmark::CreateDenseRange(0, kKeyCount - 1, 1), {0, 10, 100}, {0, 1}})
    ->UseRealTime()  // a long tail is moved by threads beside the one measured
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20);

// The reference for the rows above: a plain memmove of a line's tail one
// byte up, as one core does it, for lines of 10 MB and 100 MB.
void BM_TailMoveReference(benchmark::State& state) {
  const size_t bytes = static_cast<size_t>(state.range(0)) * 1024 * 1024;
  std::vector<char> line(bytes + 64, 'x');
  for (auto _ : state) {
    std::memmove(line.data() + 1, line.data(), bytes);
    benchmark::DoNotOptimize(line.data());
    state.PauseTiming();
    std::memmove(line.data(), line.data() + 1, bytes);
    state.ResumeTiming();
  }
  state.SetLabel("one memmove of the tail");
}
BENCHMARK(BM_TailMoveReference)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond)->Iterations(10);

// A paragraph of prose as the literature libraries keep it: kana, kanji,
// punctuation and brackets, about `bytes` long, without a line end.
std::string MakeParagraph(std::mt19937& rng, size_t bytes) {
  static const char* const pieces[] = {
      "\x82\xa0\x82\xa2\x82\xa4", "\x82\xa9\x82\xab", "\x8A\xBF\x8E\x9A", "\x93\xFA\x96\x7B",
      "\x81\x41",                    "\x81\x42",           "\x81\x75\x82\xcd", "\x82\xc1\x81\x76",
      "\x83\x4A\x81\x5B\x83\x69", "ruvo 42"};
  std::uniform_int_distribution<int> pick(0, 9);
  std::string text;
  while (text.size() < bytes) text += pieces[pick(rng)];
  return text;
}

// 100 MB of paragraphs from a few bytes to a few thousand, CR LF between them.
const std::string& TheParagraphFile() {
  static const std::string path = [] {
    char pattern[] = "/tmp/ruvo-bench-view-XXXXXX";
    std::string folder = mkdtemp(pattern);
    std::string made = folder + "/paragraphs.txt";
    std::ofstream out(made, std::ios::binary);
    std::mt19937 rng(5);
    std::uniform_int_distribution<size_t> length(10, 4000);
    size_t size = 0;
    std::string block;
    while (size < 100u * 1024 * 1024) {
      std::string line = MakeParagraph(rng, length(rng)) + "\r\n";
      size += line.size();
      block += line;
      if (block.size() > (1 << 20)) {
        out << block;
        block.clear();
      }
    }
    out << block;
    static std::string removeLater = folder;
    std::atexit([] { std::filesystem::remove_all(removeLater); });
    return made;
  }();
  return path;
}

// Opening the 100 MB file, jumping to its last line and painting the screen,
// unwrapped (0) and wrapped (1).
void BM_OpenAndJumpToEnd(benchmark::State& state) {
  HWND view = TheView();
  const std::string& path = TheParagraphFile();
  settings.wrapLines = static_cast<int>(state.range(0));
  for (auto _ : state) {
    if (!ReadTextFile(path.c_str())) state.SkipWithError("the file could not be read");
    SendMessageA(view, VM_RESETVIEW, 0, 0);
    SendMessageA(view, VM_GOTOLINE, 0, document.lineCount);
    Repaint(view);
    ClearDrawing(view);
  }
  state.counters["lines"] = document.lineCount;
  settings.wrapLines = 0;
}
BENCHMARK(BM_OpenAndJumpToEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// One typed character with its repaint in the middle (0) or at the end (1,
// before its last character) of a 1 MB paragraph, unwrapped (0) and wrapped (1).
void BM_TypeInParagraph(benchmark::State& state) {
  HWND view = TheView();
  std::mt19937 rng(3);
  std::string text = MakeParagraph(rng, 1u << 20);
  BuildLines(1, &text);
  settings.wrapLines = static_cast<int>(state.range(0));
  SendMessageA(view, VM_RESETVIEW, 0, 0);
  FitTextArea(view);
  // The jump puts the caret on a character: at the end, before the last one.
  const int charCount = document.firstLine->charCount;
  SendMessageA(view, VM_GOTOLINE, static_cast<WPARAM>(state.range(1) == 0 ? charCount / 2 : charCount), 1);
  Repaint(view);
  for (auto _ : state) {
    SendMessageA(view, WM_CHAR, 'x', 1);
    state.PauseTiming();
    SendMessageA(view, WM_COMMAND, IDM_EDIT_UNDO, 0);
    ClearDrawing(view);
    state.ResumeTiming();
  }
  state.counters["line bytes"] = static_cast<double>(document.firstLine->byteLength);
  state.counters["caret row"] = viewState.caretScreenRow;
  settings.wrapLines = 0;
  SendMessageA(view, VM_RESETVIEW, 0, 0);
  ClearUndoLog();
}
BENCHMARK(BM_TypeInParagraph)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

// Breaking a whole 1 MB paragraph into rows of 80 columns: what an edit of it
// costs the wrapped view at most.
void BM_BreakParagraph(benchmark::State& state) {
  std::mt19937 rng(3);
  const std::string text = MakeParagraph(rng, 1u << 20);
  size_t rows = 0;
  for (auto _ : state) {
    rows = BreakRows(text.data(), static_cast<uint32_t>(text.size()), 4, kCols).size();
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_BreakParagraph)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
