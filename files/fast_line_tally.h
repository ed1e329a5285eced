// The character count and display width of the line the reader is gathering,
// taken as its bytes go by, a block at a time, so that a stored line is never
// walked again.
#pragma once

#include <bit>
#include <cstdint>

#include "document/fast_sjis_bits.h"
#include "document/fast_tab_width.h"
#include "document/sjis_text.h"
#include "files/fast_block_scan.h"

class LineTally {
 public:
  explicit LineTally(int tabWidth) : tab_(static_cast<unsigned>(tabWidth)), lead_(LeadBytes()) {}

  void Clear() {
    bytes_ = 0;
    chars_ = 0;
    tabColumns_ = 0;
    trail_ = false;
  }

  // A block of kBlockBytes bytes, none of them NUL, CR or LF.
  void TakeBlock(const BlockMasks& masks) {
    using namespace sjis_bits;
    const unsigned low = masks.lead & 0xFF;
    const unsigned high = masks.lead >> 8;
    const uint32_t lowEntry = kBlockTable.entry[low];
    const uint32_t highEntry = kBlockTable.entry[high];
    const bool middle = PairRunsOut(low, lowEntry, trail_);
    chars_ += CharsInWord(lowEntry, trail_) + CharsInWord(highEntry, middle);
    if (masks.tabs != 0) TakeTabs(masks.tabs & (StartMask(low, trail_) | StartMask(high, middle) << 8));
    trail_ = PairRunsOut(high, highEntry, middle);
    bytes_ += kBlockBytes;
  }

  // The first n (1 to kBlockBytes - 1) bytes of a block; none of them is NUL,
  // CR or LF.
  void TakePart(const BlockMasks& masks, unsigned n) {
    using namespace sjis_bits;
    const unsigned keep = (1u << n) - 1;
    const unsigned lead = masks.lead & keep;
    const unsigned low = lead & 0xFF;
    const bool middle = PairRunsOut(low, kBlockTable.entry[low], trail_);
    const unsigned starts = (StartMask(low, trail_) | StartMask(lead >> 8, middle) << 8) & keep;
    chars_ += BitCount8(starts & 0xFF) + BitCount8(starts >> 8);
    if (masks.tabs != 0) TakeTabs(masks.tabs & starts);
    trail_ = ((starts & lead) >> (n - 1)) & 1;
    bytes_ += n;
  }

  void TakeByte(unsigned char b) {
    if (trail_) {
      trail_ = false;
    } else {
      ++chars_;
      if (lead_[b]) {
        trail_ = true;
      } else if (b == '\t') {
        TakeTab(bytes_);
      }
    }
    ++bytes_;
  }

  uint64_t Bytes() const { return bytes_; }
  int Chars() const { return static_cast<int>(chars_); }
  // Every byte is one column but for the columns tabs add.
  int Width() const {
    const uint64_t w = bytes_ + tabColumns_;
    return w > INT32_MAX ? INT32_MAX : static_cast<int>(w);
  }

 private:
  // Tabs that start a character, as bits of the block being taken; a tab
  // that is the second byte of a pair is one column like any byte.
  void TakeTabs(unsigned tabs) {
    for (; tabs != 0; tabs &= tabs - 1) TakeTab(bytes_ + static_cast<unsigned>(std::countr_zero(tabs)));
  }

  // A tab that is the line's byte `at` advances to the next multiple of the width.
  void TakeTab(uint64_t at) {
    tabColumns_ += TabColumns(at + tabColumns_, tab_) - 1;
  }

  unsigned tab_;
  const bool* lead_;
  uint64_t bytes_ = 0;
  uint64_t chars_ = 0;
  uint64_t tabColumns_ = 0;  // columns the tabs take beyond their one byte each
  bool trail_ = false;       // the next byte is the second of a pair
};
