// Eight bytes of Shift-JIS text at a time: which of them are lead bytes, which
// equal a given byte, and which start a character. Bit i of every mask stands
// for byte i of the eight.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define RUVO_SJIS_SSE2 1
#endif

namespace sjis_bits {

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighs = 0x8080808080808080ull;

// The eight bytes at p with byte i in bits 8i to 8i + 7.
inline uint64_t LoadWord(const unsigned char* p) {
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) {
    uint64_t swapped = 0;
    for (int i = 0; i < 8; ++i) swapped |= ((word >> (8 * i)) & 0xFF) << (8 * (7 - i));
    word = swapped;
  }
  return word;
}

// The high bit of every byte of the word, gathered into bits 0-7.
inline unsigned GatherHighs(uint64_t highs) {
  return static_cast<unsigned>((((highs & kHighs) >> 7) * 0x0102040810204080ull) >> 56);
}

// Whether any byte of the word is zero; exact as a yes or no.
inline bool AnyZeroByte(uint64_t word) { return ((word - kOnes) & ~word & kHighs) != 0; }

inline bool AnyByteEquals(uint64_t word, unsigned char value) { return AnyZeroByte(word ^ (kOnes * value)); }

// The high bit set exactly in the bytes that are zero (no borrow between bytes).
inline uint64_t ZeroByteHighs(uint64_t word) {
  constexpr uint64_t kLows = ~kHighs;
  return ~(((word & kLows) + kLows) | word | kLows);
}

inline unsigned BytesEqualMask(uint64_t word, unsigned char value) {
  return GatherHighs(ZeroByteHighs(word ^ (kOnes * value)));
}

// Code page 932's lead bytes 0x81-0x9F and 0xE0-0xFC, XORed with 0x20, are
// the one range 0xA1-0xDC; all eight bytes are tested at once.
inline unsigned LeadMask(uint64_t word) {
  uint64_t x = word ^ (kOnes * 0x20);
  uint64_t below = kOnes * 0xA1;
  uint64_t offset = ((x | kHighs) - (below & ~kHighs)) ^ ((x ^ ~below) & kHighs);  // x - 0xA1 per byte
  uint64_t inRange = ~(((offset & ~kHighs) + kOnes * (0x80 - 0x3C)) | offset) & kHighs;
  return GatherHighs(inRange);
}

// Bytes that start a character, for a lead-byte mask and whether the first
// byte is the second of a pair begun before the word: a byte starts one
// unless the byte before it started a pair.
constexpr unsigned StartsOf(unsigned leadMask, bool trail) {
  unsigned mask = 0;
  for (int bit = 0; bit < 8; ++bit) {
    if (trail) {
      trail = false;
    } else {
      mask |= 1u << bit;
      trail = (leadMask >> bit) & 1;
    }
  }
  return mask;
}

// For each lead-byte mask of a word: the characters starting in it without a
// pair running in (bits 0-7) and with one (bits 8-15), and whether a pair runs
// out of it without one running in (bit 16). After any byte that is not a lead
// byte the next one starts a character whatever came before, so what runs out
// depends on what runs in only for a word of eight lead bytes, where it passes
// straight through: a walk needs no chain of table look-ups.
struct BlockTable {
  uint32_t entry[256];
  uint8_t starts[2][256];
  uint8_t bits[256];  // bits set in the index, without a popcount instruction
  constexpr BlockTable() : entry{}, starts{}, bits{} {
    for (unsigned lead = 0; lead < 256; ++lead) {
      unsigned plain = StartsOf(lead, false);
      unsigned afterPair = StartsOf(lead, true);
      starts[0][lead] = static_cast<uint8_t>(plain);
      starts[1][lead] = static_cast<uint8_t>(afterPair);
      bits[lead] = static_cast<uint8_t>(std::popcount(lead));
      unsigned runsOut = (plain & lead) >> 7;
      entry[lead] = static_cast<uint32_t>(std::popcount(plain)) |
                    static_cast<uint32_t>(std::popcount(afterPair)) << 8 | runsOut << 16;
    }
  }
};

inline constexpr BlockTable kBlockTable{};

inline unsigned StartMask(unsigned leadMask, bool trail) { return kBlockTable.starts[trail ? 1 : 0][leadMask & 0xFF]; }

// Characters starting in a word of this lead-byte mask.
inline unsigned CharsInWord(uint32_t entry, bool trail) { return (entry >> (trail ? 8 : 0)) & 0xFF; }

// Whether a pair runs out of a whole word of this lead-byte mask.
inline bool PairRunsOut(unsigned leadMask, uint32_t entry, bool trail) {
  return leadMask == 0xFF ? trail : ((entry >> 16) & 1) != 0;
}

// The bits set in an 8-bit mask, without a popcount instruction.
inline unsigned BitCount8(unsigned mask) { return kBlockTable.bits[mask & 0xFF]; }

}  // namespace sjis_bits
