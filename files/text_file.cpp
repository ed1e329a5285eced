#include "files/text_file.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "document/doc_alloc.h"
#include "document/sjis_text.h"
#include "document/sjis_walk.h"
#include "files/safe_write.h"
#include "files/text_file_scratch.h"
#include "platform/fs_names.h"
#include "platform/win32_window.h"

namespace {

constexpr size_t kChunk = 512;
// The 512-byte reads are served from this much stream buffer per system call.
constexpr size_t kStreamBuffer = 256 * 1024;
constexpr uint64_t kMaxLineBytes = UINT32_MAX - 1;

class WaitCursor {
 public:
  WaitCursor() : previous_(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}
  ~WaitCursor() { SetCursor(previous_); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  HCURSOR previous_;
};

// Whether any of the eight bytes at p is NUL, CR or LF (a word-wide test for a
// zero byte in p XOR each of them), so that ordinary text is passed over fast.
bool MayHoldLineEnd(const char* p) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHighs = 0x8080808080808080ull;
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  auto hasZero = [](uint64_t v) { return (v - kOnes) & ~v & kHighs; };
  return (hasZero(word) | hasZero(word ^ (kOnes * '\r')) | hasZero(word ^ (kOnes * '\n'))) != 0;
}

void FinishLine(LineNode* line) {
  // The reader has turned every NUL into a space.
  line->charCount = static_cast<int>(CountCharStarts(line->text, line->byteLength));
  WidenWidestLine(line);
}

void LinkAfterLast(LineNode* line) {
  line->prev = document.lastLine;
  document.lastLine->next = line;
  document.lastLine = line;
}

// Builds the document from the open stream; 1 on success.
int ReadLines(FILE* stream) {
  char buffer[kChunk];
  LineNode* current = nullptr;
  // A line still open at the end of a chunk is gathered here and stored once
  // its end is known, so a long line is not copied again for every chunk.
  TextFileScratch pending;
  bool continuing = false;
  bool pendingCr = false;
  bool endReached = false;

  // Stores bytes as the next line (joined to what is pending) and finishes it.
  auto storeLine = [&](const char* bytes, size_t length) -> bool {
    if (continuing) {
      if (!pending.Append(bytes, length)) return false;
      bytes = pending.Data();
      length = pending.Size();
    }
    if (length > kMaxLineBytes) return false;
    LineNode* line = AppendToLine(current, 0, bytes, static_cast<uint32_t>(length));
    if (line == nullptr) return false;
    current = line;
    continuing = false;
    pending.Clear();
    FinishLine(current);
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
    for (size_t i = start; i < n; ++i) {
      while (i + 8 <= n && !MayHoldLineEnd(buffer + i)) i += 8;
      if (i == n) break;
      char c = buffer[i];
      if (c == '\0') {
        buffer[i] = ' ';
        continue;
      }
      if (c == '\r') {
        if (i + 1 < n && buffer[i + 1] == '\n') continue;
        if (i + 1 == n) pendingCr = true;
      } else if (c != '\n') {
        continue;
      }
      size_t length = i - s;
      if (i > s && buffer[i - 1] == '\r') --length;
      if (!storeLine(buffer + s, length)) return 0;
      s = i + 1;
    }
    if (s < n) {
      if (!pending.Append(buffer + s, n - s)) return 0;
      continuing = true;
    }
  }

  if (continuing) return storeLine(nullptr, 0) ? 1 : 0;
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
  char* grown = static_cast<char*>(DocRealloc(line->text, static_cast<size_t>(length) + 1));
  if (grown == nullptr) return nullptr;
  std::memcpy(grown + line->byteLength, bytes, len);
  grown[length] = '\0';
  line->text = grown;
  line->byteLength = static_cast<uint32_t>(length);
  return line;
}

int ReadTextFile(const char* path) {
  WaitCursor wait;
  std::string nativePath;
  if (path == nullptr || !Cp932PathToNative(path, &nativePath)) return 0;
  FILE* stream = std::fopen(nativePath.c_str(), "rb");
  if (stream == nullptr) return 0;
  // A folder opens for reading here; like a file that cannot be opened, it
  // must not cost the current document.
  struct stat info;
  if (fstat(fileno(stream), &info) != 0 || S_ISDIR(info.st_mode)) {
    std::fclose(stream);
    return 0;
  }
  std::vector<char> streamBuffer(kStreamBuffer);
  std::setvbuf(stream, streamBuffer.data(), _IOFBF, streamBuffer.size());
  FreeAllLines();
  int result = ReadLines(stream);
  std::fclose(stream);
  return result;
}

int WriteTextFile(const char* path) {
  WaitCursor wait;
  std::string nativePath;
  if (path == nullptr || !Cp932PathToNative(path, &nativePath)) return 0;
  return WriteFileAtomically(nativePath.c_str(), WriteLines);
}
