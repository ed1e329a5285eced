#include "document/sjis_walk.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "document/sjis_text.h"

namespace {

// Whether a byte starts a character depends only on whether it is a lead byte
// and whether the byte before it began a pair (the carry). For each pattern of
// lead bytes in an 8-byte block the table holds the characters starting in the
// block without a carry in (bits 0-7) and with one (bits 8-15), and the carry
// out (bit 16). After any byte that is not a lead byte the next one starts a
// character whatever came before, so the carry out depends on the carry in
// only for a block of eight lead bytes, where it passes straight through: the
// walk then needs no chain of table look-ups.
struct BlockTable {
  uint32_t entry[256];
  BlockTable() {
    for (int mask = 0; mask < 256; ++mask) {
      uint32_t packed = 0;
      for (int carryIn = 0; carryIn < 2; ++carryIn) {
        bool trail = carryIn != 0;
        uint32_t starts = 0;
        for (int bit = 0; bit < 8; ++bit) {
          if (trail) {
            trail = false;
          } else {
            ++starts;
            trail = (mask >> bit) & 1;
          }
        }
        packed |= starts << (8 * carryIn);
        if (carryIn == 0) packed |= static_cast<uint32_t>(trail) << 16;
      }
      entry[mask] = packed;
    }
  }
};

struct Walk {
  size_t count = 0;
  unsigned carry = 0;

  // Steps over one block; the characters it holds.
  unsigned Starts(uint32_t entry) const { return (entry >> (carry ? 8 : 0)) & 0xFF; }
  void Pass(unsigned mask, uint32_t entry) {
    count += Starts(entry);
    carry = mask == 0xFF ? carry : entry >> 16;
  }
};

const uint32_t* Blocks() {
  static const BlockTable table;
  return table.entry;
}

// One bit per byte of the block, set for a lead byte.
inline unsigned LeadMask(const unsigned char* p) {
  if constexpr (std::endian::native == std::endian::little) {
    // Code page 932's lead bytes 0x81-0x9F and 0xE0-0xFC, XORed with 0x20,
    // are the one range 0xA1-0xDC; test all eight bytes of a word at once.
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHighs = 0x8080808080808080ull;
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    uint64_t x = word ^ (kOnes * 0x20);
    uint64_t below = kOnes * 0xA1;
    uint64_t offset = ((x | kHighs) - (below & ~kHighs)) ^ ((x ^ ~below) & kHighs);  // x - 0xA1 per byte
    uint64_t inRange = ~(((offset & ~kHighs) + kOnes * (0x80 - 0x3C)) | offset) & kHighs;
    return static_cast<unsigned>(((inRange >> 7) * 0x0102040810204080ull) >> 56);
  } else {
    const bool* lead = LeadBytes();
    unsigned mask = 0;
    for (int i = 0; i < 8; ++i) mask |= static_cast<unsigned>(lead[p[i]]) << i;
    return mask;
  }
}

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
    if (walk.count + walk.Starts(entry) >= charIndex) break;
    walk.Pass(mask, entry);
  }
  size_t count = walk.count;
  for (i += walk.carry; i < n && count < charIndex; ++count) {
    i += (lead[bytes[i]] && i + 1 < n) ? 2 : 1;
  }
  return i < n ? i : n;
}
