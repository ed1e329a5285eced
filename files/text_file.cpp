#include "files/text_file.h"

#include <bit>
#include <cassert>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "document/doc_alloc.h"
#include "document/line_texts.h"
#include "document/fast_tab_width.h"
#include "files/fast_block_scan.h"
#include "files/fast_line_tally.h"
#include "files/text_file_scratch.h"
#include "files/wait_cursor.h"
#include "platform/file_system.h"
#include "platform/fs_names.h"
#include "platform/win32_window.h"

namespace {

constexpr size_t kChunk = 512;
// The 512-byte reads are served from this much stream buffer per system call.
constexpr size_t kStreamBuffer = 256 * 1024;
constexpr uint64_t kMaxLineBytes = UINT32_MAX - 1;

uint64_t lineLimit = kMaxLineBytes;
std::string unrestoredCopy;

void LinkAfterLast(LineNode* line) {
  line->prev = document.lastLine;
  document.lastLine->next = line;
  document.lastLine = line;
}

// A new last line (the first with no current line) whose text is carved from
// the store of line texts; null when memory ran out.
LineNode* StoredLineAfter(LineNode* current, const char* bytes, uint32_t len) {
  LineNode* added = AllocLine();
  if (added == nullptr) return nullptr;
  added->text = StoreLineText(bytes, len);
  if (added->text == nullptr) {
    FreeLine(added);
    return nullptr;
  }
  added->byteLength = len;
  if (current == nullptr) {
    document.firstLine = added;
    document.lastLine = added;
  } else {
    LinkAfterLast(added);
  }
  return added;
}

// Builds the document from the open stream; 1 on success.
int ReadLines(FILE* stream) {
  // Room after the chunk so that a block can be looked at wherever it starts;
  // what it sees past the bytes read is not used.
  unsigned char buffer[kChunk + kBlockBytes] = {};
  const char* chunk = reinterpret_cast<const char*>(buffer);
  LineNode* current = nullptr;
  // A line still open at the end of a chunk is gathered here and stored once
  // its end is known, so a long line is not copied again for every chunk.
  TextFileScratch pending;
  // Counts and measures the open line as its bytes are scanned for line ends.
  LineTally tally(CurrentTabWidth());
  bool continuing = false;
  bool pendingCr = false;
  bool endReached = false;

  // Stores bytes as the next line (joined to what is pending) with the
  // tally's count and width.
  auto storeLine = [&](const char* bytes, size_t length, uint64_t tallied, int chars, int width) -> bool {
    if (continuing) {
      if (pending.Size() + length > lineLimit || !pending.Append(bytes, length)) return false;
      bytes = pending.Data();
      length = pending.Size();
    }
    if (length > lineLimit) return false;
    LineNode* line = StoredLineAfter(current, bytes, static_cast<uint32_t>(length));
    if (line == nullptr) return false;
    current = line;
    continuing = false;
    pending.Clear();
    assert(tallied == line->byteLength);
    (void)tallied;
    line->charCount = chars;
    if (width >= document.widestLine) document.widestLine = width;
    return true;
  };

  while (!endReached) {
    size_t n = std::fread(buffer, 1, kChunk, stream);
    if (n < kChunk) {
      if (!std::feof(stream)) return 0;
      endReached = true;
    }
    size_t start = 0;
    if (pendingCr && n > 0 && buffer[0] == '\n') start = 1;
    pendingCr = false;

    size_t s = start;
    size_t i = start;
    while (i < n) {
      // Ordinary text a block at a time, up to the next NUL, CR or LF.
      for (;;) {
        const BlockMasks masks = ScanBlock(buffer + i);
        unsigned ends = masks.ends;
        if (n - i < kBlockBytes) ends |= ~0u << (n - i);
        if ((ends & 0xFFFF) == 0) {
          tally.TakeBlock(masks);
          i += kBlockBytes;
          continue;
        }
        const auto before = static_cast<unsigned>(std::countr_zero(ends));
        if (before != 0) tally.TakePart(masks, before);
        i += before;
        break;
      }
      if (i == n) break;
      const unsigned char c = buffer[i];
      if (c == '\0') {
        buffer[i] = ' ';
        tally.TakeByte(' ');
        ++i;
        continue;
      }
      // A line end: the line is the bytes before it.
      if (!storeLine(chunk + s, i - s, tally.Bytes(), tally.Chars(), tally.Width())) return 0;
      tally.Clear();
      if (c == '\r') {
        if (i + 1 < n && buffer[i + 1] == '\n') {
          ++i;  // with its LF, one line end
        } else if (i + 1 == n) {
          pendingCr = true;  // an LF opening the next chunk belongs to it
        }
      }
      s = ++i;
    }
    if (s < n) {
      // A line past the limit fails the read before it is held whole.
      if (pending.Size() + (n - s) > lineLimit || !pending.Append(chunk + s, n - s)) return 0;
      continuing = true;
    }
  }

  if (continuing) return storeLine(nullptr, 0, tally.Bytes(), tally.Chars(), tally.Width()) ? 1 : 0;
  LineNode* last = NewEmptyLine();
  if (last == nullptr) return 0;
  if (current == nullptr) {
    document.firstLine = last;
    document.lastLine = last;
  } else {
    LinkAfterLast(last);
  }
  return 1;
}

bool WriteLines(FILE* stream) {
  for (const LineNode* line = document.firstLine; line != nullptr; line = line->next) {
    if (line->byteLength != 0 && std::fwrite(line->text, 1, line->byteLength, stream) != line->byteLength) {
      return false;
    }
    // No text mode here: the CR of every line end is written by hand.
    if (line->next != nullptr && std::fwrite("\r\n", 1, 2, stream) != 2) return false;
  }
  return true;
}

}  // namespace

LineNode* AppendToLine(LineNode* line, int continuing, const char* bytes, uint32_t len) {
  if (line == nullptr || !continuing) {
    LineNode* added = AllocLine();
    if (added == nullptr) return nullptr;
    added->text = static_cast<char*>(DocAlloc(static_cast<size_t>(len) + 1));
    if (added->text == nullptr) {
      FreeLine(added);
      return nullptr;
    }
    if (len != 0) std::memcpy(added->text, bytes, len);
    added->text[len] = '\0';
    added->byteLength = len;
    if (line == nullptr) {
      document.firstLine = added;
      document.lastLine = added;
    } else {
      LinkAfterLast(added);
    }
    return added;
  }
  if (len == 0) return line;
  const uint64_t length = static_cast<uint64_t>(line->byteLength) + len;
  if (length > kMaxLineBytes) return nullptr;
  // A text in the store has no room to grow: it moves to a block of its own.
  const bool stored = IsStoredText(line->text);
  char* grown = static_cast<char*>(stored ? DocAlloc(static_cast<size_t>(length) + 1)
                                          : DocRealloc(line->text, static_cast<size_t>(length) + 1));
  if (grown == nullptr) return nullptr;
  if (stored) std::memcpy(grown, line->text, line->byteLength);
  std::memcpy(grown + line->byteLength, bytes, len);
  grown[length] = '\0';
  line->text = grown;
  line->byteLength = static_cast<uint32_t>(length);
  ++documentChanges;
  return line;
}

int ReadTextFile(const char* path) {
  WaitCursor wait;
  std::string nativePath;
  if (path == nullptr || !Cp932PathToNative(path, &nativePath)) return 0;
  // Only a regular file is read: a folder, a FIFO, a device or a socket, like a
  // file that cannot be opened, must not cost the current document.
  uint64_t fileSize = 0;
  FILE* stream = OpenFileForReading(nativePath.c_str(), &fileSize);
  if (stream == nullptr) return 0;
  std::vector<char> streamBuffer(kStreamBuffer);
  std::setvbuf(stream, streamBuffer.data(), _IOFBF, streamBuffer.size());
  FreeAllLines();
  ExpectLineTexts(fileSize + 1);
  int result = ReadLines(stream);
  std::fclose(stream);
  return result;
}

int IsSpecialFile(const char* path) {
  std::string nativePath;
  if (path == nullptr || !Cp932PathToNative(path, &nativePath)) return 0;
  return IsSpecialNativeFile(nativePath.c_str()) ? 1 : 0;
}

int WriteTextFile(const char* path) {
  WaitCursor wait;
  unrestoredCopy.clear();
  std::string nativePath;
  if (path == nullptr || !Cp932PathToNative(path, &nativePath)) return 0;
  std::string copy;
  int result = WriteFileAtomically(nativePath.c_str(), WriteLines, &copy);
  if (!copy.empty() && !NativePathToCp932(copy.c_str(), &unrestoredCopy)) unrestoredCopy = copy;
  return result;
}

const char* UnrestoredSaveCopy() { return unrestoredCopy.empty() ? nullptr : unrestoredCopy.c_str(); }

void SetReadLineLimit(uint64_t bytes) { lineLimit = bytes < kMaxLineBytes ? bytes : kMaxLineBytes; }
