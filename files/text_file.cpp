#include "files/text_file.h"

#include <atomic>
#include <bit>
#include <cassert>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>

#include "document/doc_alloc.h"
#include "document/line_texts.h"
#include "document/fast_tab_width.h"
#include "files/fast_group_scan.h"
#include "files/wait_cursor.h"
#include "platform/file_system.h"
#include "platform/fs_names.h"
#include "platform/memory_pages.h"
#include "platform/win32_window.h"

namespace {

// The file is read a piece at a time into its block, each piece scanned for
// line ends while it is still in the cache.
constexpr size_t kPieceBytes = 256 * 1024;
// Room beyond the size the file had when opened, so that reaching the end
// needs no second block; a file that grew by more gets one.
constexpr uint64_t kGrowthRoom = 4096;
constexpr uint64_t kMaxLineBytes = UINT32_MAX - 1;
// From this size on the file is read, and its block faulted in, by threads
// beside the one that scans it.
constexpr uint64_t kThreadsFrom = 8u << 20;

uint64_t lineLimit = kMaxLineBytes;
size_t pieceBytes = kPieceBytes;
uint64_t firstBlockRoom = 0;  // 0: the file's size and kGrowthRoom
std::string unrestoredCopy;

void LinkAfterLast(LineNode* line) {
  line->prev = document.lastLine;
  document.lastLine->next = line;
  document.lastLine = line;
}

// A block in the store for room bytes of the file, with a byte after them for
// the last line's NUL and a group's worth that ScanGroup may look at.
char* NewFileBlock(uint64_t room) { return NewReadBlock(room + 1 + kGroupBytes); }

// Faults a block's pages in on a thread of its own while the reader fills it:
// zeroing fresh pages costs about as much as the read, and the two overlap.
class PageFaulter {
 public:
  void Start(char* block, uint64_t bytes) {
    try {
      thread_ = std::thread(PopulatePages, static_cast<void*>(block), static_cast<size_t>(bytes));
    } catch (const std::system_error&) {
      // Without the thread the reader takes the faults itself.
    }
  }
  ~PageFaulter() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};

// Reads the file into the block on a thread of its own, a piece at a time,
// while the reader scans what has come in. It stops at the end of the file,
// on a failed read or with the block full; only then does anyone else touch
// the stream.
class BlockFiller {
 public:
  enum State : uint64_t { kReading = 0, kAtEnd = 1, kFailed = 2, kFull = 3 };

  bool Start(FILE* stream, char* block, uint64_t room, size_t piece) {
    try {
      thread_ = std::thread([=, this] { Fill(stream, block, room, piece); });
      return true;
    } catch (const std::system_error&) {
      return false;
    }
  }

  // Waits until more than `seen` bytes are in the block or the filling has
  // stopped; *state says which.
  uint64_t Wait(uint64_t seen, State* state) {
    for (;;) {
      const uint64_t progress = progress_.load(std::memory_order_acquire);
      if (progress >> 2 > seen || (progress & 3) != kReading) {
        *state = static_cast<State>(progress & 3);
        if (*state != kReading) thread_.join();
        return progress >> 2;
      }
      progress_.wait(progress, std::memory_order_acquire);
    }
  }

  ~BlockFiller() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  void Fill(FILE* stream, char* block, uint64_t room, size_t piece) {
    uint64_t filled = 0;
    State state = kReading;
    while (state == kReading) {
      const size_t want = static_cast<size_t>(room - filled < piece ? room - filled : piece);
      if (want == 0) {
        state = kFull;
      } else {
        const size_t n = std::fread(block + filled, 1, want, stream);
        filled += n;
        if (n < want) state = std::ferror(stream) ? kFailed : kAtEnd;
      }
      // The bytes and how many there are, in one word the reader waits on.
      progress_.store(filled << 2 | state, std::memory_order_release);
      progress_.notify_one();
    }
  }

  std::thread thread_;
  std::atomic<uint64_t> progress_{0};  // bytes in the block, times 4, and the state
};

// Builds the document from the open stream, reading it into blocks of the
// line store that its lines then point into; 1 on success.
int ReadLines(FILE* stream, uint64_t fileSize) {
  uint64_t room = firstBlockRoom != 0 ? firstBlockRoom : fileSize + kGrowthRoom;
  char* block = NewFileBlock(room);
  if (block == nullptr) return 0;
  // A big file is read and faulted in by threads of their own while this one
  // scans it; the threads end before the block can go.
  PageFaulter faulter;
  BlockFiller filler;
  bool filling = false;
  if (room >= kThreadsFrom) {
    faulter.Start(block, room);
    filling = filler.Start(stream, block, room, pieceBytes);
  }
  const unsigned tab = static_cast<unsigned>(CurrentTabWidth());
  uint64_t filled = 0;     // bytes of the file in the block
  uint64_t lineStart = 0;  // where the open line starts
  uint64_t i = 0;          // the next byte to scan
  bool trail = false;      // byte i is the second of a pair
  constexpr uint64_t kNowhere = UINT64_MAX;
  uint64_t afterCr = kNowhere;  // the byte after a CR that ended a line
  // The open line's characters so far, and the columns its tabs add beyond
  // their one byte each.
  uint64_t chars = 0;
  uint64_t tabColumns = 0;
  LineNode* current = nullptr;
  // Records are taken a run at a time; what is left of the last run goes back.
  struct Records {
    LineRun run{nullptr, 0};
    ~Records() { EndLineRun(&run); }
  } records;

  // The open line ends before byte end, which becomes its NUL.
  auto endLine = [&](uint64_t end) -> bool {
    const uint64_t length = end - lineStart;
    if (length > lineLimit) return false;
    LineNode* line = AllocLineFrom(&records.run);
    if (line == nullptr) return false;
    block[end] = '\0';
    line->next = nullptr;
    line->text = block + lineStart;
    line->byteLength = static_cast<uint32_t>(length);
    line->charCount = static_cast<int>(chars);
    const uint64_t columns = length + tabColumns;
    const int width = columns > INT32_MAX ? INT32_MAX : static_cast<int>(columns);
    if (width >= document.widestLine) document.widestLine = width;
    chars = 0;
    tabColumns = 0;
    if (current == nullptr) {
      line->prev = nullptr;
      document.firstLine = line;
      document.lastLine = line;
    } else {
      LinkAfterLast(line);
    }
    current = line;
    return true;
  };

  for (;;) {
    if (filled == room && !filling) {
      // The file grew since its size was taken: the open line moves to the
      // start of a bigger block, and the lines before it stay where they are.
      const uint64_t from = lineStart;
      const uint64_t carried = filled - from;
      const uint64_t more = room > kGrowthRoom ? room : kGrowthRoom;
      char* bigger = NewFileBlock(carried + more);
      if (bigger == nullptr) return 0;
      std::memcpy(bigger, block + from, carried);
      block = bigger;
      room = carried + more;
      if (afterCr != lineStart) afterCr = kNowhere;
      afterCr -= afterCr != kNowhere ? from : 0;
      lineStart -= from;
      i -= from;
      filled = carried;
    }
    uint64_t limit = 0;
    bool last = false;   // no more bytes come
    bool whole = false;  // only whole groups are scanned: the filler writes past limit
    if (filling) {
      BlockFiller::State state = BlockFiller::kReading;
      limit = filler.Wait(filled, &state);
      if (state == BlockFiller::kFailed) return 0;
      filling = state == BlockFiller::kReading;
      whole = filling;
      last = state == BlockFiller::kAtEnd;
    } else {
      const size_t want = static_cast<size_t>(room - filled < pieceBytes ? room - filled : pieceBytes);
      const size_t n = std::fread(block + filled, 1, want, stream);
      if (n < want && std::ferror(stream)) return 0;
      limit = filled + n;
      last = n < want;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(block);
    while (i < limit && !(whole && limit - i < kGroupBytes)) {
      const unsigned count = limit - i < kGroupBytes ? static_cast<unsigned>(limit - i) : kGroupBytes;
      const uint64_t valid = count == kGroupBytes ? ~0ull : (1ull << count) - 1;
      const GroupMasks masks = ScanGroup(bytes + i);
      const uint64_t lead = masks.lead & valid;
      const uint64_t seconds = SecondBytes(lead, trail);
      for (uint64_t nuls = masks.nuls & valid; nuls != 0; nuls &= nuls - 1) {
        block[i + static_cast<unsigned>(std::countr_zero(nuls))] = ' ';
      }
      // The open line takes bytes [from, to) of the group.
      auto take = [&](unsigned from, unsigned to) {
        if (from == to) return;
        const uint64_t span = (to == 64 ? ~0ull : (1ull << to) - 1) & ~((1ull << from) - 1);
        chars += BitCount64(span & ~seconds);
        for (uint64_t tabs = masks.tabs & span & ~seconds; tabs != 0; tabs &= tabs - 1) {
          const uint64_t at = i + static_cast<unsigned>(std::countr_zero(tabs)) - lineStart;
          tabColumns += TabColumns(at + tabColumns, tab) - 1;
        }
      };
      unsigned from = 0;
      for (uint64_t breaks = masks.breaks & valid; breaks != 0; breaks &= breaks - 1) {
        const auto at = static_cast<unsigned>(std::countr_zero(breaks));
        const uint64_t end = i + at;
        // An LF right after the CR that ended a line is part of its line end.
        if (end != afterCr || bytes[end] != '\n') {
          take(from, at);
          afterCr = bytes[end] == '\r' ? end + 1 : kNowhere;
          if (!endLine(end)) return 0;
        }
        lineStart = end + 1;
        from = at + 1;
      }
      take(from, count);
      // The last byte a lead byte that starts a pair: the next is its second.
      trail = ((lead & ~seconds) >> (count - 1)) & 1;
      i += count;
    }
    filled = limit;
    // A line past the limit fails the read within a piece of it.
    if (filled - lineStart > lineLimit) return 0;
    if (last) break;
  }
  return endLine(filled) ? 1 : 0;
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
  // The pieces go straight from the system into the document's block.
  std::setvbuf(stream, nullptr, _IONBF, 0);
  FreeAllLines();
  int result = ReadLines(stream, fileSize);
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

void SetReadSizes(size_t piece, uint64_t firstRoom) {
  pieceBytes = piece != 0 ? piece : kPieceBytes;
  firstBlockRoom = firstRoom;
}
