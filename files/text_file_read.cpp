#include "files/text_file_read.h"

#include <bit>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "document/fast_tab_width.h"
#include "document/line_list.h"
#include "document/line_texts.h"
#include "document/fast_group_scan.h"

namespace {

// Room beyond the size the file had when opened, so that reaching the end
// needs no second block; a file that grew by more gets one.
constexpr uint64_t kGrowthRoom = 4096;
// From this size on the file is read, and its block faulted in, by threads
// beside the ones that scan it.
constexpr uint64_t kThreadsFrom = 8u << 20;
// A part's scan starts at the first line end this far past its boundary at
// most; without one there the part before it goes on over it.
constexpr uint64_t kSplitWindow = 64 * 1024;
// A big file is cut into at most this many parts scanned side by side.
constexpr size_t kMostParts = 4;
constexpr uint64_t kNowhere = UINT64_MAX;

// A block in the store for room bytes of the file and a byte after them for
// the last line's NUL.
char* NewFileBlock(uint64_t room, bool held) { return held ? NewHeldReadBlock(room + 1) : NewReadBlock(room + 1); }

// Faults a block's pages in on a thread of its own, ahead of the reader that
// fills them: zeroing fresh pages costs about as much as the read, and the two
// overlap. A store per page from here is cheaper for every other thread than
// asking the system to populate the range, which holds the address space's
// lock that the toolkit's own mappings wait for.
class PageFaulter {
 public:
  void Start(char* block, uint64_t bytes) {
    try {
      thread_ = std::thread([=, this] { Fault(block, bytes); });
      running_ = true;
    } catch (const std::system_error&) {
      // Without the thread the reader takes the faults itself.
    }
  }

  // Waits until the pages before byte upTo are in, when the thread runs.
  void WaitFor(uint64_t upTo) {
    if (!running_) return;
    std::unique_lock<std::mutex> hold(lock_);
    moved_.wait(hold, [&] { return faulted_ >= upTo; });
  }

  ~PageFaulter() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  static constexpr uint64_t kPage = 4096;
  static constexpr uint64_t kReport = 1u << 20;

  // Only bytes no one has written yet are stored to: the reader waits for them.
  void Fault(char* block, uint64_t bytes) {
    for (uint64_t at = 0; at < bytes; at += kReport) {
      const uint64_t end = bytes - at < kReport ? bytes : at + kReport;
      for (uint64_t page = at; page < end; page += kPage) block[page] = 0;
      {
        std::lock_guard<std::mutex> hold(lock_);
        faulted_ = end;
      }
      moved_.notify_all();
    }
  }

  std::thread thread_;
  bool running_ = false;
  std::mutex lock_;
  std::condition_variable moved_;
  uint64_t faulted_ = 0;
};

// Reads the file into the block on a thread of its own, a piece at a time,
// while the scans follow what has come in. It stops at the end of the file,
// on a failed read or with the block full; only after Finish does anyone else
// touch the stream.
class BlockFiller {
 public:
  enum State : uint64_t { kReading = 0, kAtEnd = 1, kFailed = 2, kFull = 3 };

  bool Start(FILE* stream, char* block, uint64_t room, size_t piece, PageFaulter* faulter) {
    try {
      thread_ = std::thread([=, this] { Fill(stream, block, room, piece, faulter); });
      return true;
    } catch (const std::system_error&) {
      return false;
    }
  }

  // Waits until at least `wanted` bytes are in the block or the filling has
  // stopped; *state says which. Safe from several threads.
  uint64_t Wait(uint64_t wanted, State* state) {
    std::unique_lock<std::mutex> hold(lock_);
    moved_.wait(hold, [&] { return progress_ >> 2 >= wanted || (progress_ & 3) != kReading; });
    *state = static_cast<State>(progress_ & 3);
    return progress_ >> 2;
  }

  void Finish() {
    if (thread_.joinable()) thread_.join();
  }
  ~BlockFiller() { Finish(); }

 private:
  void Fill(FILE* stream, char* block, uint64_t room, size_t piece, PageFaulter* faulter) {
    uint64_t filled = 0;
    State state = kReading;
    while (state == kReading) {
      const size_t want = static_cast<size_t>(room - filled < piece ? room - filled : piece);
      if (want == 0) {
        state = kFull;
      } else {
        faulter->WaitFor(filled + want);
        const size_t n = std::fread(block + filled, 1, want, stream);
        filled += n;
        if (n < want) state = std::ferror(stream) ? kFailed : kAtEnd;
      }
      {
        std::lock_guard<std::mutex> hold(lock_);
        progress_ = filled << 2 | state;
      }
      moved_.notify_all();
    }
  }

  std::thread thread_;
  std::mutex lock_;
  std::condition_variable moved_;
  uint64_t progress_ = 0;  // bytes in the block, times 4, and the state
};

// Cuts a stretch of the block into lines: a chain of its own, with its own
// run of records (taken under the pool's lock when two scans share the pool).
class LineScanner {
 public:
  LineScanner(char* block, unsigned tab, uint64_t lineLimit, std::mutex* pool, Document* into)
      : block_(block), tab_(tab), lineLimit_(lineLimit), pool_(pool), into_(into) {}
  ~LineScanner() {
    into_->lineCount += run_.made;
    std::lock_guard<std::mutex> hold(*pool_);
    EndLineRun(&run_);
  }
  LineScanner(const LineScanner&) = delete;
  LineScanner& operator=(const LineScanner&) = delete;

  // Starts at `at`, a line's start.
  void StartAt(uint64_t at) { i_ = lineStart_ = at; }

  // Scans bytes up to limit, all of them in the block; false when a line is
  // past the limit or memory ran out.
  bool Scan(uint64_t limit) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(block_);
    while (i_ < limit) {
      const unsigned count = limit - i_ < kGroupBytes ? static_cast<unsigned>(limit - i_) : kGroupBytes;
      GroupMasks masks;
      if (count == kGroupBytes) {
        masks = ScanGroup(bytes + i_);
      } else {
        // The bytes past limit may not be there yet, or belong to another scan.
        unsigned char part[kGroupBytes] = {};
        std::memcpy(part, bytes + i_, count);
        masks = ScanGroup(part);
      }
      if (!TakeGroup(masks, count)) return false;
      i_ += count;
    }
    return lineStart_ + lineLimit_ >= i_;
  }

  // The open line ends before byte end, which becomes its NUL.
  bool EndLine(uint64_t end) {
    const uint64_t length = end - lineStart_;
    if (length > lineLimit_) return false;
    if (run_.left == 0) {
      std::lock_guard<std::mutex> hold(*pool_);
      if (!RefillLineRun(&run_)) return false;
    }
    LineNode* line = AllocLineFrom(&run_);
    block_[end] = '\0';
    line->prev = last_;
    line->next = nullptr;
    line->text = block_ + lineStart_;
    line->byteLength = static_cast<uint32_t>(length);
    line->charCount = static_cast<int>(chars_);
    const uint64_t columns = length + tabColumns_;
    const int width = columns > INT32_MAX ? INT32_MAX : static_cast<int>(columns);
    if (width > widest_) widest_ = width;
    chars_ = 0;
    tabColumns_ = 0;
    if (last_ == nullptr) {
      first_ = line;
    } else {
      last_->next = line;
    }
    last_ = line;
    return true;
  }

  // The open line moves to the start of another block, as a file that grew
  // needs; the lines before it stay where they are.
  void CarryTo(char* block) {
    if (afterCr_ != lineStart_) afterCr_ = kNowhere;
    if (afterCr_ != kNowhere) afterCr_ = 0;
    std::memcpy(block, block_ + lineStart_, i_ - lineStart_);
    block_ = block;
    i_ -= lineStart_;
    lineStart_ = 0;
  }

  // Links this scan's lines after the ones read before.
  void LinkInto() {
    if (first_ == nullptr) return;
    if (into_->lastLine == nullptr) {
      into_->firstLine = first_;
    } else {
      into_->lastLine->next = first_;
      first_->prev = into_->lastLine;
    }
    into_->lastLine = last_;
    if (widest_ > into_->widestLine) into_->widestLine = widest_;
    first_ = last_ = nullptr;
  }

  char* Block() const { return block_; }
  uint64_t Next() const { return i_; }
  uint64_t LineStart() const { return lineStart_; }

 private:
  bool TakeGroup(const GroupMasks& masks, unsigned count) {
    const uint64_t valid = count == kGroupBytes ? ~0ull : (1ull << count) - 1;
    const uint64_t lead = masks.lead & valid;
    const uint64_t seconds = SecondBytes(lead, trail_);
    for (uint64_t nuls = masks.nuls & valid; nuls != 0; nuls &= nuls - 1) {
      block_[i_ + static_cast<unsigned>(std::countr_zero(nuls))] = ' ';
    }
    // The open line takes bytes [from, to) of the group.
    auto take = [&](unsigned from, unsigned to) {
      if (from == to) return;
      const uint64_t span = (to == 64 ? ~0ull : (1ull << to) - 1) & ~((1ull << from) - 1);
      chars_ += BitCount64(span & ~seconds);
      for (uint64_t tabs = masks.tabs & span & ~seconds; tabs != 0; tabs &= tabs - 1) {
        const uint64_t at = i_ + static_cast<unsigned>(std::countr_zero(tabs)) - lineStart_;
        tabColumns_ += TabColumns(at + tabColumns_, tab_) - 1;
      }
    };
    unsigned from = 0;
    for (uint64_t breaks = masks.breaks & valid; breaks != 0; breaks &= breaks - 1) {
      const auto at = static_cast<unsigned>(std::countr_zero(breaks));
      const uint64_t end = i_ + at;
      const unsigned char c = static_cast<unsigned char>(block_[end]);
      // An LF right after the CR that ended a line is part of its line end.
      if (end != afterCr_ || c != '\n') {
        take(from, at);
        afterCr_ = c == '\r' ? end + 1 : kNowhere;
        if (!EndLine(end)) return false;
      }
      lineStart_ = end + 1;
      from = at + 1;
    }
    take(from, count);
    // The last byte a lead byte that starts a pair: the next is its second.
    trail_ = ((lead & ~seconds) >> (count - 1)) & 1;
    return true;
  }

  char* block_;
  unsigned tab_;
  uint64_t lineLimit_;
  std::mutex* pool_;
  Document* into_;
  uint64_t i_ = 0;          // the next byte to scan
  uint64_t lineStart_ = 0;  // where the open line starts
  bool trail_ = false;      // byte i_ is the second of a pair
  uint64_t afterCr_ = kNowhere;  // the byte after a CR that ended a line
  // The open line's characters so far, and the columns its tabs add beyond
  // their one byte each.
  uint64_t chars_ = 0;
  uint64_t tabColumns_ = 0;
  LineNode* first_ = nullptr;
  LineNode* last_ = nullptr;
  int widest_ = 0;
  LineRun run_{nullptr, 0, 0};
};

// The first line start after a line end in [from, to) of the block, or
// kNowhere; a CR at the very end may still have its LF to come.
uint64_t LineStartIn(const char* block, uint64_t from, uint64_t to) {
  for (uint64_t p = from; p + 1 < to; ++p) {
    if (block[p] == '\n') return p + 1;
    if (block[p] == '\r') return block[p + 1] == '\n' ? p + 2 : p + 1;
  }
  return kNowhere;
}

class PartScan;

// How a scan of a part of the file ended: well or not, at the start of a
// later part's scan or where the filling stopped, and how far that was.
struct PartEnd {
  bool good;
  bool stopped;
  uint64_t filled;
  uint64_t state;  // a BlockFiller::State
};

PartEnd ScanUntil(LineScanner& scan, BlockFiller& filler, uint64_t filled, BlockFiller::State state,
                  PartScan* const* later, size_t count);

// A part of a big file from the first line start past its boundary, scanned
// on a thread of its own while the parts before it are scanned by others.
class PartScan {
 public:
  PartScan(char* block, unsigned tab, uint64_t lineLimit, std::mutex* pool, Document* into)
      : scanner_(block, tab, lineLimit, pool, into) {}
  ~PartScan() { Finish(); }

  // Without a thread the part scans nothing, and the part before goes on over it.
  void Start(BlockFiller* filler, uint64_t boundary, PartScan* const* later, size_t count) {
    boundary_ = boundary;
    try {
      thread_ = std::thread([this, filler, later, count] { Run(filler, later, count); });
    } catch (const std::system_error&) {
      Publish(kNowhere);
    }
  }

  uint64_t Boundary() const { return boundary_; }

  // Where this part starts, once its thread has found it; kNowhere when it
  // found none and scans nothing.
  uint64_t WaitForStart() {
    std::unique_lock<std::mutex> hold(lock_);
    found_.wait(hold, [&] { return start_ != kUnknown; });
    return start_;
  }

  void Finish() {
    if (thread_.joinable()) thread_.join();
  }

  // After Finish.
  const PartEnd& End() const { return end_; }
  LineScanner& Scanner() { return scanner_; }

 private:
  static constexpr uint64_t kUnknown = kNowhere - 1;

  void Publish(uint64_t start) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      start_ = start;
    }
    found_.notify_all();
  }

  void Run(BlockFiller* filler, PartScan* const* later, size_t count) {
    BlockFiller::State state = BlockFiller::kReading;
    const uint64_t filled = filler->Wait(boundary_ + kSplitWindow, &state);
    const uint64_t start =
        LineStartIn(scanner_.Block(), boundary_, filled < boundary_ + kSplitWindow ? filled : boundary_ + kSplitWindow);
    Publish(start);
    if (start == kNowhere) return;
    scanner_.StartAt(start);
    end_ = ScanUntil(scanner_, *filler, filled, state, later, count);
  }

  LineScanner scanner_;
  std::thread thread_;
  uint64_t boundary_ = 0;
  std::mutex lock_;
  std::condition_variable found_;
  uint64_t start_ = kUnknown;
  PartEnd end_{true, false, 0, BlockFiller::kReading};
};

// Scans as the bytes come in, up to the start of the first later part that
// found one (waiting at each part's boundary to know), else to where the
// filling stops.
PartEnd ScanUntil(LineScanner& scan, BlockFiller& filler, uint64_t filled, BlockFiller::State state,
                  PartScan* const* later, size_t count) {
  size_t next = 0;          // the later part whose start is not known yet
  uint64_t stop = kNowhere;  // the start this scan ends at, once known
  for (;;) {
    while (stop == kNowhere && next < count && scan.Next() >= later[next]->Boundary()) {
      stop = later[next]->WaitForStart();
      if (stop == kNowhere) ++next;
    }
    if (stop != kNowhere && scan.Next() == stop) return {true, true, filled, state};
    if (scan.Next() >= filled) {
      if (state != BlockFiller::kReading) return {true, false, filled, state};
      filled = filler.Wait(filled + 1, &state);
      continue;
    }
    const uint64_t cap = stop != kNowhere ? stop : next < count ? later[next]->Boundary() : kNowhere;
    if (!scan.Scan(filled < cap ? filled : cap)) return {false, false, filled, state};
  }
}

}  // namespace

int ReadLines(FILE* stream, uint64_t fileSize, const ReadSizes& sizes, Document* into) {
  uint64_t room = sizes.firstRoom != 0 ? sizes.firstRoom : fileSize + kGrowthRoom;
  char* block = NewFileBlock(room, sizes.holdBlocks);
  if (block == nullptr) return 0;
  const unsigned tab = sizes.tabWidth;
  std::mutex pool;
  LineScanner first(block, tab, sizes.lineLimit, &pool, into);
  // The threads end before the scanners and the block can go: declared after them.
  PageFaulter faulter;
  BlockFiller filler;
  PartScan parts[kMostParts - 1] = {{block, tab, sizes.lineLimit, &pool, into},
                                    {block, tab, sizes.lineLimit, &pool, into},
                                    {block, tab, sizes.lineLimit, &pool, into}};
  PartScan* later[kMostParts - 1] = {&parts[0], &parts[1], &parts[2]};
  LineScanner* tail = &first;  // the scan the file's end belongs to
  uint64_t filled = 0;         // bytes of the file in the block
  bool filling = false;

  if (room >= kThreadsFrom) {
    faulter.Start(block, room);
    filling = filler.Start(stream, block, room, sizes.piece, &faulter);
  }
  // The cores left beside this thread, the filler and the faulter.
  const unsigned cores = std::thread::hardware_concurrency();
  size_t started = 0;
  if (filling && cores > 3) {
    const size_t wanted = cores - 2 < kMostParts ? cores - 2 : kMostParts;
    for (size_t k = 1; k < wanted; ++k) parts[k - 1].Start(&filler, fileSize * k / wanted, later + k, wanted - 1 - k);
    started = wanted - 1;
  }
  if (started != 0) {
    const PartEnd firstEnd = ScanUntil(first, filler, 0, BlockFiller::kReading, later, started);
    for (size_t k = 0; k < started; ++k) parts[k].Finish();
    filler.Finish();
    filling = false;
    // The parts' lines in order; the last part that ran to the filling's stop has the file's end.
    bool good = firstEnd.good;
    PartEnd end = firstEnd;
    first.LinkInto();
    for (size_t k = 0; k < started; ++k) {
      if (parts[k].WaitForStart() == kNowhere) continue;
      parts[k].Scanner().LinkInto();
      good = good && parts[k].End().good;
      if (!parts[k].End().stopped) {
        end = parts[k].End();
        tail = &parts[k].Scanner();
      }
    }
    if (!good || end.stopped || end.state == BlockFiller::kFailed) return 0;
    filled = end.filled;
    if (end.state == BlockFiller::kAtEnd) {
      const bool ended = tail->EndLine(filled);
      tail->LinkInto();
      return ended ? 1 : 0;
    }
  }

  // One scan, as the bytes come from the filler or are read here; a file that
  // grew past the block goes on in a bigger one.
  LineScanner& scan = *tail;
  for (;;) {
    if (filled == room && !filling) {
      const uint64_t carried = filled - scan.LineStart();
      const uint64_t more = room > kGrowthRoom ? room : kGrowthRoom;
      char* bigger = NewFileBlock(carried + more, sizes.holdBlocks);
      if (bigger == nullptr) break;
      scan.CarryTo(bigger);
      block = bigger;
      room = carried + more;
      filled = carried;
    }
    uint64_t limit = 0;
    bool last = false;  // no more bytes come
    if (filling) {
      BlockFiller::State state = BlockFiller::kReading;
      limit = filler.Wait(filled + 1, &state);
      if (state == BlockFiller::kFailed) break;
      if (state != BlockFiller::kReading) {
        filler.Finish();
        filling = false;
      }
      last = state == BlockFiller::kAtEnd;
    } else {
      const size_t want = static_cast<size_t>(room - filled < sizes.piece ? room - filled : sizes.piece);
      const size_t n = std::fread(block + filled, 1, want, stream);
      if (n < want && std::ferror(stream)) break;
      limit = filled + n;
      last = n < want;
    }
    if (!scan.Scan(limit)) break;
    filled = limit;
    if (last) {
      const bool ended = scan.EndLine(filled);
      scan.LinkInto();
      return ended ? 1 : 0;
    }
  }
  scan.LinkInto();
  return 0;
}

void InstallReadLines(const Document& read) {
  document = read;
  ++documentChanges;
}
