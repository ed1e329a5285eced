// What the reader needs to know of 64 bytes at once: the lead bytes, the line
// breaks (CR, LF), the NULs and the tabs, and from the lead bytes which bytes
// are the second of a pair. Bit i of each mask stands for byte i.
#pragma once

#include <cstdint>

#include "document/fast_sjis_bits.h"

struct GroupMasks {
  uint64_t lead;
  uint64_t breaks;
  uint64_t nuls;
  uint64_t tabs;
};

constexpr unsigned kGroupBytes = 64;

// Eight bytes at a time; the same answers as ScanGroup on any machine.
inline GroupMasks ScanGroupPortable(const unsigned char* p) {
  using namespace sjis_bits;
  GroupMasks masks{0, 0, 0, 0};
  for (unsigned word = 0; word < kGroupBytes / 8; ++word) {
    const uint64_t bytes = LoadWord(p + 8 * word);
    const unsigned shift = 8 * word;
    masks.lead |= static_cast<uint64_t>(LeadMask(bytes)) << shift;
    masks.breaks |= static_cast<uint64_t>(BytesEqualMask(bytes, '\r') | BytesEqualMask(bytes, '\n')) << shift;
    masks.nuls |= static_cast<uint64_t>(GatherHighs(ZeroByteHighs(bytes))) << shift;
    masks.tabs |= static_cast<uint64_t>(BytesEqualMask(bytes, '\t')) << shift;
  }
  return masks;
}

inline GroupMasks ScanGroup(const unsigned char* p) {
#ifdef RUVO_SJIS_SSE2
  GroupMasks masks{0, 0, 0, 0};
  for (unsigned part = 0; part < kGroupBytes / 16; ++part) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
    // Lead bytes 0x81-0x9F and 0xE0-0xFC, XORed with 0x20, are 0xA1-0xDC: as
    // signed bytes, -95 to -36.
    const __m128i folded = _mm_xor_si128(bytes, _mm_set1_epi8(0x20));
    const __m128i lead = _mm_and_si128(_mm_cmpgt_epi8(folded, _mm_set1_epi8(-96)),
                                       _mm_cmplt_epi8(folded, _mm_set1_epi8(-35)));
    const __m128i breaks =
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')));
    const unsigned shift = 16 * part;
    masks.lead |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(lead))) << shift;
    masks.breaks |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(breaks))) << shift;
    masks.nuls |= static_cast<uint64_t>(
                      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128()))))
                  << shift;
    masks.tabs |= static_cast<uint64_t>(
                      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t')))))
                  << shift;
  }
  return masks;
#else
  return ScanGroupPortable(p);
#endif
}

// The bytes that are the second of a pair, for the lead bytes of 64 and
// whether byte 0 is the second of a pair begun before them. After a byte
// that is no lead byte the next one starts a character, so each run of lead
// bytes starts one; from there every other byte of the run, and the byte
// after a run of odd length, is a second byte. Runs are told apart by the
// parity of where they start: adding a run's first bit carries through the
// run and clears it.
inline uint64_t SecondBytes(uint64_t lead, bool trailIn) {
  constexpr uint64_t kEven = 0x5555555555555555ull;
  const uint64_t runs = lead & ~static_cast<uint64_t>(trailIn);
  const uint64_t firsts = runs & ~(runs << 1);
  const uint64_t evenRuns = runs & ~(runs + (firsts & kEven));
  const uint64_t oddRuns = runs & ~evenRuns;
  return ((evenRuns | evenRuns << 1) & ~kEven) | ((oddRuns | oddRuns << 1) & kEven) |
         static_cast<uint64_t>(trailIn);
}

// Bits set, without a popcount instruction.
inline unsigned BitCount64(uint64_t x) {
  x -= (x >> 1) & 0x5555555555555555ull;
  x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<unsigned>((x * 0x0101010101010101ull) >> 56);
}
