// The one open document: a doubly linked list of lines of CP932 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

struct LineNode;

// Every record lives in one range of addresses (document/line_pool.cpp), so a
// link between lines can be the record's place in it instead of a pointer: its
// offset from lineRecords in words of the record's alignment (8 bytes), which a
// load through the link scales for free. Offset 0, record 0, is never handed
// out and stands for null. Set once, before the first record is handed out, and
// never changed.
extern LineNode* lineRecords;

// Reads and assigns like a LineNode*, in half the bytes; zeroed, it is null.
struct LineLink {
  uint32_t words;

  LineLink() = default;
  LineLink(LineNode* node) : words(WordsOf(node)) {}
  LineLink& operator=(LineNode* node) {
    words = WordsOf(node);
    return *this;
  }
  operator LineNode*() const;
  LineNode* operator->() const { return *this; }
  friend bool operator==(LineLink link, std::nullptr_t) { return link.words == 0; }

 private:
  static uint32_t WordsOf(LineNode* node);
};

struct LineNode {
  LineLink prev;  // null for the first line
  LineLink next;  // null for the last line
  char* text;     // byteLength bytes and a NUL, owned by the line
  uint32_t byteLength;
  int32_t charCount;  // a double-byte pair counts as one
};

static_assert(sizeof(void*) != 8 || sizeof(LineNode) == 24, "a line record is 24 bytes");

inline LineLink::operator LineNode*() const {
  if (words == 0) return nullptr;
  return reinterpret_cast<LineNode*>(reinterpret_cast<char*>(lineRecords) + size_t{words} * alignof(LineNode));
}
inline uint32_t LineLink::WordsOf(LineNode* node) {
  if (node == nullptr) return 0;
  const ptrdiff_t bytes = reinterpret_cast<char*>(node) - reinterpret_cast<char*>(lineRecords);
  return static_cast<uint32_t>(static_cast<size_t>(bytes) / alignof(LineNode));
}

struct Document {
  LineNode* firstLine;
  LineNode* lastLine;
  int32_t lineCount;   // lines allocated and not yet freed
  int32_t widestLine;  // display columns; never below the width of any line
};

// Two positions in document order; all four fields -1 when they were equal.
struct TextRange {
  int32_t startCol;
  int32_t startLineNo;
  int32_t endCol;
  int32_t endLineNo;
};

extern Document document;

// The caret of the view that shows the document, registered by the view: LineAt
// also walks from it, an undo step keeps it on the step's line, and FreeAllLines
// clears both line pointers, which go with the lines. Null fields until then.
struct LineCursor {
  LineNode** caretLine;
  int* caretLineNo;
  LineNode** topLine;
};

extern LineCursor lineCursor;

// Advanced by every change to the lines: a line made or freed, a text replaced.
// It is never reset, so a value once seen stands for one state of the text.
extern uint64_t documentChanges;

// A zeroed, unlinked line (lineCount goes up), or null when memory ran out.
LineNode* AllocLine();
// Lines made many at a time, for the reader: records are taken from the pool
// a run at a time (RefillLineRun, when none is left), AllocLineFrom hands them
// out one by one with their fields undefined (the caller sets them all), and
// EndLineRun gives the rest back. The caller counts and links the lines, in
// the document or in a chain of its own (a read beside the program's start),
// and counts them as changes. A run is the caller's own; the pool calls are
// not for two threads at once.
struct LineRun {
  LineNode* next;
  size_t left;
  int32_t made;
};
bool RefillLineRun(LineRun* run);
inline LineNode* AllocLineFrom(LineRun* run) {
  --run->left;
  ++run->made;
  return run->next++;
}
void EndLineRun(LineRun* run);
// Frees the line and its text; the caller unlinks first. 0 for a null line.
int FreeLine(LineNode* line);
// Frees every line and zeroes the document record.
void FreeAllLines();
// An unlinked line holding the empty text, or null (nothing left counted).
LineNode* NewEmptyLine();
// Replaces the document by one empty line; null when that line cannot be had.
LineNode* ResetDocument();
// Makes widestLine exact under tabWidth, the current tab width.
void RecomputeWidestLine(int tabWidth);
// Raises widestLine to the line's width when that is at least as wide.
void WidenWidestLine(const LineNode* line);

// The line delta lines on (back when negative), stopping at either end.
LineNode* StepLines(LineNode* line, int delta, int* moved);
// Line lineNo, clamped to the document, walked from the nearest of the first
// line, the last line and the registered caret line.
LineNode* LineAt(int lineNo);

int NormalizeRange(TextRange* range, int col1, int lineNo1, int col2, int lineNo2);
