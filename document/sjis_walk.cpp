/*
 * Counts characters and finds character offsets in long Shift-JIS texts. Both functions reduce
 * eight bytes to a mask of lead bytes, look the mask up in a table and let Walk add up the result.
 * The last bytes, or the block where the target lies, are then walked one character at a time.
 */
#include "document/sjis_walk.h"

#include <cstdint>

#include "document/fast_sjis_bits.h"
#include "document/sjis_text.h"

namespace {

// The walk steps a word at a time through sjis_bits::kBlockTable.
struct Walk {
  size_t count = 0;
  // 1 when the previous block ended in a lead byte, so the next block's first byte is a trail byte
  // and starts no character.
  unsigned carry = 0;

  // Steps over one block; the characters it holds.
  unsigned Starts(uint32_t entry) const { return (entry >> (carry ? 8 : 0)) & 0xFF; }
  // An entry holds the starts for carry 0 in bits 0-7, those for carry 1 in bits 8-15, and the
  // carry out above them. Any non-lead byte ends a character, which makes the carry out
  // independent of the carry in. Only eight lead bytes (0xFF) pass the incoming carry on
  // unchanged.
  void Pass(unsigned mask, uint32_t entry) {
    count += Starts(entry);
    carry = mask == 0xFF ? carry : entry >> 16;
  }
};

const uint32_t* Blocks() { return sjis_bits::kBlockTable.entry; }

// One bit per byte of the block, set for a lead byte.
inline unsigned LeadMask(const unsigned char* p) { return sjis_bits::LeadMask(sjis_bits::LoadWord(p)); }

}  // namespace

size_t CountCharStarts(const char* text, size_t n) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  const uint32_t* blocks = Blocks();
  const bool* lead = LeadBytes();
  Walk walk;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    unsigned mask = LeadMask(bytes + i);
    walk.Pass(mask, blocks[mask]);
  }
  size_t count = walk.count;
  // Skips a trail byte whose lead byte ended the last block; that pair is already counted.
  for (i += walk.carry; i < n; ++i) {
    ++count;
    if (lead[bytes[i]]) ++i;
  }
  return count;
}

size_t ByteOfChar(const char* text, size_t n, size_t charIndex) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  const uint32_t* blocks = Blocks();
  const bool* lead = LeadBytes();
  Walk walk;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    unsigned mask = LeadMask(bytes + i);
    uint32_t entry = blocks[mask];
    // Stops before the block that reaches charIndex, so the count cannot overshoot and the byte
    // walk finds the exact offset.
    if (walk.count + walk.Starts(entry) >= charIndex) break;
    walk.Pass(mask, entry);
  }
  size_t count = walk.count;
  for (i += walk.carry; i < n && count < charIndex; ++count) {
    i += (lead[bytes[i]] && i + 1 < n) ? 2 : 1;
  }
  // A lead byte ending the last full block at n - 1 leaves i at n + 1, hence the clamp.
  return i < n ? i : n;
}
